/*
 * A fixed ring of frames between a producer and a consumer, with one mutex around both indexes and
 * the slots. The write index names the slot the next push fills, and a read index of -1 means that
 * nothing is queued. A push into a full ring does not advance, so its frame is overwritten by the
 * next one. Taking frames singly holds back the newest; taking all empties the ring.
 */
#include "presenter/RecordRing.h"

#include <utility>

namespace recording {

namespace {
constexpr int kLast = RecordRing::kSlots - 1;
}

bool RecordRing::canAdvanceWrite(int w, int r)
{
    if (w < kLast)
        return r != w && r != w + 1;
    return r != 0 && r != 1;
}

// With w 3 and r 1, slot 1 is taken and r becomes 2; then r == w - 1 and the frame in slot 2 stays
// until another is pushed.
bool RecordRing::canTake(int w, int r)
{
    return !(r == -1 || r == w - 1 || r == w || (r == kLast && w == 0));
}

RecordRing::PushResult RecordRing::push(FrameBytes frame, int waitMs)
{
    if (!lock_.tryLock(waitMs))
        return PushResult::Busy;
    slots_[size_t(write_)].swap(frame);
    PushResult result = PushResult::Dropped;
    if (canAdvanceWrite(write_, read_)) {
        if (read_ == -1)
            read_ = write_;
        write_ = write_ < kLast ? write_ + 1 : 0;
        result = PushResult::Queued;
    }
    lock_.unlock();
    return result;  // the slot's old bytes are released here, outside the lock
}

bool RecordRing::takeNext(FrameBytes& frame, int waitMs)
{
    if (!lock_.tryLock(waitMs))
        return false;
    const bool take = canTake(write_, read_);
    if (take) {
        frame = std::move(slots_[size_t(read_)]);
        slots_[size_t(read_)] = FrameBytes();
        read_ = read_ < kLast ? read_ + 1 : 0;
    }
    lock_.unlock();
    return take;
}

bool RecordRing::takeAll(std::vector<FrameBytes>& frames, int waitMs)
{
    if (!lock_.tryLock(waitMs))
        return false;
    frames.clear();
    if (read_ != -1 && read_ != write_) {
        for (int i = read_; i != write_; i = i < kLast ? i + 1 : 0) {
            frames.push_back(std::move(slots_[size_t(i)]));
            slots_[size_t(i)] = FrameBytes();
        }
    }
    // Makes the next successful push set the read index to its own slot.
    read_ = -1;
    lock_.unlock();
    return true;
}

int RecordRing::writeIndex() const
{
    QMutexLocker locker(&lock_);
    return write_;
}

int RecordRing::readIndex() const
{
    QMutexLocker locker(&lock_);
    return read_;
}

void RecordRing::setIndexes(int writeIndex, int readIndex)
{
    QMutexLocker locker(&lock_);
    if (writeIndex < 0 || writeIndex > kLast || readIndex < -1 || readIndex > kLast)
        return;
    write_ = writeIndex;
    read_ = readIndex;
}

int RecordRing::waiting() const
{
    QMutexLocker locker(&lock_);
    if (read_ == -1)
        return 0;
    // Adding kSlots keeps the difference positive after a wrap: w 1 and r kLast give 2.
    return (write_ - read_ + kSlots) % kSlots;
}

}  // namespace recording
