/*
 * Dilates, erodes, opens and closes binary images with a rectangular brick. A result pixel
 * combines the source pixels found at its position minus each brick offset, with OR for dilation
 * and AND for erosion. RunEngine evaluates a row or column of offsets in few raster operations,
 * and brickOp chains a horizontal and a vertical run when the brick extends both ways. Opening and
 * closing chain the two basic operations, the second with the flipped brick, through an
 * intermediate image cut down to what the second step can read.
 */
#include "imageproc/Morphology.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "imageproc/RasterOp.h"

namespace imageproc {

namespace {

// Combines shifted copies of placed images. Every image has a position in
// source coordinates; a shift s makes target position Q read Q - s.
class RunEngine {
 public:
  // The engine keeps a reference to op, so the operation has to outlive it.
  RunEngine(const AbstractRasterOp& op, BitColour neutral, const QRect& tempArea)
      : m_op(op), m_neutral(neutral), m_tempArea(tempArea) {}

  // target(q) op= src(Q - shift) over the part of region where that source
  // pixel exists; returns the rectangle written (target coordinates).
  QRect combine(const AbstractRasterOp& op, BinaryImage& target, const QPoint& tOrigin,
                const QRect& region, const BinaryImage& src, const QPoint& sOrigin,
                const QPoint& shift) const {
    // Target pixel q stands for position Q = q + tOrigin, and the source pixel it reads is Q -
    // shift - sOrigin.
    const QRect r = region.intersected(src.rect().translated(sOrigin + shift - tOrigin));
    if (r.isEmpty()) return r;
    op(target, r, src, r.topLeft() + tOrigin - shift - sOrigin);
    return r;
  }

  // Combines the n shifts s0, s0 + d, ... of src into region of target.
  // Doubling may be used only when target is a temporary covering the whole
  // temporary area.
  void run(BinaryImage& target, const QPoint& tOrigin, const QRect& region,
           const BinaryImage& src, const QPoint& sOrigin, const QPoint& s0, const QPoint& d,
           int n, bool doubling) {
    if (n < 8) {
      const QRect copied = combine(m_copy, target, tOrigin, region, src, sOrigin, s0);
      // Where the first shift has no source pixel, the buffer would keep its old content, which in
      // a pooled temporary is an earlier result. The neutral colour leaves the later operations
      // unaffected.
      target.fillBetween(region, copied, m_neutral);
      if (n == 1) return;
      int k = 1;
      if (doubling) {
        // With k shifts gathered, combining the target with itself moved by d * k gives 2k. For n
        // = 7 this reaches 4, and the loop below adds shifts 4, 5 and 6 one by one.
        for (; 2 * k <= n; k *= 2) combine(m_op, target, tOrigin, region, target, tOrigin, d * k);
      }
      for (int i = k; i < n; ++i) combine(m_op, target, tOrigin, region, src, sOrigin, s0 + d * i);
      return;
    }
    // Long runs are split into n / h groups of h shifts plus a remainder. For n = 23, h is 4: the
    // temporary gathers shifts 0 to 3, five steps of 4 cover 0 to 19, and the last three start at
    // 20.
    const int h = static_cast<int>(std::sqrt(static_cast<double>(n)));
    // The buffer stays out of the pool until this call ends, so nested runs cannot be handed the
    // same one.
    BinaryImage temp = takeTemp();
    const QPoint tempOrigin = m_tempArea.topLeft();
    run(temp, tempOrigin, temp.rect(), src, sOrigin, s0, d, h, true);
    run(target, tOrigin, region, temp, tempOrigin, QPoint(0, 0), d * h, n / h, doubling);
    const int r = n % h;
    const QPoint start = s0 + d * ((n / h) * h);
    if (r >= 8) {
      // The groups are already merged into the target, so the temporary is free again, and the
      // copy and fill that start a run overwrite it.
      run(temp, tempOrigin, temp.rect(), src, sOrigin, start, d, r, true);
      combine(m_op, target, tOrigin, region, temp, tempOrigin, QPoint(0, 0));
    } else {
      for (int i = 0; i < r; ++i) combine(m_op, target, tOrigin, region, src, sOrigin, start + d * i);
    }
    m_pool.push_back(std::move(temp));
  }

