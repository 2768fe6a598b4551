#pragma once
// Threads that pace a recording and keep its frame writer busy.

#include <QThread>

#include <atomic>
#include <cstdint>

namespace capture {

// What the recording threads need from the recorder. The flags are read and
// written from several threads, hence atomics.
class RecordingOwner {
 public:
  virtual ~RecordingOwner();

  std::atomic<bool> recording{false};
  std::atomic<int> frameRate{25};          // frames per second; 0 or less: no ticks
  std::atomic<bool> writerFinished{false};
  std::atomic<int64_t> startTimeMs{-1};    // steady clock (nowMs); -1: no start delay

  // Called on the pacing thread when the next frame is due.
  virtual void frameTick() = 0;
  // Called in a loop on the writer thread while recording; waits for its buffer.
  virtual void writeOneFrame() = 0;
  // Called once on the writer thread after the recording flag dropped.
  virtual void writeOutFrames() = 0;

  // Monotonic milliseconds for startTimeMs.
  static int64_t nowMs();
};

// Tells the owner when the next frame is due: a tick once 1000 / frameRate ms
// (integer division) passed since the last one, polling every 1 ms. With
// waitAfterStart, no tick comes until more than 1000 ms after startTimeMs.
class QCaptureFrameThread : public QThread {
  Q_OBJECT
 public:
  explicit QCaptureFrameThread(RecordingOwner* owner, bool waitAfterStart = true,
                               QObject* parent = nullptr);

 protected:
  void run() override;

 private:
  RecordingOwner* owner_;
  bool waitAfterStart_;
};

// Writes frames while the owner records, then writes out the rest once and
// sets the owner's writerFinished flag.
class QReadCameraFrameThread : public QThread {
  Q_OBJECT
 public:
  explicit QReadCameraFrameThread(RecordingOwner* owner, QObject* parent = nullptr);

 protected:
  void run() override;

 private:
  RecordingOwner* owner_;
};

}  // namespace capture
