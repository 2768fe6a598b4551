/*
 * Finds the places where a small character pattern fits a binary image and can rewrite the pixels
 * there. The pattern becomes a list of offsets that must be black and a list that must be white,
 * and matchOffsets ANDs one shifted copy of the image per offset. The result is black at the
 * origin of each fit. Replacement stamps that match image back into the picture, once per offset
 * to be changed.
 */
#include "imageproc/HitMiss.h"

#include <stdexcept>
#include <vector>

#include "imageproc/RasterOp.h"

namespace imageproc {

namespace {

// Positions x of the image for which x + p is inside it too.
QRect shiftedArea(const QRect& rect, const QPoint& p) {
  // For p = (2, 0) on an image 10 wide this gives columns 0 to 7, since from 8 and 9 the probe
  // leaves the image.
  return rect.intersected(rect.translated(-p));
}

BinaryImage matchOffsets(const BinaryImage& src, BitColour outside,
                         const std::vector<QPoint>& blacks, const std::vector<QPoint>& whites) {
  if (src.isNull()) return BinaryImage();
  BinaryImage dst(src.size());
  const QRect all = src.rect();
  const BitColour other = outside == BLACK ? WHITE : BLACK;
  bool first = true;
  for (const QPoint& p : blacks) {
    const QRect area = shiftedArea(all, p);
    if (first) {
      rasterOp<RopSrc>(dst, area, src, area.topLeft() + p);
      // Black in dst means "still matching". A black offset that probes beyond the edge matches
      // exactly when the outside is black, so the outside colour is itself the answer.
      dst.fillOutside(area, outside);
      first = false;
    } else {
      rasterOp<RopAnd<RopSrc, RopDst>>(dst, area, src, area.topLeft() + p);
      // With a black outside the probe succeeds and the AND would change nothing, so only a white
      // outside needs a fill.
      if (outside == WHITE) dst.fillOutside(area, WHITE);
    }
  }
  for (const QPoint& p : whites) {
    const QRect area = shiftedArea(all, p);
    if (first) {
      rasterOp<RopNot<RopSrc>>(dst, area, src, area.topLeft() + p);
      // White offsets match on white, so the outside colour is inverted just as the source is.
      dst.fillOutside(area, other);
      first = false;
    } else {
      rasterOp<RopAnd<RopDst, RopNot<RopSrc>>>(dst, area, src, area.topLeft() + p);
      if (outside == BLACK) dst.fillOutside(area, WHITE);
    }
  }
  // A pattern that requires no colour, such as one of only '?', matches nowhere.
  if (first) dst.fill(WHITE);
  return dst;
}

}  // namespace

BinaryImage hitMissMatch(const BinaryImage& src, BitColour outside, const char* pattern,
                         int patternWidth, int patternHeight, const QPoint& patternOrigin) {
  std::vector<QPoint> blacks, whites;
  for (int y = 0; y < patternHeight; ++y) {
    for (int x = 0; x < patternWidth; ++x) {
      const QPoint off(x - patternOrigin.x(), y - patternOrigin.y());
      switch (pattern[y * patternWidth + x]) {
        case 'X': blacks.push_back(off); break;
        case ' ': whites.push_back(off); break;
        case '?': break;
        default: throw std::invalid_argument("hitMissMatch: invalid character in pattern");
      }
    }
  }
  return matchOffsets(src, outside, blacks, whites);
}

void hitMissReplace(BinaryImage& image, BitColour outside, const char* pattern,
                    int patternWidth, int patternHeight) {
  const int cells = patternWidth > 0 && patternHeight > 0 ? patternWidth * patternHeight : 0;
  int originIndex = -1;
  for (int i = 0; i < cells; ++i) {
    if (pattern[i] == '-' || pattern[i] == '+') {
      originIndex = i;
      break;
    }
  }
  // This return comes before the characters are checked, so a pattern without '+' or '-' is not
  // validated.
  if (originIndex < 0) return;
  // The first marked cell in row order is the origin: index 5 in a pattern 3 wide gives (2, 1).
  const QPoint origin(originIndex % patternWidth, originIndex / patternWidth);

  std::vector<QPoint> blacks, whites, pluses, minuses;
  for (int y = 0; y < patternHeight; ++y) {
    for (int x = 0; x < patternWidth; ++x) {
      const QPoint off = QPoint(x, y) - origin;
      switch (pattern[y * patternWidth + x]) {
        case '+': pluses.push_back(off); whites.push_back(off); break;
        case ' ': whites.push_back(off); break;
        case '-': minuses.push_back(off); blacks.push_back(off); break;
        case 'X': blacks.push_back(off); break;
        case '?': break;
        default: throw std::invalid_argument("hitMissReplace: invalid character in pattern");
      }
    }
  }
  if (image.isNull()) return;

  // All matches are found before the image is edited, so one replacement cannot create or destroy
  // another match.
  const BinaryImage matches = matchOffsets(image, outside, blacks, whites);
  const QRect all = image.rect();
  for (const QPoint& p : pluses) {
    const QRect dr = all.intersected(all.translated(p));
    rasterOp<RopOr<RopSrc, RopDst>>(image, dr, matches, dr.topLeft() - p);
  }
  // Runs after the pluses, so where overlapping matches disagree about a pixel it ends up white.
  for (const QPoint& q : minuses) {
    const QRect dr = all.intersected(all.translated(q));
    rasterOp<RopAnd<RopDst, RopNot<RopSrc>>>(image, dr, matches, dr.topLeft() - q);
  }
}

BinaryImage hitMissReplace(const BinaryImage& src, BitColour outside, const char* pattern,
                           int patternWidth, int patternHeight) {
  BinaryImage dst(src);
  hitMissReplace(dst, outside, pattern, patternWidth, patternHeight);
  return dst;
}

}  // namespace imageproc
