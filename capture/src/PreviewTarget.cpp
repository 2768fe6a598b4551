/*
 * Keeps the last picture presented and a count of presentations under one lock, so that one thread
 * can deliver pictures while others read them.
 */
#include "capture/PreviewTarget.h"

#include <QMutexLocker>

namespace capture {

PreviewTarget::~PreviewTarget() = default;

ImagePreviewTarget::ImagePreviewTarget(QSize size) : size_(size) {}

void ImagePreviewTarget::present(const QImage& picture) {
  QMutexLocker locker(&lock_);
  image_ = picture;
  ++presents_;
}

QImage ImagePreviewTarget::image() const {
  QMutexLocker locker(&lock_);
  return image_;
}

int ImagePreviewTarget::presentCount() const {
  QMutexLocker locker(&lock_);
  return presents_;
}

}  // namespace capture
