/*
 * Runs the recording threads and the touch-key polling thread against fakes and checks what they
 * left behind. The threads call FakeOwner's virtual methods, and the tests read the counters and
 * time stamps it keeps. The recording flag is the switch: runFor and runUntil raise it before the
 * thread starts and drop it before they wait for its end. The key tests feed scripted readings
 * through ScriptedKeys, gate them with ActiveOwner, and stop the thread with requestStop or let it
 * end by itself.
 */
#include "capture/RecordingThreads.h"
#include "capture/TouchKeyThread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using capture::RecordingOwner;

class FakeOwner : public RecordingOwner {
 public:
  // Called on the thread under test. It stamps with the clock the tests use for their start time,
  // so the two can be subtracted.
  void frameTick() override {
    std::lock_guard<std::mutex> lock(mutex);
    ticks.push_back(nowMs());
  }
  void writeOneFrame() override {
    ++written;
    // Slows the writer's loop to about a frame per millisecond instead of a busy spin.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void writeOutFrames() override {
    ++writeOuts;
    // Snapshots on entry to the write-out. The test compares them with the final values: an equal
    // count means that no frame came later, a false flag that finishing was announced afterwards.
    writtenBeforeWriteOut = written.load();
    finishedAtWriteOut = writerFinished.load();
  }
  // Hands out a copy made under the lock, so a test can walk it while the thread still appends.
  std::vector<int64_t> tickTimes() {
    std::lock_guard<std::mutex> lock(mutex);
    return ticks;
  }

  std::mutex mutex;
  std::vector<int64_t> ticks;
  std::atomic<int> written{0};
  std::atomic<int> writeOuts{0};
  // Both start at values the checks reject, so a write-out that never came cannot pass. They are
  // plain fields, to be read only after the thread has been waited for.
  int writtenBeforeWriteOut = -1;
  bool finishedAtWriteOut = true;
};

// Records for `ms`: for checks that something does not happen.
void runFor(QThread& thread, RecordingOwner& owner, int ms) {
  // Raised before the start, as a thread that finds it down may end without recording anything.
  owner.recording = true;
  thread.start();
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  owner.recording = false;
  // A failed ASSERT returns from this helper only; the calling test goes on.
  ASSERT_TRUE(thread.wait(10000));
}

// Whether `condition` came true within `timeoutMs` (a loaded machine may start
// and run a thread late).
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 60000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    // Reached only after the condition failed, so one that already holds returns true without
    // sleeping.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Records until `enough` holds (at most a minute), then stops; whether it held.
bool runUntil(QThread& thread, RecordingOwner& owner, const std::function<bool()>& enough) {
  owner.recording = true;
  thread.start();
  const bool met = waitUntil(enough);
  // Dropped even when the wait timed out, so that the thread can end before the caller's owner is
  // destroyed.
  owner.recording = false;
  EXPECT_TRUE(thread.wait(10000));
  return met;
}

TEST(QCaptureFrameThread, TicksAreAtLeastOneFrameIntervalApart) {
  for (const int fps : {25, 30}) {
    FakeOwner owner;
    owner.frameRate = fps;
    capture::QCaptureFrameThread thread(&owner, false);
    const int64_t started = RecordingOwner::nowMs();
    ASSERT_TRUE(runUntil(thread, owner, [&] { return owner.tickTimes().size() >= 3; })) << fps;
    const auto ticks = owner.tickTimes();
    // Ticks are stamped here a little after the thread decided on them, so a
    // single gap may look shorter by the stamping delay; n ticks still need n
    // whole intervals since the start.
    const int interval = 1000 / fps;
    EXPECT_GE(ticks[0] - started, interval);  // first tick after one interval
    EXPECT_GE(ticks.back() - started, int64_t(ticks.size()) * interval) << fps;
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_GE(ticks[i] - ticks[i - 1], interval / 2) << fps;
  }
}

TEST(QCaptureFrameThread, NoTickDuringTheFirstSecondAfterTheStartTime) {
  FakeOwner owner;
  // An interval of only 10 ms, so a tick that ignored the start time would come far below the
  // bound of 1000 ms.
  owner.frameRate = 100;
  owner.startTimeMs = RecordingOwner::nowMs();
  const int64_t start = owner.startTimeMs;
  capture::QCaptureFrameThread thread(&owner, true);
  ASSERT_TRUE(runUntil(thread, owner, [&] { return !owner.tickTimes().empty(); }));
  const auto ticks = owner.tickTimes();
  EXPECT_GT(ticks.front() - start, 1000);
}

TEST(QCaptureFrameThread, FrameRateZeroGivesNoTicksAndNoOwnerEndsAtOnce) {
  FakeOwner owner;
  owner.frameRate = 0;
  capture::QCaptureFrameThread thread(&owner, false);
  // Its wait also shows that a thread without ticks still ends when the flag drops.
  runFor(thread, owner, 100);
  EXPECT_TRUE(owner.tickTimes().empty());

  capture::QCaptureFrameThread orphan(nullptr);
  orphan.start();
  EXPECT_TRUE(orphan.wait(5000));
}

TEST(QReadCameraFrameThread, WritesWhileRecordingThenWritesOutOnceAndFinishes) {
  FakeOwner owner;
  capture::QReadCameraFrameThread thread(&owner);
  ASSERT_TRUE(runUntil(thread, owner, [&] { return owner.written.load() > 0; }));
  EXPECT_EQ(owner.writeOuts.load(), 1);
  EXPECT_EQ(owner.writtenBeforeWriteOut, owner.written.load());  // nothing written after
  EXPECT_FALSE(owner.finishedAtWriteOut);                        // finished set afterwards
  EXPECT_TRUE(owner.writerFinished.load());
}

