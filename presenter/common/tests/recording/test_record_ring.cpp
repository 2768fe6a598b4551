#include "presenter/RecordRing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

using recording::FrameBytes;
using recording::RecordRing;

namespace recording {
// Keeps a ring's lock on its own thread until released, as a writer that
// stalls inside the ring would.
struct RecordRingLockHolder {
    explicit RecordRingLockHolder(RecordRing& ring)
        : thread_([this, &ring] {
              ring.lock_.lock();
              held_ = true;
              while (!release_)
                  std::this_thread::yield();
              ring.lock_.unlock();
          })
    {
        while (!held_)
            std::this_thread::yield();
    }
    ~RecordRingLockHolder()
    {
        release_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> held_{false};
    std::atomic<bool> release_{false};
    std::thread thread_;
};
}  // namespace recording

namespace {

FrameBytes frame(int id)
{
    return FrameBytes{uint8_t(id & 0xff), uint8_t(id >> 8)};
}

int idOf(const FrameBytes& bytes)
{
    return bytes.size() == 2 ? bytes[0] | bytes[1] << 8 : -1;
}

// Runs a script on a ring: "g" grabs the next numbered frame, "t" takes one
// for the file, "f" flushes. Returns the frames taken, in order, and the
// indexes afterwards.
struct Outcome {
    std::vector<int> taken;
    int write = 0, read = 0, dropped = 0;
};

Outcome run(RecordRing& ring, const std::string& script, int firstId = 0)
{
    Outcome o;
    int next = firstId;
    for (char step : script) {
        if (step == 'g') {
            if (ring.push(frame(next++)) == RecordRing::PushResult::Dropped)
                ++o.dropped;
        } else if (step == 't') {
            FrameBytes bytes;
            if (ring.takeNext(bytes))
                o.taken.push_back(idOf(bytes));
        } else if (step == 'f') {
            std::vector<FrameBytes> all;
            EXPECT_TRUE(ring.takeAll(all));
            for (const FrameBytes& b : all)
                o.taken.push_back(idOf(b));
        }
    }
    o.write = ring.writeIndex();
    o.read = ring.readIndex();
    return o;
}

TEST(RecordRing, GrabWriteFlushSequences)
{
    struct Case {
        const char* what;
        int write, read;  // indexes before
        std::string script;
        std::vector<int> taken;
        int writeAfter, readAfter;
    } cases[] = {
        {"empty ring gives nothing", 0, -1, "t", {}, 0, -1},
        {"the newest frame waits", 0, -1, "gt", {}, 1, 0},
        {"older frames go once a newer one came", 0, -1, "ggtt", {0}, 2, 1},
        {"writer stays one behind", 0, -1, "gggttt", {0, 1}, 3, 2},
        {"flush writes the newest too", 0, -1, "gggtf", {0, 1, 2}, 3, -1},
        {"flush of an empty ring", 5, -1, "f", {}, 5, -1},
        {"write index goes on after a flush", 0, -1, "ggfgg", {0, 1}, 4, 2},
        {"grab at the last slot with an empty ring wraps", 99, -1, "g", {}, 0, 99},
        {"reader waits at the last slot while it is the newest", 99, -1, "gt", {}, 0, 99},
        {"reader wraps behind the writer", 99, -1, "ggtt", {0}, 1, 0},
        {"flush across the end of the ring", 97, -1, "gggggf", {0, 1, 2, 3, 4}, 2, -1},
        {"takes across the end of the ring", 97, -1, "gggggtttt", {0, 1, 2, 3}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordRing ring;
        ring.setIndexes(c.write, c.read);
        const Outcome o = run(ring, c.script);
        EXPECT_EQ(o.taken, c.taken);
        EXPECT_EQ(o.write, c.writeAfter);
        EXPECT_EQ(o.read, c.readAfter);
        EXPECT_EQ(o.dropped, 0);
    }
}

TEST(RecordRing, AFullRingDropsTheNewestAndKeepsTheRest)
{
    RecordRing ring;
    // 99 frames fill the ring; the 100th and 101st find it full: each lands in
    // the free slot and is replaced by the next.
    Outcome o = run(ring, std::string(101, 'g'));
    EXPECT_EQ(o.dropped, 2);
    EXPECT_EQ(o.write, 99);
    EXPECT_EQ(o.read, 0);
    EXPECT_EQ(ring.waiting(), 99);
    // The last slot wraps only when the reader is past slot 1: two frames
    // written, two grabs go in (the write index wraps), the third finds the
    // ring full again.
    o = run(ring, "ttggg", 200);
    EXPECT_EQ(o.taken, (std::vector<int>{0, 1}));
    EXPECT_EQ(o.dropped, 1);
    EXPECT_EQ(o.write, 1);
    EXPECT_EQ(o.read, 2);
    std::vector<FrameBytes> rest;
    ASSERT_TRUE(ring.takeAll(rest));
    ASSERT_EQ(rest.size(), 99u);
    for (int i = 0; i < 97; ++i)
        EXPECT_EQ(idOf(rest[size_t(i)]), i + 2);
    EXPECT_EQ(idOf(rest[97]), 200);
    EXPECT_EQ(idOf(rest[98]), 201);
}

// A lock that does not come in time changes nothing: no index moves, no
// slot is filled or emptied, and the ring works on once the lock is free.
TEST(RecordRing, ALockThatDoesNotComeInTimeChangesNothing)
{
    struct Case {
        const char* what;
        int write, read;
        std::string before;  // script run before the lock is taken
    } cases[] = {
        {"empty ring", 0, -1, ""},
        {"frames waiting", 0, -1, "ggg"},
        {"at the last slot", 99, -1, ""},
        {"full ring", 0, -1, std::string(99, 'g')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordRing ring;
        ring.setIndexes(c.write, c.read);
        run(ring, c.before);
        const int write = ring.writeIndex(), read = ring.readIndex(), waiting = ring.waiting();
        {
            recording::RecordRingLockHolder holder(ring);
            EXPECT_EQ(ring.push(frame(500), 30), RecordRing::PushResult::Busy);
            FrameBytes one;
            EXPECT_FALSE(ring.takeNext(one, 30));
            EXPECT_TRUE(one.empty());
            std::vector<FrameBytes> all{frame(600)};
            EXPECT_FALSE(ring.takeAll(all, 30));
        }
        EXPECT_EQ(ring.writeIndex(), write);
        EXPECT_EQ(ring.readIndex(), read);
        EXPECT_EQ(ring.waiting(), waiting);
        // What waited before comes out whole; the turned-away frame is not there.
        std::vector<FrameBytes> rest;
        ASSERT_TRUE(ring.takeAll(rest));
        ASSERT_EQ(int(rest.size()), waiting);
        for (size_t i = 0; i < rest.size(); ++i)
            EXPECT_EQ(idOf(rest[i]), int(i));
    }
}

TEST(RecordRing, ConcurrentGrabsAndWritesKeepOrderAndLoseNothingQueued)
{
    RecordRing ring;
    constexpr int kFrames = 20000;
    std::atomic<bool> done{false};
    std::atomic<int> queued{0};
    std::vector<int> taken;
    std::thread writer([&] {
        FrameBytes bytes;
        while (!done) {
            if (ring.takeNext(bytes))
                taken.push_back(idOf(bytes));
            else
                std::this_thread::yield();
        }
    });
    for (int i = 0; i < kFrames; ++i) {
        const RecordRing::PushResult r = ring.push(frame(i & 0xffff));
        EXPECT_NE(r, RecordRing::PushResult::Busy);
        if (r == RecordRing::PushResult::Queued)
            ++queued;
        if (i % 64 == 0)
            std::this_thread::yield();
    }
    done = true;
    writer.join();
    std::vector<FrameBytes> rest;
    ASSERT_TRUE(ring.takeAll(rest));
    for (const FrameBytes& b : rest)
        taken.push_back(idOf(b));
    ASSERT_EQ(int(taken.size()), queued.load());
    // Frames come out in grab order (ids are 16 bits and the run stays below that).
    for (size_t i = 1; i < taken.size(); ++i)
        ASSERT_LT(taken[i - 1], taken[i]) << "at " << i;
}

}  // namespace
