/*
 * Renders a source page into its final output picture. The page is first resampled into a work
 * area slightly larger than the content, normally with its illumination evened out, and smoothed
 * if it will be binarised. From there black-and-white output is thresholded, edge-smoothed and
 * despeckled, while colour, grey and mixed output keep their tones. Intermediate pictures have
 * their origin at the work area's top left corner, so rectangles and polygons in page coordinates
 * must be shifted by that corner before use. Stop requests are polled between the stages.
 */
#include "imageproc/PageOutputBuilder.h"

#include <QColor>
#include <QPainterPath>
#include <algorithm>
#include <cstdint>
#include <new>

#include "imageproc/AdjustBrightness.h"
#include "imageproc/BackgroundEstimation.h"
#include "imageproc/Brick.h"
#include "imageproc/DebugImages.h"
#include "imageproc/DrawOver.h"
#include "imageproc/EdgeSmoothing.h"
#include "imageproc/GrayscaleHistogram.h"
#include "imageproc/GreyPlane.h"
#include "imageproc/Morphology.h"
#include "imageproc/PageSource.h"
#include "imageproc/PolygonRasterizer.h"
#include "imageproc/RasterOp.h"
#include "imageproc/SavGolFilter.h"
#include "imageproc/SpeckleRemoval.h"
#include "imageproc/TaskStatus.h"
#include "imageproc/Threshold.h"
#include "imageproc/Transform.h"
#include "imageproc/WorkAreaResampling.h"

