/*
 * Two worker loops share a RecordingOwner and run while its recording flag is true. One paces
 * frameTick() by the owner's frame rate; the other calls writeOneFrame() back to back, then
 * writeOutFrames(), and raises writerFinished last. With a null owner either loop ends at once.
 */
#include "capture/RecordingThreads.h"

#include <chrono>

namespace capture {

RecordingOwner::~RecordingOwner() = default;

int64_t RecordingOwner::nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

QCaptureFrameThread::QCaptureFrameThread(RecordingOwner* owner, bool waitAfterStart,
                                         QObject* parent)
    : QThread(parent), owner_(owner), waitAfterStart_(waitAfterStart) {}

void QCaptureFrameThread::run() {
  if (!owner_) return;
  int64_t last = RecordingOwner::nowMs();
  while (owner_->recording.load()) {
    const int64_t now = RecordingOwner::nowMs();
    const int fps = owner_->frameRate.load();
    // Whole milliseconds: 30 fps gives a gap of 33. A rate of 0 or less is never due, and testing
    // it first keeps it out of the division.
    bool due = fps > 0 && now - last >= 1000 / fps;
    if (due && waitAfterStart_) {
      const int64_t start = owner_->startTimeMs.load();
      due = start < 0 || now - start > 1000;
    }
    if (!due) {
      QThread::msleep(1);
      continue;
    }
    last = now;
    owner_->frameTick();
  }
}

QReadCameraFrameThread::QReadCameraFrameThread(RecordingOwner* owner, QObject* parent)
    : QThread(parent), owner_(owner) {}

void QReadCameraFrameThread::run() {
  if (!owner_) return;
  while (owner_->recording.load()) owner_->writeOneFrame();
  owner_->writeOutFrames();
  owner_->writerFinished.store(true);
}

}  // namespace capture
