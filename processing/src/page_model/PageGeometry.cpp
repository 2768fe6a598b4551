/*
 * Keeps the chain of transforms that carries a source picture to its output: scaling to a common
 * resolution, quarter turn, first crop, free rotation, second crop and final scaling. QTransform
 * products apply the left factor first, so the links are multiplied in that order. Setting a
 * rotation or a crop rebuilds that link, clears the ones after it and calls update, which derives
 * the combined transform, its inverse and the resulting areas. Each crop area is stored in the
 * coordinates that hold just before its own crop.
 */
#include "imageproc/PageGeometry.h"

#include <QLineF>
#include <algorithm>

namespace imageproc {

namespace {

// Moves the corner of the bounding box to the origin: a box starting at (30, 20) gives a shift of
// (-30, -20). Without an area there is no shift.
QTransform translationToOrigin(const QPolygonF& area) {
  if (area.isEmpty()) return QTransform();
  const QPointF tl = area.boundingRect().topLeft();
  return QTransform::fromTranslate(-tl.x(), -tl.y());
}

// The four corners, clockwise from the top-left.
QPolygonF cornersOf(const QRectF& r) {
  QPolygonF poly;
  poly << r.topLeft() << r.topRight() << r.bottomRight() << r.bottomLeft();
  return poly;
}

}  // namespace

PageGeometry::PageGeometry() = default;

// The smaller resolution becomes the common one, so neither axis is enlarged. For a null
// resolution scaleToCommonDpi returns before update, and the resulting rectangle set here stays.
PageGeometry::PageGeometry(const QRectF& sourceRect, const DotsPerInch& sourceDpi)
    : m_sourceRect(sourceRect), m_resultingRect(sourceRect), m_sourceDpi(sourceDpi) {
  const int m = std::min(sourceDpi.horizontal(), sourceDpi.vertical());
  scaleToCommonDpi(DotsPerInch(m, m));
}

QSizeF PageGeometry::preScaledSize() const {
  return m_preScale.mapRect(QRectF(QPointF(0, 0), m_sourceRect.size())).size();
}

// Replaces the first link but keeps the crops, by taking their areas back to the source picture
// through the old links and forward through the new ones. From 600 by 300 dpi to 300 by 300, sx is
// 0.5 and sy is 1.
void PageGeometry::scaleToCommonDpi(const DotsPerInch& dpi) {
  if (m_sourceDpi.isNull() || dpi.isNull()) return;

  m_preScaledDpi = dpi;
  const double sx = static_cast<double>(dpi.horizontal()) / m_sourceDpi.horizontal();
  const double sy = static_cast<double>(dpi.vertical()) / m_sourceDpi.vertical();
  const QSizeF newSize(m_sourceRect.width() * sx, m_sourceRect.height() * sy);

  // Old pre-rotated and post-rotated coordinates back to the source picture.
  const QTransform toSourceFromPreRotated = m_preRotate.inverted() * m_preScale.inverted();
  // Both mappings need the old links, so they are taken before any link is overwritten.
  const QTransform toSourceFromPostRotated = m_postRotate.inverted() * m_preCrop.inverted() * toSourceFromPreRotated;

  m_preScale = QTransform::fromScale(sx, sy);
  m_preRotate = m_preRotation.mapping(newSize);
  const QTransform front = m_preScale * m_preRotate;

  if (!m_preCropArea.isEmpty()) m_preCropArea = (toSourceFromPreRotated * front).map(m_preCropArea);
  m_preCrop = translationToOrigin(m_preCropArea);

  // Reads the new first crop and its area, so it has to follow them.
  m_postRotate = postRotationFor(m_postRotation);

  if (!m_postCropArea.isEmpty()) {
    m_postCropArea = (toSourceFromPostRotated * front * m_preCrop * m_postRotate).map(m_postCropArea);
  }
  m_postCrop = translationToOrigin(m_postCropArea);

  // Measures the links rebuilt above, so it comes last.
  m_postScale = postScaleFor(m_postScaledDpi);
  update();
}

void PageGeometry::preScaleToEqualizeDpi() {
  const int m = std::min(m_sourceDpi.horizontal(), m_sourceDpi.vertical());
  scaleToCommonDpi(DotsPerInch(m, m));
}

void PageGeometry::setPreRotation(const QuarterTurn& rotation) {
  m_preRotation = rotation;
  // The rotation works on the pre-scaled picture.
  m_preRotate = rotation.mapping(preScaledSize());
  // Later areas and angles referred to the old orientation and are dropped.
  resetFrom(Link::PreCrop);
  update();
}

void PageGeometry::setPreCropArea(const QPolygonF& area) {
  m_preCropArea = area;
  m_preCrop = translationToOrigin(area);
  resetFrom(Link::PostRotation);
  update();
}

void PageGeometry::setPostRotation(double degrees) {
  m_postRotation = degrees;
  m_postRotate = postRotationFor(degrees);
  resetFrom(Link::PostCrop);
  update();
}

void PageGeometry::setPostCropArea(const QPolygonF& area) {
  m_postCropArea = area;
  m_postCrop = translationToOrigin(area);
  resetFrom(Link::PostScale);
  update();
}

void PageGeometry::postScaleToDpi(const DotsPerInch& dpi) {
  m_postScaledDpi = dpi;
  m_postScale = postScaleFor(dpi);
  update();
}

void PageGeometry::resetPreCropArea() {
  resetLink(Link::PreCrop);
  update();
}

void PageGeometry::resetPostRotation() {
  resetLink(Link::PostRotation);
  update();
}

void PageGeometry::resetPostCrop() {
  resetLink(Link::PostCrop);
  update();
}

void PageGeometry::resetPostScale() {
  resetLink(Link::PostScale);
  update();
}

// Clears a single link and leaves the later ones as they are, unlike resetFrom.
void PageGeometry::resetLink(Link link) {
  switch (link) {
    case Link::PreCrop:
      m_preCropArea.clear();
      m_preCrop.reset();
      break;
    case Link::PostRotation:
      m_postRotation = 0.0;
      m_postRotate.reset();
      break;
    case Link::PostCrop:
      m_postCropArea.clear();
      m_postCrop.reset();
      break;
    case Link::PostScale:
      m_postScaledDpi = DotsPerInch();
      m_postScale.reset();
      break;
  }
}

// Relies on the Link enumerators comparing in chain order.
void PageGeometry::resetFrom(Link first) {
  for (Link link : {Link::PreCrop, Link::PostRotation, Link::PostCrop, Link::PostScale})
    if (link >= first) resetLink(link);
}

void PageGeometry::update() {
  const QTransform front = m_preScale * m_preRotate;
  const QTransform middle = m_preCrop * m_postRotate;
  const QTransform back = m_postCrop * m_postScale;
  m_combined = front * middle * back;
  m_inverse = m_combined.inverted();
  // An empty area stands for the whole source picture. The second default maps the first area, so
  // the order of these two lines matters.
  if (m_preCropArea.isEmpty()) m_preCropArea = front.map(cornersOf(m_sourceRect));
  if (m_postCropArea.isEmpty()) m_postCropArea = middle.map(m_preCropArea);
  m_resultingPreCropArea = (middle * back).map(m_preCropArea);
  m_resultingPostCropArea = back.map(m_postCropArea);
  m_resultingRect = m_resultingPostCropArea.boundingRect();
}

QTransform PageGeometry::postRotationFor(double degrees) const {
  if (degrees == 0.0) return QTransform();
  const QPointF o = m_preCropArea.boundingRect().center();
  QTransform rotation;
  rotation.rotate(degrees, Qt::ZAxis);
  QTransform x = QTransform::fromTranslate(-o.x(), -o.y()) * rotation * QTransform::fromTranslate(o.x(), o.y());
  // Keep the rotated area's bounding box at the unrotated one's top-left.
  const QRectF before = m_preCrop.map(m_preCropArea).boundingRect();
  const QRectF after = x.map(m_preCrop.map(m_preCropArea)).boundingRect();
  // This shift fixes the final position, so the pivot chosen above does not affect where the area
  // lands.
  x = x * QTransform::fromTranslate(before.left() - after.left(), before.top() - after.top());
  return x;
}

QTransform PageGeometry::postScaleFor(const DotsPerInch& dpi) const {
  // A null source resolution would divide by zero.
  if (dpi.isNull() || m_sourceDpi.isNull()) return QTransform();
  // Post-crop coordinates back to the source picture, from the current links.
  const QTransform u = (m_preScale * m_preRotate * m_preCrop * m_postRotate * m_postCrop).inverted();
  // Length in source pixels of one horizontal post-crop unit. With a 600 dpi source pre-scaled to
  // 300 it is 2, so a 600 dpi target gives a factor of 2 * 600 / 600 = 2.
  const double lx = QLineF(u.map(QPointF(0, 0)), u.map(QPointF(1, 0))).length();
  const double ly = QLineF(u.map(QPointF(0, 0)), u.map(QPointF(0, 1))).length();
  return QTransform::fromScale(lx * dpi.horizontal() / m_sourceDpi.horizontal(),
                               ly * dpi.vertical() / m_sourceDpi.vertical());
}

}  // namespace imageproc