 private:
  BinaryImage takeTemp() {
    if (m_pool.empty()) return BinaryImage(m_tempArea.size());
    BinaryImage t = std::move(m_pool.back());
    m_pool.pop_back();
    return t;
  }

  const AbstractRasterOp& m_op;
  TemplateRasterOp<RopSrc> m_copy;
  BitColour m_neutral;
  QRect m_tempArea;
  std::vector<BinaryImage> m_pool;
};

BinaryImage brickOp(const char* name, bool dilate, const BinaryImage& src, const Brick& brick,
                    const QRect& area, BitColour outside) {
  const std::string prefix(name);
  if (src.isNull()) throw std::invalid_argument(prefix + ": src image is null");
  if (brick.isEmpty()) throw std::invalid_argument(prefix + ": brick is empty");
  if (area.isEmpty()) throw std::invalid_argument(prefix + ": dst_area is empty");

  BinaryImage dst(area.size());
  // One black sample decides an OR and one white sample decides an AND. The other colour is
  // neutral and leaves the result as it was.
  const BitColour spreading = dilate ? BLACK : WHITE;
  const BitColour neutral = dilate ? WHITE : BLACK;
  const int minX = brick.minX(), maxX = brick.maxX(), minY = brick.minY(), maxY = brick.maxY();

  // Beyond this footprint no brick offset reaches a source pixel, so the result is the outside
  // colour.
  const QRect footprint = src.rect().adjusted(minX, minY, maxX, maxY);
  if (!footprint.intersects(area)) {
    dst.fill(outside);
    return dst;
  }
  QRect region = dst.rect();
  // If the outside has the spreading colour, one offset that falls outside decides the pixel, so
  // only positions with every offset inside are computed. A source 10 wide with offsets -1 to 1
  // leaves columns 1 to 8. With the other outside colour, missing samples are neutral and combine
  // can skip them.
  if (outside == spreading) {
    // QRect::intersected normalises an inverted rectangle: test it first.
    const QRect inside = src.rect().translated(-area.topLeft()).adjusted(maxX, maxY, minX, minY);
    if (!inside.isEmpty()) region = inside.intersected(dst.rect());
    if (inside.isEmpty() || region.isEmpty()) {
      dst.fill(outside);
      return dst;
    }
  }
  const QRect rs = region.translated(area.topLeft());
  // Runs read back by up to maxX - minX and maxY - minY, so temporaries extend that far left of
  // and above the region.
  const QRect tempArea(QPoint(rs.left() + minX - maxX, rs.top() + minY - maxY), rs.bottomRight());

  TemplateRasterOp<RopOr<RopSrc, RopDst>> orOp;
  TemplateRasterOp<RopAnd<RopSrc, RopDst>> andOp;
  RunEngine engine(dilate ? static_cast<const AbstractRasterOp&>(orOp)
                          : static_cast<const AbstractRasterOp&>(andOp),
                   neutral, tempArea);
  const QPoint origin = area.topLeft();
  const QPoint s0(minX, minY);
  if (brick.height() == 1) {
    engine.run(dst, origin, region, src, QPoint(0, 0), s0, QPoint(1, 0), brick.width(), false);
  } else if (brick.width() == 1) {
    engine.run(dst, origin, region, src, QPoint(0, 0), s0, QPoint(0, 1), brick.height(), false);
  } else {
    // The brick is separable. The horizontal run already applies s0 for both axes, so the vertical
    // run starts from a zero shift.
    BinaryImage t(tempArea.size());
    engine.run(t, tempArea.topLeft(), t.rect(), src, QPoint(0, 0), s0, QPoint(1, 0),
               brick.width(), true);
    engine.run(dst, origin, region, t, tempArea.topLeft(), QPoint(0, 0), QPoint(0, 1),
               brick.height(), false);
  }
  // Pixels outside the region have not been written so far.
  if (outside == spreading) dst.fillOutside(region, outside);
  return dst;
}

BinaryImage openClose(const char* name, bool open, const BinaryImage& src, const QSize& size,
                      const QRect& area, BitColour outside) {
  const std::string prefix(name);
  if (src.isNull()) throw std::invalid_argument(prefix + ": src image is null");
  if (size.width() <= 0 || size.height() <= 0) {
    throw std::invalid_argument(prefix + ": brick is empty");
  }
  const Brick brick(size);
  const Brick flipped = brick.flipped();
  const int minX = brick.minX(), maxX = brick.maxX(), minY = brick.minY(), maxY = brick.maxY();
  if (area.isEmpty()) {
    // The first step reports the empty area.
    return open ? erodeBrick(src, brick, area, outside) : dilateBrick(src, brick, area, outside);
  }

  QRect bound;
  // True when the first step spreads the outside colour, as erosion does with white and dilation
  // with black. The intermediate image can then differ from that colour only inside the shrunken
  // rectangle, otherwise only inside the grown one.
  if (open == (outside == WHITE)) {
    bound = src.rect().adjusted(maxX, maxY, minX, minY);
    // The whole intermediate image would have the outside colour, and the second step keeps it so.
    if (bound.isEmpty()) return BinaryImage(area.size(), outside);
  } else {
    bound = src.rect().adjusted(minX, minY, maxX, maxY);
  }
  // The flipped brick reads at a position plus each original offset, hence the area grown by the
  // same bounds.
  const QRect inter = area.adjusted(minX, minY, maxX, maxY).intersected(bound);
  // Beyond the bound the intermediate image has the outside colour anyway.
  if (inter.isEmpty()) return BinaryImage(area.size(), outside);
  // The intermediate image starts at (0, 0), so the wanted area is moved into its coordinates.
  const QRect second = area.translated(-inter.topLeft());
  if (open) {
    const BinaryImage tmp = erodeBrick(src, brick, inter, outside);
    return dilateBrick(tmp, flipped, second, outside);
  }
  const BinaryImage tmp = dilateBrick(src, brick, inter, outside);
  return erodeBrick(tmp, flipped, second, outside);
}

}  // namespace

// dstArea is in source coordinates and may reach beyond the source; its top-left becomes pixel (0,
// 0) of the result.
BinaryImage dilateBrick(const BinaryImage& src, const Brick& brick, const QRect& dstArea,
                        BitColour outside) {
  return brickOp("dilateBrick", true, src, brick, dstArea, outside);
}

BinaryImage dilateBrick(const BinaryImage& src, const Brick& brick, BitColour outside) {
  return brickOp("dilateBrick", true, src, brick, src.rect(), outside);
}

BinaryImage erodeBrick(const BinaryImage& src, const Brick& brick, const QRect& dstArea,
                       BitColour outside) {
  return brickOp("erodeBrick", false, src, brick, dstArea, outside);
}

BinaryImage erodeBrick(const BinaryImage& src, const Brick& brick, BitColour outside) {
  return brickOp("erodeBrick", false, src, brick, src.rect(), outside);
}

BinaryImage openBrick(const BinaryImage& src, const QSize& brickSize, const QRect& dstArea,
                      BitColour outside) {
  return openClose("openBrick", true, src, brickSize, dstArea, outside);
}

BinaryImage openBrick(const BinaryImage& src, const QSize& brickSize, BitColour outside) {
  return openClose("openBrick", true, src, brickSize, src.rect(), outside);
}

BinaryImage closeBrick(const BinaryImage& src, const QSize& brickSize, const QRect& dstArea,
                       BitColour outside) {
  return openClose("closeBrick", false, src, brickSize, dstArea, outside);
}

BinaryImage closeBrick(const BinaryImage& src, const QSize& brickSize, BitColour outside) {
  return openClose("closeBrick", false, src, brickSize, src.rect(), outside);
}

}  // namespace imageproc
