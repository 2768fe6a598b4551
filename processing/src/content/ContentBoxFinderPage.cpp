/*
 * Prepares a page for the content search: it gathers the grey image, transform, page rectangle and
 * outline at 150 by 150 dpi, then runs the search with an optional debug sink and a stop check.
 */
#include "imageproc/ContentBoxFinder.h"
#include "imageproc/DebugImages.h"
#include "imageproc/PageSource.h"
#include "imageproc/TaskStatus.h"

namespace imageproc {
namespace select_content {

namespace {

class DebugImagesSink : public DebugSink {
 public:
  explicit DebugImagesSink(DebugImages* images) : m_images(images) {}
  void keep(const QImage& image, const QString& label) override { m_images->keep(image, label); }
  void keep(const BinaryImage& image, const QString& label) override { m_images->keep(image, label); }

 private:
  DebugImages* m_images;
};

}  // namespace

QRectF locateContent(const TaskStatus& status, const PageSource& source, DebugImages* dbg) {
  PageGeometry geometry = source.geometry();
  ContentSource content;
  // Read before the geometry is scaled, so that the flag describes the source's own resolution.
  content.nullResolution = geometry.sourceDpi().isNull();
  geometry.scaleToCommonDpi(DotsPerInch(150, 150));
  content.image = source.greyImage().image();
  content.toPage = geometry.combinedTransform();
  content.pageRect = geometry.resultingRect();
  content.outline = geometry.resultingPreCropArea();

  DebugImagesSink sink(dbg);
  // With a null dbg the sink would wrap a null pointer, so it is passed on only when dbg is set.
  return locateContent(content, dbg ? &sink : nullptr, [&status] { status.checkStop(); });
}

}  // namespace select_content
}  // namespace imageproc
