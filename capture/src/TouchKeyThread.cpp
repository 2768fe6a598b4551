/*
 * Polls a KeySource on its own thread and emits keyClicked() for the keys whose bits differ from
 * the first reading. run() waits out the source's start delay, opens it, and reads it only while
 * the owner says keys are active. Its pauses go through sleepUnlessStopped(), so a stop request is
 * noticed quickly.
 */
#include "capture/TouchKeyThread.h"

#include <algorithm>

namespace capture {

KeySource::~KeySource() = default;
TouchKeyOwner::~TouchKeyOwner() = default;

const char* touchKeyButtonText(TouchKey key) {
  switch (key) {
    case TouchKey::ZoomIn: return "Zoom In";
    case TouchKey::ZoomOut: return "Zoom Out";
    case TouchKey::TurnRight: return "Turn Right";
    case TouchKey::LockScreen: return "Lock Screen";
  }
  return "";
}

QReadCameraTouchKeyThread::QReadCameraTouchKeyThread(TouchKeyOwner* owner,
                                                     std::unique_ptr<KeySource> source,
                                                     QObject* parent)
    : QThread(parent), owner_(owner), source_(std::move(source)) {}

QReadCameraTouchKeyThread::~QReadCameraTouchKeyThread() {
  // Stop and wait here, while owner_ and source_ still exist: run() uses both until it returns.
  requestStop();
  wait();
}

bool QReadCameraTouchKeyThread::sleepUnlessStopped(int ms) {
  // Slept in slices of at most 10 ms, so a long delay does not hold up the destructor: 25 ms goes
  // as 10, 10 and 5.
  for (int slept = 0; slept < ms && !stop_.load(); slept += 10) QThread::msleep(unsigned(std::min(10, ms - slept)));
  return !stop_.load();
}

void QReadCameraTouchKeyThread::run() {
  if (!owner_ || !source_) return;
  if (source_->startDelayMs() > 0 && !sleepUnlessStopped(source_->startDelayMs())) return;
  if (!source_->open()) return;
  bool haveReference = false;
  uint32_t reference = 0;
  while (!stop_.load()) {
    if (!owner_->keysActive()) {
      sleepUnlessStopped(pollMs_);
      continue;
    }
    uint32_t keys = 0;
    if (source_->readKeys(&keys)) {
      if (!haveReference) {
        // The first successful reading is the baseline and emits nothing.
        reference = keys;
        haveReference = true;
      } else {
        const uint32_t changed = keys ^ reference;
        for (const TouchKey k :
             {TouchKey::ZoomIn, TouchKey::ZoomOut, TouchKey::TurnRight, TouchKey::LockScreen}) {
          if (changed & uint32_t(k)) emit keyClicked(k);
        }
      }
    }
    sleepUnlessStopped(pollMs_);
  }
  source_->close();
}

}  // namespace capture
