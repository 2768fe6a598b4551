/*
 * Locates the content area of a page by finding its dark shadow regions and searching for a box in
 * the map of what remains of them. locateContent renders the page to grey, binarizes it, takes
 * large solid black areas as seeds and grows them into full shadows. dropShadowAreas then removes
 * inner regions whose hole pattern matches the tests of detectMisclassifiedShadows, and
 * keepPrintedBlocks removes isolated blocks surrounded by clear paper. Whatever is removed from
 * the shadow map no longer counts as shadow in the final search. Shadows connected to the image
 * edge survive both filters.
 */
#include "imageproc/ContentBoxFinder.h"

#include <QPainter>
#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <vector>

#include "imageproc/Binarize.h"
#include "imageproc/Brick.h"
#include "imageproc/ComponentEraser.h"
#include "imageproc/Connectivity.h"
#include "imageproc/GreyPlane.h"
#include "imageproc/Morphology.h"
#include "imageproc/PolygonRasterizer.h"
#include "imageproc/RasterOp.h"
#include "imageproc/SeedFill.h"
#include "imageproc/SlicedHistogram.h"
#include "imageproc/SquaredDistanceMap.h"
#include "imageproc/Transform.h"
#include "imageproc/WhitespaceSearch.h"

namespace imageproc {
namespace select_content {

namespace {

void keep(DebugSink* dbg, const BinaryImage& image, const char* label) {
  if (dbg) dbg->keep(image, QString::fromLatin1(label));
}

// The callback's result is not used, so it can end the work only by throwing.
void poll(const StopCheck& checkStop) {
  if (checkStop) checkStop();
}

BinaryImage crop(const BinaryImage& image, const QRect& area) {
  BinaryImage out(area.size());
  rasterOp<RopSrc>(out, out.rect(), image, area.topLeft());
  return out;
}

// Row ranges of the hole profile split at valleys; in the order they became
// final.
std::vector<std::pair<int, int>> splitAtValleys(const std::vector<int>& h) {
  std::vector<std::pair<int, int>> finals;
  std::vector<std::pair<int, int>> stack;
  if (!h.empty()) stack.emplace_back(0, static_cast<int>(h.size()) - 1);
  std::vector<int> before, after;
  while (!stack.empty()) {
    // Copied, not referenced, because pop_back destroys the element.
    const auto [o, m] = stack.back();
    stack.pop_back();
    // Shorter ranges are dropped altogether; the caller's starting window needs six rows.
    if (m - o + 1 < 6) continue;
    const int n = m - o + 1;
    before.assign(static_cast<size_t>(n), 0);
    after.assign(static_cast<size_t>(n), 0);
    // before[i] and after[i] are the highest values strictly above and strictly below row i, so
    // the row is never its own peak.
    for (int i = 1; i < n; ++i) before[i] = std::max(before[i - 1], h[static_cast<size_t>(o + i - 1)]);
    for (int i = n - 2; i >= 0; --i) after[i] = std::max(after[i + 1], h[static_cast<size_t>(o + i + 1)]);
    int winner = -1;
    int winnerScore = -1;
    for (int i = 1; i < n - 1; ++i) {
      const int v = h[static_cast<size_t>(o + i)];
      const int L = before[i], R = after[i];
      const int a = L - v, b = R - v;
      // The valley must be at most 1/3.5 of the mean of the two peaks: between peaks of 10 and 10
      // a value of 2 passes (7 <= 10), while 3 fails (10.5 > 10).
      if (!(v * 3.5 <= (L + R) * 0.5) || a <= 0 || b <= 0) continue;
      // Rejects lopsided valleys, where the drop on one side is less than a twentieth of the drop
      // on the other.
      if (20 * std::min(a, b) < std::max(a, b)) continue;
      if (a + b > winnerScore) {
        winnerScore = a + b;
        winner = o + i;
      }
    }
    if (winner >= 0) {
      // The valley row belongs to neither part. The lower part is pushed last and so handled
      // first, which means that ranges further down become final earlier.
      stack.emplace_back(o, winner - 1);
      stack.emplace_back(winner + 1, m);
    } else {
      finals.emplace_back(o, m);
    }
  }
  return finals;
}

// Connected components of image, counted up to limit.
int countComponents(const BinaryImage& image, int limit) {
  ComponentEraser eraser(image, FourConnected);
  int count = 0;
  while (count < limit && !eraser.nextComponent().isNull()) ++count;
  return count;
}

// Dark pixels of the page around a block printed on it must lie further off.
constexpr int kPaperAround = 8;

}  // namespace

// Removes from shadows the components that do not reach the image edge and have no other dark page
// pixels close by. The shadows must be a subset of the page's black pixels, since the XOR steps
// below work as subtraction only then.
void keepPrintedBlocks(BinaryImage& shadows, const BinaryImage& page) {
  if (shadows.isNull() || page.isNull() || shadows.size() != page.size()) return;
  BinaryImage frame(shadows.size(), WHITE);
  frame.fillOutside(shadows.rect().adjusted(1, 1, -1, -1), BLACK);
  BinaryImage islands = shadows;
  // The fill from the one-pixel frame yields the shadows connected to the edge; the XOR leaves the
  // others.
  rasterOp<RopXor<RopSrc, RopDst>>(islands, seedFill(frame, shadows, EightConnected));
  if (islands.blackPixelCount() == 0) return;

  ComponentEraserExt components(islands, EightConnected);
  for (ComponentRecord rec = components.nextComponent(); !rec.isNull(); rec = components.nextComponent()) {
    const BinaryImage mask = components.componentMask();
    const QRect around = rec.bounds.adjusted(-kPaperAround, -kPaperAround, kPaperAround, kPaperAround)
                             .intersected(shadows.rect());
    // The working image is clipped to the page, so near an edge the block is not centred in it;
    // the offset below accounts for that.
    BinaryImage block(around.size(), WHITE);
    rasterOp<RopSrc>(block, QRect(rec.bounds.topLeft() - around.topLeft(), rec.bounds.size()), mask, QPoint(0, 0));
    // The page's dark pixels near the block, the block itself left out.
    BinaryImage near = dilateBrick(block, Brick(QSize(2 * kPaperAround + 1, 2 * kPaperAround + 1)), WHITE);
    rasterOp<RopAnd<RopSrc, RopDst>>(near, near.rect(), page, around.topLeft());
    rasterOp<RopXor<RopSrc, RopDst>>(near, block);
    // One dark pixel nearby is enough to keep the block as shadow.
    if (near.blackPixelCount() == 0) rasterOp<RopXor<RopSrc, RopDst>>(shadows, rec.bounds, mask, QPoint(0, 0));
  }
}

// Returns the parts of the filled shadows that look like rows of print: bands with a balanced
// share of holes, crossed by enough separate ridge pieces. Each component is judged by its row
// profiles, h for hole pixels and p for all its pixels.
BinaryImage detectMisclassifiedShadows(const BinaryImage& nonShadows, const BinaryImage& filledShadows,
                                       DebugSink* dbg) {
  if (nonShadows.isNull() || filledShadows.isNull() || nonShadows.size() != filledShadows.size()) {
    throw std::invalid_argument("detectMisclassifiedShadows: images are null or of different sizes");
  }
  BinaryImage ridge;
  {
    SquaredDistanceMap map(nonShadows, SquaredDistanceMap::ToBlack, SquaredDistanceMap::NoBorders);
    // Non-shadow pixels are the sources, so the distances grow towards the middle of a shadow and
    // the maxima trace the centres of its strokes.
    ridge = map.regionalMaxima();
  }

  if (dbg) {
    QImage canvas = filledShadows.asQImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    BinaryImage ridgeInside = ridge;
    rasterOp<RopAnd<RopSrc, RopDst>>(ridgeInside, filledShadows);
    {
      QPainter p(&canvas);
      p.drawImage(0, 0, filledShadows.inverted().asMaskImage(QColor(0, 0, 255)));
      p.drawImage(0, 0, ridgeInside.asMaskImage(QColor(255, 255, 0)));
    }
    dbg->keep(canvas, QStringLiteral("ueps"));
  }

  BinaryImage result(filledShadows.size(), WHITE);
  ComponentEraserExt components(filledShadows, FourConnected);
  for (ComponentRecord rec = components.nextComponent(); !rec.isNull(); rec = components.nextComponent()) {
    const QRect box = rec.bounds;
    const BinaryImage component = components.componentMask();
    BinaryImage holes = crop(nonShadows, box);
    rasterOp<RopAnd<RopSrc, RopDst>>(holes, component);
    const std::vector<int> h = SlicedHistogram(holes, SlicedHistogram::Rows).values();
    const std::vector<int> p = SlicedHistogram(component, SlicedHistogram::Rows).values();
    holes = BinaryImage();

    for (const auto& [o, m] : splitAtValleys(h)) {
      int64_t s0 = 0, s1 = 0;
      for (int i = o; i <= m; ++i) {
        s0 += h[static_cast<size_t>(i)];
        s1 += static_cast<int64_t>(i) * h[static_cast<size_t>(i)];
      }
      // A range without hole pixels has no centre of mass, and the division below needs s0 above
      // 0.
      if (s0 == 0) continue;
      // Mean row weighted by hole pixels, rounded to nearest: counts 5, 10, 35 in rows 4, 5, 6
      // give (280 + 25) / 50 = 6.
      const int k = static_cast<int>((s1 + s0 / 2) / s0);
      // Starts with six rows around the centre, which must fit inside the range.
      int low = k - 3, high = k + 2;
      if (low < o || high > m) continue;

      int64_t H = 0, P = 0;
      int pmax = 0;
      for (int i = low; i <= high; ++i) {
        H += h[static_cast<size_t>(i)];
        P += p[static_cast<size_t>(i)];
        pmax = std::max(pmax, p[static_cast<size_t>(i)]);
      }
      // Holes must make up roughly 22 to 65 percent of the filled shape: solid shadows fall below
      // this, loose outlines above it.
      if (0.22 * P > H || H > 0.65 * P) continue;

      // Widens the window around k as long as the share of holes does not fall below the lower
      // bound. The upper bound is tested only after the growth ends.
      while ((low > o || high < m) && std::abs(2 * k - low - high) <= 1) {
        const int newLow = low > o ? low - 1 : low;
        const int newHigh = high < m ? high + 1 : high;
        H += h[static_cast<size_t>(newLow)] + h[static_cast<size_t>(newHigh)];
        P += p[static_cast<size_t>(newLow)] + p[static_cast<size_t>(newHigh)];
        if (0.22 * P > H) break;
        low = newLow;
        high = newHigh;
        pmax = std::max({pmax, p[static_cast<size_t>(low)], p[static_cast<size_t>(high)]});
      }
      const int windowHeight = high - low + 1;
      // The widest row of the shape must also measure at least 0.6 of the window's height, which
      // rules out narrow upright shapes.
      if (H > 0.65 * P || 0.6 * windowHeight > pmax) continue;

      const QRect band(box.left(), box.top() + low, box.width(), windowHeight);
      // The number of ridge pieces required grows with the band's proportions: 200 wide and 20
      // high needs 4. A band less than 2.5 times as wide as high gets 0 and is marked without
      // counting.
      const int limit = static_cast<int>(band.width() * 0.4 / windowHeight);
      bool mark = limit == 0;
      if (!mark) {
        BinaryImage pieces = crop(filledShadows, band);
        rasterOp<RopAnd<RopSrc, RopDst>>(pieces, pieces.rect(), ridge, band.topLeft());
        mark = countComponents(pieces, limit) >= limit;
      }
      // Copies only this component's rows within the band, not those of its neighbours in the same
      // rectangle.
      if (mark) rasterOp<RopOr<RopSrc, RopDst>>(result, band, component, QPoint(0, low));
    }
  }
  return result;
}

// Takes the shadows connected to the edge out first, tests the rest, and puts the former back at
// the end, so they can never be dropped.
void dropShadowAreas(BinaryImage& shadows, DebugSink* dbg) {
  if (shadows.isNull()) return;
  BinaryImage frame(shadows.size(), WHITE);
  frame.fillOutside(shadows.rect().adjusted(1, 1, -1, -1), BLACK);

  const BinaryImage borderShadows = seedFill(frame, shadows, EightConnected);
  rasterOp<RopXor<RopSrc, RopDst>>(shadows, borderShadows);
  keep(dbg, shadows, "non_border_shadows");

  if (shadows.blackPixelCount() > 0) {
    BinaryImage nonShadows = shadows.inverted();
    // Fills the background from the edge; holes enclosed by shadows are not reached, so inverting
    // the result gives the shadows with their holes closed. The edge shadows are already removed
    // and count as background here.
    BinaryImage filled = seedFill(frame, nonShadows, EightConnected);
    frame = BinaryImage();
    filled.invertInPlace();
    rasterOp<RopOr<RopSrc, RopDst>>(filled, shadows);
    keep(dbg, filled, "shadows_no_holes");

    BinaryImage misclassified = detectMisclassifiedShadows(nonShadows, filled, dbg);
    nonShadows = BinaryImage();
    filled = BinaryImage();
    // The marked bands also cover holes and only part of a shape. Filling within shadows discards
    // the holes and extends each mark to the whole connected shadow, which the XOR then removes.
    misclassified = seedFill(misclassified, shadows, EightConnected);
    keep(dbg, misclassified, "misclassified_shadows");
    rasterOp<RopXor<RopSrc, RopDst>>(shadows, misclassified);
  }
  rasterOp<RopOr<RopSrc, RopDst>>(shadows, borderShadows);
}

QRectF locateContent(const ContentSource& source, DebugSink* dbg, const StopCheck& checkStop) {
  if (source.nullResolution) {
    // Logged, never a dialog: this may run on a worker thread.
    qWarning("%s", "xform_150dpi.origDpi isNull ");
  }
  const QRect target = source.pageRect.toRect();
  if (target.isEmpty() || source.image.isNull()) return QRectF();
  poll(checkStop);

  const int darkest = darkestLevel(source.image);
  // Areas of the page beyond the source image get the darkest level found in it, so that they
  // resemble shadow, not paper.
  const GreyPlane gray = transformToGray(source.image, source.toPage, target,
                                         OutsideFill(OutsideFill::UseColour, qRgba(darkest, darkest, darkest, 255)),
                                         QSizeF(0.9, 0.9));
  if (dbg) dbg->keep(gray.image(), QStringLiteral("gray150"));

  BinaryImage bw = binarizeWolf(gray, QSize(51, 51), 50, 254);
  keep(dbg, bw, "bw150");
  if (!source.outline.isEmpty()) {
    // Pixel (0, 0) of bw is the top left corner of target, so the outline is shifted to match.
    // Blackening everything outside it lets those areas join the edge shadows.
    PolygonRasterizer::fillOutside(bw, BLACK, source.outline.translated(-target.topLeft()), Qt::WindingFill);
  }
  keep(dbg, bw, "page_mask_applied");

  // An opening keeps only black areas that the brick fits into: here 200 wide and 14 high, below
  // 14 wide and 300 high. Ordinary strokes are too small for either and leave no seed.
  BinaryImage seed = openBrick(bw, QSize(200, 14), BLACK);
  keep(dbg, seed, "hor_shadows_seed");
  poll(checkStop);
  {
    const BinaryImage vertical = openBrick(bw, QSize(14, 300), BLACK);
    keep(dbg, vertical, "ver_shadows_seed");
    poll(checkStop);
    rasterOp<RopOr<RopSrc, RopDst>>(seed, vertical);
  }
  keep(dbg, seed, "shadows_seed");
  poll(checkStop);

  BinaryImage shadows;
  {
    // Growing by one pixel on each side bridges gaps of up to two pixels, so the fill can follow a
    // shadow broken up by binarization.
    const BinaryImage dilated = dilateBrick(bw, Brick(QSize(3, 3)), WHITE);
    keep(dbg, dilated, "dilated");
    poll(checkStop);
    shadows = seedFill(seed, dilated, EightConnected);
  }
  seed = BinaryImage();
  keep(dbg, shadows, "shadows_dilated");
  poll(checkStop);
  // Takes off the rim added by the dilation, and makes shadows a subset of bw, as
  // keepPrintedBlocks requires.
  rasterOp<RopAnd<RopSrc, RopDst>>(shadows, bw);
  keep(dbg, shadows, "shadows");
  poll(checkStop);

  // bw has to stay alive until both filters are done, because the second one looks for dark pixels
  // around the remaining blocks.
  dropShadowAreas(shadows, dbg);
  keepPrintedBlocks(shadows, bw);
  bw = BinaryImage();
  keep(dbg, shadows, "filtered_shadows");

  WhitespaceSearch search(shadows, 1, 1);
  const QRect box = search.next(0, 1000);
  // With no box found the result is a null rectangle, as for an empty page or a null image.
  if (box.isNull()) return QRectF();
  return QRectF(box);
}

}  // namespace select_content
}  // namespace imageproc
