#pragma once
// Where the preview thread shows its pictures: the caller's "window".

#include <QImage>
#include <QMutex>
#include <QSize>

namespace capture {

class PreviewTarget {
 public:
  virtual ~PreviewTarget();
  // Size of the client area the preview paints.
  virtual QSize size() const = 0;
  // A finished picture of size(); called on the preview thread.
  virtual void present(const QImage& picture) = 0;
};

// Keeps the newest picture; any thread may read it.
class ImagePreviewTarget : public PreviewTarget {
 public:
  explicit ImagePreviewTarget(QSize size);
  QSize size() const override { return size_; }
  void present(const QImage& picture) override;
  QImage image() const;
  int presentCount() const;

 private:
  const QSize size_;
  mutable QMutex lock_;
  QImage image_;
  int presents_ = 0;
};

}  // namespace capture
