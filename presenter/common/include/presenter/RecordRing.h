#pragma once
// The recorder's ring of 100 frame slots between the grabbing thread and the
// writer thread. Every access to the indexes and slots happens under the
// ring's own lock; a caller that cannot get the lock in time skips its step.
//
// w (write index) is the slot the next grab fills, r (read index) the next
// slot to write to the file, -1 when nothing waits. The newest frame always
// waits for the next grab or the flush, so the writer stays one slot behind.
// w is kept across recordings.

#include <QMutex>

#include <array>
#include <cstdint>
#include <vector>

namespace recording {

using FrameBytes = std::vector<uint8_t>;

class RecordRing {
public:
    static constexpr int kSlots = 100;
    static constexpr int kLockWaitMs = 5000;

    enum class PushResult { Queued, Dropped, Busy };

    RecordRing() = default;
    RecordRing(const RecordRing&) = delete;
    RecordRing& operator=(const RecordRing&) = delete;

    // Puts the frame into slot w and advances w, unless the ring is full: then
    // the frame stays in slot w and the next push replaces it (Dropped). Busy:
    // the lock did not come within waitMs, nothing changed.
    PushResult push(FrameBytes frame, int waitMs = kLockWaitMs);

    // Takes the oldest waiting frame when it is not the newest one; false when
    // there is none to take now (or the lock did not come within waitMs).
    bool takeNext(FrameBytes& frame, int waitMs = kLockWaitMs);

    // Takes every waiting frame, oldest first, and empties the ring (r = -1).
    // False when the lock did not come within waitMs.
    bool takeAll(std::vector<FrameBytes>& frames, int waitMs = kLockWaitMs);

    int writeIndex() const;
    int readIndex() const;
    // Sets both indexes (for a ring that goes on where another left it).
    void setIndexes(int writeIndex, int readIndex);
    // Frames waiting to be written (the newest included).
    int waiting() const;

private:
    friend struct RecordRingLockHolder;  // tests keep the lock from another thread

    static bool canAdvanceWrite(int w, int r);
    static bool canTake(int w, int r);

    mutable QMutex lock_;
    std::array<FrameBytes, kSlots> slots_;
    int write_ = 0;
    int read_ = -1;
};

}  // namespace recording