TEST(QReadCameraFrameThread, NotRecordingStillWritesOutOnce) {
  FakeOwner owner;
  capture::QReadCameraFrameThread thread(&owner);
  thread.start();
  // Nobody raised or dropped the recording flag, so the thread has to end by itself.
  ASSERT_TRUE(thread.wait(5000));
  EXPECT_EQ(owner.written.load(), 0);
  EXPECT_EQ(owner.writeOuts.load(), 1);
  EXPECT_TRUE(owner.writerFinished.load());
}

// ---- hardware keys ----

class ScriptedKeys : public capture::KeySource {
 public:
  explicit ScriptedKeys(std::vector<uint32_t> readings) : readings_(std::move(readings)) {}
  int startDelayMs() const override { return delay; }
  bool open() override {
    opened = true;
    return openAnswer;
  }
  bool readKeys(uint32_t* keys) override {
    // Counts calls past the script's end too, which lets a test wait for more reads than there are
    // readings. Those calls fail and leave the caller's value alone.
    const size_t i = reads++;
    if (i >= readings_.size()) return false;
    *keys = readings_[i];
    return true;
  }
  void close() override { closed = true; }
  std::vector<uint32_t> readings_;
  std::atomic<size_t> reads{0};
  std::atomic<bool> opened{false};
  std::atomic<bool> closed{false};
  bool openAnswer = true;
  int delay = 0;
};

class ActiveOwner : public capture::TouchKeyOwner {
 public:
  bool keysActive() const override { return active; }
  std::atomic<bool> active{true};
};

TEST(QReadCameraTouchKeyThread, ChangedBitsAgainstTheFirstReadingClickButtons) {
  int argc = 0;
  QCoreApplication app(argc, nullptr);
  // A signal that crosses threads is queued with a copy of its argument, which needs the type
  // registered.
  qRegisterMetaType<capture::TouchKey>("capture::TouchKey");
  ActiveOwner owner;
  // The first 0 is the reference. Reading 1 gives one click, 2 | 8 gives two, and the returns to 0
  // give none. The thread takes ownership; the raw pointer is for looking in while the thread
  // object lives.
  auto* keys = new ScriptedKeys({0, 0, 1, 0, 2 | 8, 0});
  capture::QReadCameraTouchKeyThread thread(&owner, std::unique_ptr<capture::KeySource>(keys));
  thread.setPollInterval(1);
  std::vector<capture::TouchKey> clicked;
  std::vector<bool> onGuiThread;
  // Lives in the test's thread, so the clicks are queued to it and the vectors below need no lock.
  QObject receiver;
  QObject::connect(&thread, &capture::QReadCameraTouchKeyThread::keyClicked, &receiver,
                   [&](capture::TouchKey k) {
                     clicked.push_back(k);
                     onGuiThread.push_back(QThread::currentThread() == app.thread());
                   });
  thread.start();
  // Past the scripted readings: every change has been seen.
  EXPECT_TRUE(waitUntil([&] { return keys->reads >= 10; }));
  thread.requestStop();
  ASSERT_TRUE(thread.wait(5000));
  // Runs the queued clicks; before this call both vectors are still empty.
  QCoreApplication::processEvents();
  const std::vector<capture::TouchKey> expected{capture::TouchKey::ZoomIn, capture::TouchKey::ZoomOut,
                                                capture::TouchKey::LockScreen};
  EXPECT_EQ(clicked, expected);
  for (bool b : onGuiThread) EXPECT_TRUE(b);
  EXPECT_TRUE(keys->opened);
  EXPECT_TRUE(keys->closed);
  EXPECT_STREQ(capture::touchKeyButtonText(capture::TouchKey::LockScreen), "Lock Screen");
}

TEST(QReadCameraTouchKeyThread, InactiveWindowReadsNothing) {
  ActiveOwner owner;
  owner.active = false;
  auto* keys = new ScriptedKeys({0, 1});
  capture::QReadCameraTouchKeyThread thread(&owner, std::unique_ptr<capture::KeySource>(keys));
  thread.setPollInterval(1);
  thread.start();
  // Time for many polls at an interval of 1 ms.
  QThread::msleep(50);
  thread.requestStop();
  ASSERT_TRUE(thread.wait(5000));
  EXPECT_EQ(keys->reads.load(), 0u);
}

TEST(QReadCameraTouchKeyThread, SourceThatCannotStartEndsTheThread) {
  ActiveOwner owner;
  auto* keys = new ScriptedKeys({0, 1, 0});
  keys->openAnswer = false;
  capture::QReadCameraTouchKeyThread thread(&owner, std::unique_ptr<capture::KeySource>(keys));
  thread.setPollInterval(1);
  thread.start();
  ASSERT_TRUE(thread.wait(5000));  // ends on its own
  EXPECT_TRUE(keys->opened);
  EXPECT_EQ(keys->reads.load(), 0u);
  // A source that failed to open must not be closed either.
  EXPECT_FALSE(keys->closed);
}

TEST(QReadCameraTouchKeyThread, StopDuringTheStartDelayOpensNothing) {
  ActiveOwner owner;
  auto* keys = new ScriptedKeys({0, 1});
  // Far longer than the wait of 5 s below, so the thread passes only if a stop request cuts the
  // delay short.
  keys->delay = 60000;
  capture::QReadCameraTouchKeyThread thread(&owner, std::unique_ptr<capture::KeySource>(keys));
  thread.setPollInterval(1);
  thread.start();
  QThread::msleep(50);
  EXPECT_FALSE(keys->opened);
  thread.requestStop();
  ASSERT_TRUE(thread.wait(5000));
  EXPECT_FALSE(keys->opened);
  EXPECT_EQ(keys->reads.load(), 0u);
}

}  // namespace
