// Turns a page into its finished output picture: resampled through the
// page geometry, illumination evened out, then kept as grey or colour or
// made a clean black-and-white page.
#ifndef IMAGEPROC_PAGEOUTPUTBUILDER_H_
#define IMAGEPROC_PAGEOUTPUTBUILDER_H_

#include <QImage>
#include <QPoint>
#include <QPolygonF>
#include <QRect>
#include <QSize>

#include "imageproc/BinaryImage.h"
#include "imageproc/Dpi.h"
#include "imageproc/OutputColourOptions.h"
#include "imageproc/PageGeometry.h"
#include "imageproc/SpeckleLevel.h"
#include "imageproc/ThresholdLevel.h"

namespace imageproc {

class DebugImages;
class PageSource;
class TaskStatus;

class PageOutputBuilder {
 public:
  PageOutputBuilder(const DotsPerInch& dpi, const OutputColourOptions& options, SpeckleLevel speckleLevel,
                    const PageGeometry& geometry);

  // The output page. The source's own geometry is not used: the builder's
  // geometry maps the source pictures onto the page. With
  // returnAfterNormalisation the evened-out grey picture of the work area
  // comes back. speckles, when given, receives the black pixels that
  // despeckling removed. Throws std::bad_alloc when the output picture
  // cannot be made.
  QImage render(const TaskStatus& status, const PageSource& source, bool returnAfterNormalisation = false,
                BinaryImage* speckles = nullptr, DebugImages* dbg = nullptr) const;

  // Binarises a grey picture inside a polygon (its coordinates) and an
  // optional mask by the Otsu threshold plus the adjustment, clamped to
  // 30..225; white outside.
  BinaryImage toBlackWhite(const QImage& grey, const QPolygonF& polygon, const BinaryImage* mask,
                           DebugImages* dbg = nullptr) const;
  // The same threshold over the pixels under the black mask pixels; the
  // result is white outside the mask.
  BinaryImage binarizeWithinMask(const QImage& grey, const BinaryImage& mask) const;
  // Only the thresholds of the two operations above.
  ThresholdLevel thresholdWithin(const QImage& grey, const QPolygonF& polygon, const BinaryImage* mask) const;
  ThresholdLevel thresholdWithinMask(const QImage& grey, const BinaryImage& mask) const;

  // Despeckles image at the given level (level 0 leaves it). Its pixel
  // (0, 0) stands for origin; speckles, when given, becomes a picture of
  // the output rectangle's size holding the black pixels of area (same
  // coordinates as origin) that despeckling removed.
  void removeSpeckles(BinaryImage& image, const QRect& area, const QPoint& origin, SpeckleLevel level,
                      BinaryImage* speckles, const DotsPerInch& dpi, const TaskStatus& status,
                      DebugImages* dbg) const;

  const QRect& outputRect() const { return m_outputRect; }
  const QRect& contentRect() const { return m_contentRect; }
  // The content rectangle grown by 1/15 inch and kept on the page.
  QRect workArea() const;

 private:
  // The page in output coordinates: the geometry's resulting pre-crop area.
  QPolygonF pageArea() const;
  ThresholdLevel adjusted(ThresholdLevel otsu) const;
  QImage colourOrGreyOutput(const TaskStatus& status, const PageSource& source, QImage normalised,
                            int flags, const QRect& work, DebugImages* dbg) const;
  QImage blackWhiteOutput(const TaskStatus& status, const QImage& smoothed, const QRect& work,
                          BinaryImage* speckles, DebugImages* dbg) const;

  DotsPerInch m_dpi;
  OutputColourOptions m_options;
  PageGeometry m_geometry;
  QRect m_outputRect;
  QRect m_contentRect;
  SpeckleLevel m_speckleLevel;
};

// Savitzky-Golay smoothing of a grey picture with the window and degree of
// the resolution's smaller value (5 x 5 / 3 up to 200, 7 x 7 / 4 up to 400,
// 11 x 11 / 4 up to 800, 11 x 11 / 2 above).
QImage smoothToGrey(const QImage& grey, const DotsPerInch& dpi);
QSize smoothingWindow(const DotsPerInch& dpi);
int smoothingDegree(const DotsPerInch& dpi);

// Nudges pure black to 1 and pure white to 254 in 8-bit indexed pictures
// and in (A)RGB32 pictures (opaque results); other formats stay as they are.
void reserveBlackAndWhite(QImage& image);

// Strength of removeSpecklesInPlace for a level: -1 for "off" (skip),
// 0, 1, 2 for cautious, normal, aggressive, and 1 for anything else.
int speckleStrength(SpeckleLevel level);

}  // namespace imageproc

#endif
