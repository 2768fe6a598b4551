#pragma once
// Preview of a camera painted by a thread of its own: every 40 ms the newest
// frame is turned, scaled, searched for the page outline and painted with the
// outline into a QImage.

#include "capture/PageOutline.h"
#include "capture/PreviewTarget.h"

#include <imaging/RasterImage.h>

#include <QImage>
#include <QMutex>
#include <QRect>
#include <QRegion>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace capture {

// Frames and exposure of the previewed camera.
class PreviewFrameSource {
 public:
  virtual ~PreviewFrameSource();
  virtual bool ready() const = 0;
  // The newest frame when one arrived since the last call: BGR24, rows bottom-up
  // and padded to 4 bytes. False when there is no new frame.
  virtual bool takeNewFrame(std::vector<uint8_t>* bgr, int* width, int* height) = 0;
  // Exposure control, written with the manual flag. False when the camera has none.
  virtual bool readExposure(long* value, long* minimum, long* maximum);
  virtual bool writeExposure(long value);
  // Each outline found: display pixels, y from the top, and the rectangle's angle.
  virtual void outlineFound(const int corners[8], float angle);
};

struct PreviewSettings {
  int rotation = 0;          // 0, 90, 180 or 270 degrees clockwise
  QSize display{640, 480};   // size the frame is scaled to
  QPoint sourceOffset;       // part of the displayed picture shown at the top-left
  QRect selection;           // crop rectangle (crop mode) or marked selection
  bool cropMode = false;
  bool paused = false;
  bool showOutline = true;
  bool autoExposure = false;
};

// Paints one preview: light grey, the picture at -sourceOffset, then the outline
// (red, 2 px) or, with the outline off, the selection with its eight handles,
// then the region in orange.
void paintPreview(QImage& target, const QImage& picture, const PreviewSettings& settings,
                  const int corners[8], bool haveOutline, const QRegion& region);

class PreviewThread : public QThread {
  Q_OBJECT
 public:
  PreviewThread(PreviewFrameSource* source, QSize targetSize, QObject* parent = nullptr);
  // Paints target->size() pictures and hands each finished one to the target.
  PreviewThread(PreviewFrameSource* source, PreviewTarget* target, QObject* parent = nullptr);
  ~PreviewThread() override;

  void setSettings(const PreviewSettings& settings);
  PreviewSettings settings() const;
  // Exposure value and range read by the caller; the first pass then reads none.
  void setExposure(long current, long minimum, long maximum);
  void setPreviewRegion(const QRegion& region);
  void requestRedetect() { redetect_.store(true); }
  // The loop ends within one pass (it wakes from its pause at once).
  void requestStop();

  QImage paintedImage() const;
  // The newest frame as a turned 24-bit picture; false while there is none.
  bool copyFramePicture(RasterImage* target) const;
  bool frameSeen() const { return frameSeen_.load(); }
  // False until an outline was found.
  bool copyOutlineCorners(int out[8]) const;
  float outlineAngle() const;
  ExposureState exposure() const;

  // One pass of the loop at the given time (milliseconds).
  void runOnce(int64_t nowMs);

 protected:
  void run() override;

 private:
  PreviewFrameSource* source_;
  PreviewTarget* presentTo_ = nullptr;
  std::atomic<bool> stop_{false};
  std::mutex sleepLock_;
  std::condition_variable wake_;
  std::atomic<bool> redetect_{false};
  std::atomic<bool> frameSeen_{false};
  int64_t lastFrameMs_ = -1;
  bool exposureRead_ = false;

  mutable QMutex lock_;
  PreviewSettings settings_;
  QRegion region_;
  std::vector<uint8_t> buffer_;
  QImage displayed_;
  RasterImage framePicture_;
  QImage target_;
  int corners_[8] = {};
  float angle_ = 0.0f;
  bool haveOutline_ = false;
  ExposureState exposure_;
};

}  // namespace capture
