/*
 * Ties a page picture to its grey plane and geometry; the second constructor takes over picture
 * and plane and replaces only the geometry.
 */
#include "imageproc/PageSource.h"

namespace imageproc {

PageSource::PageSource(const QImage& image)
    : m_image(image),
      m_grey(toGreyPlane(image)),
      m_geometry(QRectF(image.rect()), DotsPerInch(DotsPerMetre(image))) {}

PageSource::PageSource(const PageSource& other, const PageGeometry& geometry)
    : m_image(other.m_image), m_grey(other.m_grey), m_geometry(geometry) {}

}  // namespace imageproc
