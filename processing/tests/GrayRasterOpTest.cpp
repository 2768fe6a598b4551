/*
 * Checks the in-place division of one grey image by another, pixel by pixel. The first operand is
 * both the divisor and the destination, so its earlier values are kept for the comparison. Null
 * images, differing sizes and a format that is not 8-bit grey must raise std::invalid_argument.
 */
#include <gtest/gtest.h>

#include "TestKit.h"
#include "imageproc/GrayRasterOp.h"
#include "imageproc/GreyPlane.h"

using namespace imageproc;
using namespace testkit;

TEST(GrayRasterOp, DivisionAgainstReference) {
  Rng rng(8);
  GreyPlane dst = randomGreyPlane(37, 5, rng);
  const GreyPlane src = randomGreyPlane(37, 5, rng);
  const GreyPlane before = greyFromMat(toMat(dst));
  grayRasterOp<GRopDivide>(dst.image(), src);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 37; ++x) {
      const int s = src.scanLine(y)[x], d = before.scanLine(y)[x];
      // The s >= d case also covers d = 0, so the division below has a nonzero divisor. Otherwise
      // the quotient is scaled to 255 and rounded: 100 over 200 gives (25500 + 100) / 200 = 128.
      const int expected = s >= d ? 255 : static_cast<int>(std::lround(std::floor((s * 255 + d / 2) / double(d))));
      EXPECT_EQ(dst.scanLine(y)[x], expected) << s << "/" << d;
    }
  EXPECT_EQ(GRopDivide::transform(100, 200), 128);
  EXPECT_EQ(GRopDivide::transform(0, 1), 0);
  EXPECT_EQ(GRopDivide::transform(0, 0), 255);
  EXPECT_EQ(GRopDivide::transform(200, 200), 255);
  EXPECT_EQ(GRopDivide::transform(254, 255), 254);
}

TEST(GrayRasterOp, Errors) {
  QImage n;
  GreyPlane a(QSize(3, 3)), b(QSize(3, 4));
  auto text = [](auto f) {
    try {
      f();
    } catch (const std::invalid_argument& e) {
      return std::string(e.what());
    }
    return std::string("no exception");
  };
  EXPECT_EQ(text([&] { grayRasterOp<GRopDivide>(n, a); }), "grayRasterOp: can't operate on null images");
  EXPECT_EQ(text([&] { grayRasterOp<GRopDivide>(a.image(), n); }), "grayRasterOp: can't operate on null images");
  EXPECT_EQ(text([&] { grayRasterOp<GRopDivide>(a.image(), b); }), "grayRasterOp: images sizes are not the same");
  // The size matches, so the format alone must cause the exception.
  QImage mono(3, 3, QImage::Format_Mono);
  EXPECT_THROW(grayRasterOp<GRopDivide>(mono, a), std::invalid_argument);
}

TEST(GrayRasterOp, DegenerateInputs) {
  for (QSize s : degenerateSizes()) {
    if (s.isEmpty()) continue;
    for (uchar v : {0, 255}) {
      GreyPlane d(s), src(s);
      d.fill(v);
      src.fill(static_cast<uchar>(255 - v));
      grayRasterOp<GRopDivide>(d.image(), src);
      // A divisor of 0 gives 255 even where the source is 255; source 0 over 255 gives 0.
      EXPECT_EQ(d.scanLine(0)[0], v == 0 ? 255 : 0);
    }
  }
}
