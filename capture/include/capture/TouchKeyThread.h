#pragma once
// Polls a camera's hardware keys and asks the GUI thread to press the matching buttons.

#include <QThread>

#include <atomic>
#include <cstdint>
#include <memory>

namespace capture {

// Buttons the keys press; the bit of each key in a key reading.
enum class TouchKey : uint32_t { ZoomIn = 1, ZoomOut = 2, TurnRight = 4, LockScreen = 8 };

// Main-window button text of a key ("Zoom In", "Zoom Out", "Turn Right", "Lock Screen").
const char* touchKeyButtonText(TouchKey key);

// Where the key state comes from (a camera register, memory byte or HID report).
class KeySource {
 public:
  virtual ~KeySource();
  // Milliseconds to wait before the first use.
  virtual int startDelayMs() const { return 0; }
  // False when the source cannot be used; the thread then ends.
  virtual bool open() = 0;
  // The TouchKey bits that are down; false when nothing could be read.
  virtual bool readKeys(uint32_t* keys) = 0;
  virtual void close() = 0;
};

// What the thread asks of the main window. Called on the key thread.
class TouchKeyOwner {
 public:
  virtual ~TouchKeyOwner();
  // Projection-camera work mode with a live scene.
  virtual bool keysActive() const = 0;
};

// Each reading is compared with the first successful one; a changed key bit
// emits keyClicked (connect it to the GUI thread: the emission is queued there
// because this thread object lives on the thread that made it). 200 ms between
// readings, and 200 ms while the keys are not active.
class QReadCameraTouchKeyThread : public QThread {
  Q_OBJECT
 public:
  QReadCameraTouchKeyThread(TouchKeyOwner* owner, std::unique_ptr<KeySource> source,
                            QObject* parent = nullptr);
  ~QReadCameraTouchKeyThread() override;

  void requestStop() { stop_.store(true); }
  // Sleep between readings; tests shorten it.
  void setPollInterval(int ms) { pollMs_ = ms; }

 signals:
  void keyClicked(capture::TouchKey key);

 protected:
  void run() override;

 private:
  bool sleepUnlessStopped(int ms);

  std::atomic<bool> stop_{false};
  TouchKeyOwner* owner_;
  std::unique_ptr<KeySource> source_;
  int pollMs_ = 200;
};

}  // namespace capture
