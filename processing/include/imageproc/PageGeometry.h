#ifndef IMAGEPROC_PAGEGEOMETRY_H_
#define IMAGEPROC_PAGEGEOMETRY_H_

#include <QPolygonF>
#include <QRectF>
#include <QTransform>

#include "imageproc/Dpi.h"
#include "imageproc/QuarterTurn.h"

namespace imageproc {

// The chain of transforms that maps a captured picture onto its output page:
// pre-scale, pre-rotation (quarter turns), pre-crop, post-rotation, post-crop,
// post-scale, applied in this order. combinedTransform() maps a source point
// to the page, inverseTransform() back.
class PageGeometry {
 public:
  // An empty rectangle at a null resolution.
  PageGeometry();
  // Identity chain over sourceRect, then pre-scaled to square pixels at the
  // smaller of the two resolution values. A null resolution keeps the
  // identity chain and empty areas.
  PageGeometry(const QRectF& sourceRect, const DotsPerInch& sourceDpi);

  // Re-bases the chain on a new pre-scaled resolution, keeping the crop
  // areas in place on the source picture. No-op when either resolution is null.
  void scaleToCommonDpi(const DotsPerInch& dpi);
  // scaleToCommonDpi at the smaller of the source resolution's two values.
  void preScaleToEqualizeDpi();

  // Setters; each resets the links that follow it in the chain.
  void setPreRotation(const QuarterTurn& rotation);
  void setPreCropArea(const QPolygonF& area);
  void setPostRotation(double degrees);
  void setPostCropArea(const QPolygonF& area);
  void postScaleToDpi(const DotsPerInch& dpi);

  // Single-link resets.
  void resetPreCropArea();
  void resetPostRotation();
  void resetPostCrop();
  void resetPostScale();

  const QTransform& combinedTransform() const { return m_combined; }
  const QTransform& inverseTransform() const { return m_inverse; }
  const QRectF& sourceRect() const { return m_sourceRect; }
  const QRectF& resultingRect() const { return m_resultingRect; }
  const QPolygonF& preCropArea() const { return m_preCropArea; }
  const QPolygonF& resultingPreCropArea() const { return m_resultingPreCropArea; }
  const QPolygonF& postCropArea() const { return m_postCropArea; }
  const QPolygonF& resultingPostCropArea() const { return m_resultingPostCropArea; }
  const DotsPerInch& sourceDpi() const { return m_sourceDpi; }
  const DotsPerInch& preScaledDpi() const { return m_preScaledDpi; }
  const DotsPerInch& postScaledDpi() const { return m_postScaledDpi; }
  const QuarterTurn& preRotation() const { return m_preRotation; }
  double postRotation() const { return m_postRotation; }

  const QTransform& preScaleTransform() const { return m_preScale; }
  const QTransform& preRotationTransform() const { return m_preRotate; }
  const QTransform& preCropTransform() const { return m_preCrop; }
  const QTransform& postRotationTransform() const { return m_postRotate; }
  const QTransform& postCropTransform() const { return m_postCrop; }
  const QTransform& postScaleTransform() const { return m_postScale; }

 private:
  // The links a setter may reset, in chain order.
  enum class Link { PreCrop, PostRotation, PostCrop, PostScale };
  void resetLink(Link link);
  // Resets `first` and every link after it.
  void resetFrom(Link first);
  void update();
  QTransform postRotationFor(double degrees) const;
  QTransform postScaleFor(const DotsPerInch& dpi) const;
  QSizeF preScaledSize() const;

  QTransform m_preScale;
  QTransform m_preRotate;
  QTransform m_preCrop;
  QTransform m_postRotate;
  QTransform m_postCrop;
  QTransform m_postScale;
  QTransform m_combined;
  QTransform m_inverse;
  double m_postRotation = 0.0;
  QRectF m_sourceRect;
  QRectF m_resultingRect;
  QPolygonF m_preCropArea;
  QPolygonF m_resultingPreCropArea;
  QPolygonF m_postCropArea;
  QPolygonF m_resultingPostCropArea;
  DotsPerInch m_sourceDpi;
  DotsPerInch m_preScaledDpi;
  DotsPerInch m_postScaledDpi;
  QuarterTurn m_preRotation;
};

}  // namespace imageproc

#endif
