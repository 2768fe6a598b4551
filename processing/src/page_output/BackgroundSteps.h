// The steps of the background estimation, callable on their own: the fit
// size, the removal of writing from the downscaled copy, the paper mask,
// the masked fit with its fallback and the division.
#ifndef IMAGEPROC_BACKGROUNDSTEPS_H_
#define IMAGEPROC_BACKGROUNDSTEPS_H_

#include <QImage>
#include <QPolygonF>
#include <QSize>
#include <QString>
#include <functional>

#include "imageproc/BinaryImage.h"
#include "imageproc/GreyPlane.h"
#include "imageproc/PolynomialSurface.h"

namespace imageproc {
namespace background {

// Stop polling and picture collection of a stage; either may be empty.
struct StageHooks {
  std::function<void()> checkStop;
  std::function<void(const QImage&, const QString&)> keep;

  void poll() const {
    if (checkStop) checkStop();
  }
  bool collecting() const { return static_cast<bool>(keep); }
  void show(const QImage& image, const char* label) const {
    if (keep) keep(image, QString::fromLatin1(label));
  }
  void show(const BinaryImage& image, const char* label) const {
    if (keep) keep(image.asQImage(), QString::fromLatin1(label));
  }
};

// Size of the copy the background is fitted on: the page size scaled to fit
// 300 x 300 keeping its aspect ratio, each side at least 2. An empty size
// for a page under 2 pixels in either direction (it is not normalised).
QSize fitSize(const QSize& pageSize);

// Method 1: the pits not reaching the border filled up, then an opening by
// a 1 x 20 brick (outside 0).
GreyPlane fillPitsAndOpen(const GreyPlane& grey);
// Method 2 in place: every pixel becomes min(max above incl., max below
// incl.) within its column.
void raiseColumnRuns(GreyPlane& grey);
// True when m2 - m1 (mod 256) differs from its 3 x 3 polynomial
// approximation by 11 or more on fewer than 1 % of the pixels.
bool preferFirstMethod(const GreyPlane& m1, const GreyPlane& m2, const StageHooks& hooks);
// Both methods on g; g becomes the winner.
void removeWriting(GreyPlane& g, const StageHooks& hooks);

// Whitens the mask pixels whose value plus 30 lies below the degree-2
// column fit (columns) or the degree-4 row fit (rows) of small.
void dropDarkerThanColumnFit(BinaryImage& mask, const GreyPlane& small);
void dropDarkerThanRowFit(BinaryImage& mask, const GreyPlane& small);
// Rows with fewer than width / 4 black pixels become white, then columns
// with fewer than height / 4 (counted after the rows).
void clearSparseLines(BinaryImage& mask);
// The paper mask of a writing-free downscaled copy; area (in small's
// coordinates, empty = all of it) limits it.
BinaryImage paperMask(const GreyPlane& small, const QPolygonF& area, const StageHooks& hooks);

struct BackgroundFit {
  PolynomialSurface surface;
  // False when the surface must not be divided by: no fit size, no paper
  // pixel in the mask, a failed or non-finite fit, or a surface that is
  // black all over. The page is then left as it is.
  bool usable;
};
// The whole estimate for a grey page and its area (page coordinates).
BackgroundFit fitPaper(const GreyPlane& page, const QPolygonF& area, const StageHooks& hooks);

// The constant white surface (level 255 everywhere).
PolynomialSurface whiteSurface();

// background = page / background per pixel (255 where page >= background),
// as GRopDivide of grayRasterOp gives it (looked up in a table of its
// results). Both 8-bit and of one size, else std::invalid_argument.
void divideByBackground(QImage& background, const QImage& page);

}  // namespace background
}  // namespace imageproc

#endif
