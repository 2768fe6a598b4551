/*
 * Runs the live preview on its own thread: about every 40 ms a pass takes a frame from the source,
 * turns and scales it, looks for the page outline, adjusts the exposure and paints the result.
 * Each pass works on a copy of the settings, so a change made meanwhile takes effect in the next
 * one. State shared with other threads is guarded by lock_, which is not held during calls to the
 * source or the presentation target, so these may call back into the getters and setters. Stopping
 * has its own lock and condition variable.
 */
#include "capture/PreviewThread.h"

#include <imaging/RasterImage.h>

#include <QMutexLocker>
#include <QPainter>
#include <QPolygon>

#include <chrono>
#include <cstring>

namespace capture {

PreviewFrameSource::~PreviewFrameSource() = default;
// Exposure control is optional for a source: with this default the pass leaves exposure_ as it
// was.
bool PreviewFrameSource::readExposure(long*, long*, long*) { return false; }
bool PreviewFrameSource::writeExposure(long) { return false; }
void PreviewFrameSource::outlineFound(const int*, float) {}

namespace {

const QColor kBackground(192, 192, 192);
const QColor kOutline(255, 0, 0);
const QColor kRegion(255, 180, 0);

// A steady clock keeps the frame timeout right when the system time is changed.
int64_t steadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool turn(RasterImage& img, int rotation) {
  switch (rotation) {
    case 90: return img.turnClockwise();
    case 180: return img.turnHalf();
    case 270: return img.turnCounterClockwise();
    // Other angles, 0 included, count as success, so that the chain of frame steps in runOnce goes
    // on.
    default: return true;
  }
}

}  // namespace

void paintPreview(QImage& target, const QImage& picture, const PreviewSettings& settings,
                  const int corners[8], bool haveOutline, const QRegion& region) {
  if (target.isNull()) return;
  QPainter p(&target);
  p.fillRect(target.rect(), kBackground);
  // Picture, outline and selection all move by the same offset: with (30, 10), the picture's point
  // (50, 40) lands at (20, 30).
  if (!picture.isNull()) p.drawImage(-settings.sourceOffset, picture);
  if (!settings.cropMode) {
    QPen pen(kOutline, 2);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The outline takes precedence: while it is switched on, the selection is not drawn, even if
    // no outline has been found yet.
    if (settings.showOutline) {
      if (haveOutline) {
        QPolygon poly;
        for (int i = 0; i < 4; ++i) poly << QPoint(corners[2 * i], corners[2 * i + 1]) - settings.sourceOffset;
        p.drawPolygon(poly);
      }
    } else if (!settings.selection.isEmpty()) {
      const QRect r = settings.selection.translated(-settings.sourceOffset);
      p.drawRect(r);
      const QPoint handles[8] = {r.topLeft(),    r.topRight(),   r.bottomLeft(),
                                 r.bottomRight(), QPoint(r.center().x(), r.top()),
                                 QPoint(r.center().x(), r.bottom()),
                                 QPoint(r.left(), r.center().y()),
                                 QPoint(r.right(), r.center().y())};
      for (const QPoint& h : handles) p.fillRect(QRect(h - QPoint(5, 5), QSize(10, 10)), kOutline);
    }
  }
  // Painted last, over everything else, in target coordinates without the source offset.
  for (const QRect& r : region) p.fillRect(r, kRegion);
}

PreviewThread::PreviewThread(PreviewFrameSource* source, QSize targetSize, QObject* parent)
    : QThread(parent), source_(source), target_(targetSize, QImage::Format_RGB32) {
  target_.fill(kBackground);
}

PreviewThread::PreviewThread(PreviewFrameSource* source, PreviewTarget* target, QObject* parent)
    : PreviewThread(source, target ? target->size() : QSize(), parent) {
  presentTo_ = target;
}

PreviewThread::~PreviewThread() {
  // The thread uses this object's members, so it must have ended before they are destroyed.
  requestStop();
  wait();
}

void PreviewThread::requestStop() {
  {
    // Setting the flag under sleepLock_ keeps it from falling between the sleeper's check and its
    // wait, where the notification would be lost and the stop delayed until the timeout.
    std::lock_guard<std::mutex> guard(sleepLock_);
    stop_.store(true);
  }
  wake_.notify_all();
}

PreviewSettings PreviewThread::settings() const {
  QMutexLocker locker(&lock_);
  return settings_;
}

void PreviewThread::setExposure(long current, long minimum, long maximum) {
  QMutexLocker locker(&lock_);
  exposure_.current = current;
  exposure_.minimum = minimum;
  exposure_.maximum = maximum;
  exposureRead_ = true;
}

bool PreviewThread::copyFramePicture(RasterImage* target) const {
  QMutexLocker locker(&lock_);
  if (!target || !framePicture_.hasPixels()) return false;
  *target = framePicture_;
  return target->hasPixels();
}

void PreviewThread::setSettings(const PreviewSettings& settings) {
  QMutexLocker locker(&lock_);
  settings_ = settings;
}

void PreviewThread::setPreviewRegion(const QRegion& region) {
  QMutexLocker locker(&lock_);
  region_ = region;
}

QImage PreviewThread::paintedImage() const {
  QMutexLocker locker(&lock_);
  return target_.copy();
}

bool PreviewThread::copyOutlineCorners(int out[8]) const {
  QMutexLocker locker(&lock_);
  // The corners are copied even when the result is false; only the return value tells whether they
  // belong to a found outline.
  std::memcpy(out, corners_, sizeof corners_);
  return haveOutline_;
}

float PreviewThread::outlineAngle() const {
  QMutexLocker locker(&lock_);
  return angle_;
}

ExposureState PreviewThread::exposure() const {
  QMutexLocker locker(&lock_);
  return exposure_;
}

void PreviewThread::runOnce(int64_t nowMs) {
  if (!source_) return;
  PreviewSettings settings;
  {
    QMutexLocker locker(&lock_);
    settings = settings_;
  }
  bool readExposure;
  {
    QMutexLocker locker(&lock_);
    readExposure = settings.autoExposure && !exposureRead_;
    // Marked as read before the source is asked, so a failed read is not repeated; setExposure
    // sets the same flag and thereby replaces the read.
    exposureRead_ = exposureRead_ || settings.autoExposure;
  }
  if (readExposure) {
    long value = 0, minimum = 0, maximum = 0;
    if (source_->readExposure(&value, &minimum, &maximum)) {
      source_->writeExposure(value);
      QMutexLocker locker(&lock_);
      exposure_.current = value;
      exposure_.minimum = minimum;
      exposure_.maximum = maximum;
    }
  }

  bool newFrame = false;
  int w = 0, h = 0;
  // This also happens while paused: frames are still taken and the frame-seen flag stays current,
  // but the picture does not change. The flag drops once more than two seconds pass without a
  // frame.
  if (source_->ready() && source_->takeNewFrame(&buffer_, &w, &h) && w > 0 && h > 0) {
    newFrame = true;
    frameSeen_.store(true);
    lastFrameMs_ = nowMs;
  } else if (lastFrameMs_ >= 0 && nowMs - lastFrameMs_ > 2000) {
    frameSeen_.store(false);
  }

  if (!settings.paused) {
    QImage displayed;
    // Taken only when not paused, so a request made during a pause is kept until the preview
    // resumes.
    bool detect = redetect_.exchange(false);
    RasterImage display;
    RasterImage frame;
    if (newFrame) {
      // Rows are padded to a multiple of four bytes: w = 5 gives 15 bytes, rounded up to 16.
      const uint32_t stride = ((uint32_t(w) * 3) + 3) & ~3u;
      if (buffer_.size() >= size_t(stride) * uint32_t(h) &&
          frame.fromRawBuffer(buffer_.data(), uint32_t(w), uint32_t(h), 24, stride, false) &&
          (settings.cropMode || turn(frame, settings.rotation)) &&
          frame.rescale(uint32_t(settings.display.width()), uint32_t(settings.display.height()),
                        1, &display)) {
        if (settings.cropMode && !settings.selection.isEmpty()) {
          // QRect::right() is the last column inside, hence the + 1: left 10 and width 20 give 29,
          // and 30 is passed.
          const QRect s = settings.selection;
          RasterImage cut;
          if (display.crop(s.left(), s.top(), s.right() + 1, s.bottom() + 1, &cut))
            cut.rescale(uint32_t(settings.display.width()), uint32_t(settings.display.height()), 1,
                        &display);
        }
        displayed = display.toQImage();
        detect = true;
      }
    }
    // A requested detection without a usable new frame falls back on the picture shown last.
    if (detect && !display.hasPixels()) {
      QMutexLocker locker(&lock_);
      if (!displayed_.isNull()) display.fromQImage(displayed_);
    }
    PageOutline outline;
    const bool found = detect && display.hasPixels() && detectPageOutline(display, &outline);
    if (found) source_->outlineFound(outline.corners, outline.angle);
    QMutexLocker locker(&lock_);
    // Both pictures change under one lock, so they come from the same frame. If a frame step
    // failed, the previous pair stays.
    if (!displayed.isNull()) {
      displayed_ = displayed;
      framePicture_.takeOver(frame);
    }
    // A miss leaves the corners, angle and brightness of the last hit in place.
    if (found) {
      std::memcpy(corners_, outline.corners, sizeof corners_);
      angle_ = outline.angle;
      haveOutline_ = true;
      exposure_.measured = outline.brightness;
    }
  }

  if (settings.autoExposure) {
    ExposureState state;
    {
      QMutexLocker locker(&lock_);
      state = exposure_;
    }
    if (stepAutoExposure(state, nowMs) != 0) source_->writeExposure(state.current);
    QMutexLocker locker(&lock_);
    exposure_ = state;
  }

  QImage back;
  {
    QMutexLocker locker(&lock_);
    back = QImage(target_.size(), QImage::Format_RGB32);  // painted off-screen, then swapped in
    paintPreview(back, displayed_, settings, corners_, haveOutline_, region_);
    target_ = back;
  }
  // Presented after lock_ is released, so a slow target does not hold up the getters.
  if (presentTo_) presentTo_->present(back);
}

void PreviewThread::run() {
  while (!stop_.load()) {
    runOnce(steadyMs());
    std::unique_lock<std::mutex> guard(sleepLock_);
    wake_.wait_for(guard, std::chrono::milliseconds(40), [this] { return stop_.load(); });
  }
}

}  // namespace capture
