// Work beside the caller's: on a thread of its own or in turn, done by the
// time wait() returns, its exception handed back, and never left running.

#include "capture/Beside.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

// Runs the same work with own true, where it gets its own thread, and with own false, where wait()
// runs it on the caller's thread. The first wait() finishes the work and rethrows what it threw; a
// second one neither runs it again nor throws. Destruction joins a started thread but drops work
// still held in turn.
TEST(Beside, OnItsOwnThreadOrInTurnDoneByTheWait)
{
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "own thread" : "in turn");
        std::thread::id ranOn;
        int runs = 0;
        capture::Beside work([&] {
            ranOn = std::this_thread::get_id();
            ++runs;
        }, own);
        if (!own) {
            EXPECT_EQ(runs, 0) << "in turn: not before the wait";
        }
        work.wait();
        EXPECT_EQ(runs, 1);
        // Both sides are booleans: the thread ids must differ exactly when own is true.
        EXPECT_EQ(ranOn != std::this_thread::get_id(), own);
        work.wait();
        EXPECT_EQ(runs, 1) << "run once";
    }
}

TEST(Beside, TheWorksExceptionComesBackFromTheWaitOnce)
{
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "own thread" : "in turn");
        capture::Beside work([] { throw std::runtime_error("no page"); }, own);
        EXPECT_THROW(work.wait(), std::runtime_error);
        EXPECT_NO_THROW(work.wait());
    }
}

TEST(Beside, LeftUnwaitedItIsFinishedOrNeverStarted)
{
    std::atomic<int> runs{0};
    {
        capture::Beside work([&] {
            std::this_thread::yield();
            ++runs;
            // The block's end must swallow this exception, since one escaping a thread or a
            // destructor ends the process.
            throw std::runtime_error("dropped");
        }, true);
    }
    EXPECT_EQ(runs.load(), 1) << "a started thread is waited for";
    {
        capture::Beside work([&] { ++runs; }, false);
    }
    EXPECT_EQ(runs.load(), 1) << "work left in turn is not run";
}
