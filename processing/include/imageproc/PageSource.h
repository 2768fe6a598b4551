#ifndef IMAGEPROC_PAGESOURCE_H_
#define IMAGEPROC_PAGESOURCE_H_

#include <QImage>

#include "imageproc/GreyPlane.h"
#include "imageproc/PageGeometry.h"

namespace imageproc {

// Input of a page stage: the picture, its grey copy and the geometry that
// maps it onto the page. Copies share the pixel data.
class PageSource {
 public:
  PageSource() = default;
  // Grey copy by toGreyPlane; geometry over the picture's rectangle at the
  // resolution of its dots per metre.
  explicit PageSource(const QImage& image);
  // The same pictures with another geometry.
  PageSource(const PageSource& other, const PageGeometry& geometry);

  const QImage& image() const { return m_image; }
  const GreyPlane& greyImage() const { return m_grey; }
  const PageGeometry& geometry() const { return m_geometry; }

 private:
  QImage m_image;
  GreyPlane m_grey;
  PageGeometry m_geometry;
};

}  // namespace imageproc

#endif