namespace imageproc {

namespace {

// Limits for the final threshold, applied in adjusted() after the user's adjustment.
constexpr int kLowestThreshold = 30;
constexpr int kHighestThreshold = 225;

void keep(DebugImages* dbg, const QImage& image, const char* label) {
  if (dbg) dbg->keep(image, QString::fromLatin1(label));
}

void keep(DebugImages* dbg, const BinaryImage& image, const char* label) {
  if (dbg) dbg->keep(image, QString::fromLatin1(label));
}

OutsideFill opaqueWhite() { return OutsideFill(OutsideFill::UseColour, qRgb(255, 255, 255)); }

// Black where the polygon covers the pixel, one pixel in from its edge.
BinaryImage polygonArea(const QSize& size, const QPolygonF& polygon) {
  BinaryImage area(size, BLACK);
  PolygonRasterizer::fillOutside(area, WHITE, polygon, Qt::WindingFill);
  return erodeBrick(area, Brick(QSize(3, 3)), WHITE);
}

// Uses the same winding rule as polygonArea(), so both agree on what lies inside a
// self-overlapping polygon.
bool coversWholeRect(const QPolygonF& polygon, const QRect& rect) {
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  path.addPolygon(polygon);
  return path.contains(QRectF(rect));
}

}  // namespace

// m_contentRect is copied from m_outputRect, so the class must declare m_outputRect first: members
// are initialised in declaration order.
PageOutputBuilder::PageOutputBuilder(const DotsPerInch& dpi, const OutputColourOptions& options,
                                     SpeckleLevel speckleLevel, const PageGeometry& geometry)
    : m_dpi(dpi),
      m_options(options),
      m_geometry(geometry),
      m_outputRect(geometry.resultingRect().toRect()),
      m_contentRect(m_outputRect),
      m_speckleLevel(speckleLevel) {}

QPolygonF PageOutputBuilder::pageArea() const {
  const QPolygonF& area = m_geometry.resultingPreCropArea();
  if (!area.isEmpty()) return area;
  // A geometry at a null resolution keeps no area: the identity chain maps
  // the whole source rectangle onto the page.
  const QRectF r = m_geometry.resultingRect();
  return QPolygonF() << r.topLeft() << r.topRight() << r.bottomRight() << r.bottomLeft();
}

QRect PageOutputBuilder::workArea() const {
  // 20 pixels at 300 dpi, scaled and rounded down: 40 at 600 dpi, 13 at 200 dpi. The margin gives
  // the smoothing window real neighbours at the content's edge.
  const int margin = (20 * m_dpi.vertical()) / 300;
  const QRect grown = m_contentRect.adjusted(-margin, -margin, margin, margin);
  // Uniting with the content keeps the intersection from cutting into it, even where the content
  // reaches past the page area.
  const QRect limit = pageArea().boundingRect().toRect().united(m_contentRect);
  return grown.intersected(limit);
}

QImage PageOutputBuilder::render(const TaskStatus& status, const PageSource& source,
                                 bool returnAfterNormalisation, BinaryImage* speckles,
                                 DebugImages* dbg) const {
  const OutputFlags flags = OutputFlags::forColourMode(m_options.colourMode());
  const QRect work = workArea();
  const QPolygonF preCrop = pageArea();
  const QTransform& toPage = m_geometry.combinedTransform();

  QImage normalised;
  if (flags.has(OutputFlags::NORMALIZE_ILLUMINATION)) {
    // The illumination step receives the untransformed source picture, so the page area has to be
    // mapped back into source coordinates.
    const QPolygonF sourcePolygon = m_geometry.inverseTransform().map(preCrop);
    normalised = flattenIlluminationGrey(status, source.greyImage().image(), sourcePolygon, toPage, work,
                                         nullptr, dbg)
                     .image();
    // This early result has the size of the work area, not of the output.
    if (returnAfterNormalisation) return normalised;
  } else {
    // Reached only for an unknown colour mode, the one case without NORMALIZE_ILLUMINATION.
    normalised = resampleToWorkArea(source.image(), toPage, work, opaqueWhite());
  }
  status.checkStop();

  QImage smoothed = normalised;
  if (flags.has(OutputFlags::BINARIZE)) {
    smoothed = smoothToGrey(normalised, m_dpi);
    keep(dbg, smoothed, "smoothed");
  }
  status.checkStop();

  const bool blackWhite = flags.has(OutputFlags::BINARIZE) && !flags.has(OutputFlags::MIXED_OUTPUT);
  // An empty output rectangle also goes this way, whatever the mode, and ends as a white picture
  // at least 1 x 1 in size.
  if (blackWhite || m_outputRect.isEmpty()) {
    normalised = QImage();  // only the smoothed picture is needed from here
    return blackWhiteOutput(status, smoothed, work, speckles, dbg);
  }
  smoothed = QImage();
  return colourOrGreyOutput(status, source, normalised, flags.bits(), work, dbg);
}

QImage PageOutputBuilder::colourOrGreyOutput(const TaskStatus& status, const PageSource& source,
                                             QImage normalised, int flagBits, const QRect& work,
                                             DebugImages* dbg) const {
  const OutputFlags flags(flagBits);
  const QSize size = m_outputRect.size().expandedTo(QSize(1, 1));
  // The normalised picture is grey. For a colour source the colours are resampled with the same
  // transform and work area, so the pixels line up when the grey picture's brightness is
  // transferred to them.
  if (flags.has(OutputFlags::NORMALIZE_ILLUMINATION) && !source.image().allGray()) {
    QImage colour = resampleToWorkArea(source.image(), m_geometry.combinedTransform(), work, opaqueWhite());
    status.checkStop();
    adjustBrightnessByGreyWeights(colour, normalised);
    normalised = colour;
    keep(dbg, normalised, "norm_illum_color");
  }
  const bool mixed = flags.has(OutputFlags::MIXED_OUTPUT);
  // Must come before the early return below, so that both ways out deliver pictures without pure
  // black or white. Mixed output keeps its full range.
  if (!mixed) reserveBlackAndWhite(normalised);
  status.checkStop();

  if (m_contentRect == QRect(QPoint(0, 0), size) && work == m_contentRect) {
    // The content covers the whole output and comes from the whole work
    // area: the filled picture would be overdrawn everywhere.
    if (normalised.format() == QImage::Format_Indexed8) normalised.setColorTable(greyPalette());
    return normalised;
  }
  QImage out(size, normalised.format());
  if (out.isNull()) throw std::bad_alloc();
  if (out.format() == QImage::Format_Indexed8) {
    out.setColorTable(greyPalette());
    // The surround matches the pixels: 254 is the lightest grey left after reserveBlackAndWhite(),
    // while mixed output still uses 255.
    out.fill(mixed ? 255u : 254u);
  } else {
    out.fill(mixed ? QColor(255, 255, 255) : QColor(254, 254, 254));
  }
  if (!m_contentRect.isEmpty()) {
    // Moves the content rectangle into work area coordinates: with work starting at (-20, -20),
    // content at (0, 0) is read from (20, 20).
    drawOver(out, m_contentRect, normalised, m_contentRect.translated(-work.topLeft()));
  }
  return out;
}

QImage PageOutputBuilder::blackWhiteOutput(const TaskStatus& status, const QImage& smoothed,
                                           const QRect& work, BinaryImage* speckles,
                                           DebugImages* dbg) const {
  BinaryImage bw(m_outputRect.size().expandedTo(QSize(1, 1)), WHITE);
  // With empty content the picture stays white and speckles is not written at all.
  if (!m_contentRect.isEmpty()) {
    const QPolygonF local = pageArea().translated(-QPointF(work.topLeft()));
    BinaryImage content = toBlackWhite(smoothed, local, nullptr, dbg);
    status.checkStop();
    // Edges are smoothed while the margin is still attached, before the copy below cuts it off.
    smoothEdgesInPlace(content, status);
    keep(dbg, content, "edges_smoothed");
    status.checkStop();
    rasterOp<RopSrc>(bw, m_contentRect, content, m_contentRect.topLeft() - work.topLeft());
    content = BinaryImage();
    // Runs on the assembled output picture, whose origin is the output rectangle's corner, hence
    // that corner as origin.
    removeSpeckles(bw, m_outputRect, m_outputRect.topLeft(), m_speckleLevel, speckles, m_dpi, status, dbg);
  }
  return bw.asQImage();
}

// Adds the user's adjustment, then clamps to 30..225: Otsu 210 with adjustment 30 makes 240 and
// becomes 225.
ThresholdLevel PageOutputBuilder::adjusted(ThresholdLevel otsu) const {
  int t = otsu.toInt() + m_options.binarisationOptions().thresholdAdjustment();
  t = std::min(t, kHighestThreshold);
  t = std::max(t, kLowestThreshold);
  return t;
}

BinaryImage PageOutputBuilder::toBlackWhite(const QImage& grey, const QPolygonF& polygon,
                                            const BinaryImage* mask, DebugImages* dbg) const {
  if (grey.isNull()) return BinaryImage();
  BinaryImage out;
  // With no mask and full coverage the whole picture supplies the histogram and no area mask has
  // to be built.
  if (!mask && coversWholeRect(polygon, grey.rect())) {
    out = BinaryImage(grey, adjusted(thresholdByOtsu(grey)));
  } else {
    BinaryImage area = polygonArea(grey.size(), polygon);
    // Black is the set bit, so AND keeps only pixels inside both the polygon and the mask.
    if (mask) rasterOp<RopAnd<RopSrc, RopDst>>(area, *mask);
    out = binarizeWithinMask(grey, area);
  }
  keep(dbg, out, "binarized_and_cropped");
  return out;
}

BinaryImage PageOutputBuilder::binarizeWithinMask(const QImage& grey, const BinaryImage& mask) const {
  BinaryImage out(grey, thresholdWithinMask(grey, mask));
  // The threshold was applied to the whole picture; this turns everything outside the mask white.
  rasterOp<RopAnd<RopSrc, RopDst>>(out, mask);
  return out;
}

// Chooses between the same cases as toBlackWhite(), so it yields the threshold used there. Keep
// the two in step.
ThresholdLevel PageOutputBuilder::thresholdWithin(const QImage& grey, const QPolygonF& polygon,
                                                  const BinaryImage* mask) const {
  if (!mask && coversWholeRect(polygon, grey.rect())) return adjusted(thresholdByOtsu(grey));
  BinaryImage area = polygonArea(grey.size(), polygon);
  if (mask) rasterOp<RopAnd<RopSrc, RopDst>>(area, *mask);
  return thresholdWithinMask(grey, area);
}

ThresholdLevel PageOutputBuilder::thresholdWithinMask(const QImage& grey, const BinaryImage& mask) const {
  return adjusted(thresholdByOtsu(GrayscaleHistogram(grey, mask)));
}

void PageOutputBuilder::removeSpeckles(BinaryImage& image, const QRect& area, const QPoint& origin,
                                       SpeckleLevel level, BinaryImage* speckles, const DotsPerInch& dpi,
                                       const TaskStatus& status, DebugImages* dbg) const {
  const QRect local = area.translated(-origin);
  // The picture before cleaning has to be saved here, because the removal below works in place.
  if (speckles) {
    *speckles = BinaryImage(m_outputRect.size(), WHITE);
    if (!area.isEmpty()) rasterOp<RopSrc>(*speckles, local, image, local.topLeft());
  }
  const int strength = speckleStrength(level);
  if (strength >= 0) {
    removeSpecklesInPlace(image, dpi, strength, status, dbg);
    keep(dbg, image, "despeckled");
  }
  // Nothing removed at level "off": the speckle picture comes out white.
  if (speckles && !area.isEmpty()) {
    // Before AND NOT after: a pixel that was black and is now white stays black here, one that
    // survived becomes white.
    rasterOp<RopAnd<RopDst, RopNot<RopSrc>>>(*speckles, local, image, local.topLeft());
  }
}

// The lower of the two resolutions decides: 300 x 600 dpi counts as 300 and gives a 7 x 7 window,
// 600 x 600 gives 11 x 11.
QSize smoothingWindow(const DotsPerInch& dpi) {
  const int m = std::min(dpi.horizontal(), dpi.vertical());
  const int side = m <= 200 ? 5 : (m <= 400 ? 7 : 11);
  return QSize(side, side);
}

// The steps differ from those of the window: 600 dpi pairs 11 x 11 with degree 4, 1200 dpi the
// same window with degree 2.
int smoothingDegree(const DotsPerInch& dpi) {
  const int m = std::min(dpi.horizontal(), dpi.vertical());
  return m <= 200 ? 3 : (m <= 800 ? 4 : 2);
}

QImage smoothToGrey(const QImage& grey, const DotsPerInch& dpi) {
  if (grey.isNull()) return grey;
  const int degree = smoothingDegree(dpi);
  return savGolFilter(grey, smoothingWindow(dpi), degree, degree);
}

// Moves pure black and white one level inwards, 0 to 1 and 255 to 254, and leaves other values
// alone. Formats not listed pass through unchanged.
void reserveBlackAndWhite(QImage& image) {
  const int w = image.width(), h = image.height();
  switch (image.format()) {
    case QImage::Format_Indexed8:
      for (int y = 0; y < h; ++y) {
        uint8_t* line = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
          if (line[x] == 0) {
            line[x] = 1;
          } else if (line[x] == 255) {
            line[x] = 254;
          }
        }
      }
      break;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
      for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
          // Alpha is ignored in the comparison, and a replaced pixel becomes opaque.
          const uint32_t rgb = line[x] & 0x00FFFFFFu;
          if (rgb == 0) {
            line[x] = 0xFF010101u;
          } else if (rgb == 0x00FFFFFFu) {
            line[x] = 0xFFFEFEFEu;
          }
        }
      }
      break;
    default:
      break;
  }
}

// A negative result tells removeSpeckles() to skip the removal; 0 to 2 select a case in
// speckleSettings(). An unknown level counts as normal.
int speckleStrength(SpeckleLevel level) {
  switch (level) {
    case SPECKLES_OFF:
      return -1;
    case SPECKLES_CAUTIOUS:
      return 0;
    case SPECKLES_NORMAL:
      return 1;
    case SPECKLES_AGGRESSIVE:
      return 2;
    default:
      return 1;
  }
}

}  // namespace imageproc
