#ifndef IMAGEPROC_CONTENTBOXFINDER_H_
#define IMAGEPROC_CONTENTBOXFINDER_H_

#include <QImage>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <functional>

#include "imageproc/BinaryImage.h"

namespace imageproc {

class DebugImages;
class PageSource;
class TaskStatus;

namespace select_content {

// Receives the labelled intermediate pictures of the finder ("gray150",
// "bw150", "page_mask_applied", "hor_shadows_seed", "ver_shadows_seed",
// "shadows_seed", "dilated", "shadows_dilated", "shadows",
// "non_border_shadows", "shadows_no_holes", "ueps", "misclassified_shadows",
// "filtered_shadows"). Nothing is written to the working folder.
class DebugSink {
 public:
  virtual ~DebugSink() = default;
  virtual void keep(const QImage& image, const QString& label) = 0;
  virtual void keep(const BinaryImage& image, const QString& label) { keep(image.asQImage(), label); }
};

// Polled between the stages; may throw to cancel.
using StopCheck = std::function<void()>;

// The page as the finder sees it, at 150 dots per inch.
struct ContentSource {
  QImage image;               // the captured picture (any format)
  QTransform toPage;          // maps the picture to 150-dpi page coordinates
  QRectF pageRect;            // the page after the transform
  QPolygonF outline;          // page outline in the same coordinates
  bool nullResolution = false;  // the picture's resolution was unknown
};

// Largest rectangle of the page free of dark shadows and borders, in pixels
// of the 150-dpi page relative to pageRect's top-left corner.
//
// Contract: the EMPTY rectangle is returned when the page rectangle is empty
// and when the search finds no shadow-free rectangle (for instance a page
// that is dark all over). Callers must then keep the picture as it is and
// never cut it to the empty box.
//
// A null resolution is not an error: the warning "xform_150dpi.origDpi
// isNull " is logged once (qWarning) and the search runs at the given scale.
QRectF locateContent(const ContentSource& source, DebugSink* dbg = nullptr, const StopCheck& checkStop = {});

// The same for a page: the source's grey picture through its geometry
// rescaled to 150 x 150 dots per inch, the outline being the geometry's
// resulting pre-crop area. status.checkStop() is polled between the stages.
QRectF locateContent(const TaskStatus& status, const PageSource& source, DebugImages* dbg = nullptr);

// Removes, in place, the shadow parts that do not touch the image edge and
// look like lines of text.
void dropShadowAreas(BinaryImage& shadows, DebugSink* dbg = nullptr);

// Takes back, in place, the shadows that touch neither the image edge nor
// any other dark pixel of `page` (the binarised page, of the same size)
// within 8 pixels: blocks printed on clean paper, such as a solid heading
// bar, are content, not a shadow around the page.
void keepPrintedBlocks(BinaryImage& shadows, const BinaryImage& page);

// Marks text-like bands of the filled shadow components. nonShadows is the
// inverse of the non-border shadows, filledShadows those shadows with their
// holes filled; both of one size.
BinaryImage detectMisclassifiedShadows(const BinaryImage& nonShadows, const BinaryImage& filledShadows,
                                       DebugSink* dbg = nullptr);

}  // namespace select_content
}  // namespace imageproc

#endif
