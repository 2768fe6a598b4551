/*
 * Checks a least-squares solver, polynomial fits to lines and planes of grey samples, and two
 * in-place grey raster operations. cvSolve supplies an independent answer through OpenCV, used
 * directly for the solver and, with the design matrix from surfaceSystem, for the surface
 * coefficients. Those coefficients refer to positions and levels scaled to 0..1, and the allowed
 * error grows with the largest reference value. The other fit tests use samples whose curve can be
 * worked out by hand, and errorText turns a thrown message into a string that can be compared.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <opencv2/core.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestKit.h"
#include "fitting/LeastSquaresFit.h"
#include "grey/GrayRasterOpLoops.h"
#include "imageproc/BinaryImage.h"
#include "imageproc/GreyPlane.h"
#include "imageproc/PolynomialLine.h"
#include "imageproc/PolynomialSurface.h"

using namespace imageproc;
using namespace testkit;

namespace {

// Catches std::invalid_argument only; an exception of another type leaves the helper and fails the
// test. The fallback text matches none of the expected messages, so a call that does not throw
// fails the comparison.
template <typename F>
std::string errorText(F f) {
  try {
    f();
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "no exception";
}

// Gives the size of a solution so that error limits can scale with it; an empty vector gives 0,
// which callers raise to at least 1.
double maxAbs(const std::vector<double>& v) {
  double m = 0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

// Reference least squares through OpenCV's QR.
std::vector<double> cvSolve(const std::vector<double>& a, const std::vector<double>& b, int cols) {
  const int rows = static_cast<int>(b.size());
  cv::Mat A(rows, cols, CV_64F), B(rows, 1, CV_64F), X;
  for (int r = 0; r < rows; ++r) {
    // The matrix arrives row by row in one flat array, so element (r, c) is at r * cols + c.
    for (int c = 0; c < cols; ++c) A.at<double>(r, c) = a[static_cast<size_t>(r) * cols + c];
    B.at<double>(r, 0) = b[static_cast<size_t>(r)];
  }
  EXPECT_TRUE(cv::solve(A, B, X, cv::DECOMP_QR));
  return std::vector<double>(X.begin<double>(), X.end<double>());
}

// Fills the plane row by row. The list needs w * h levels, because the iterator is advanced
// without looking for the end.
GreyPlane planeOf(int w, int h, std::initializer_list<int> levels) {
  GreyPlane p(QSize(w, h));
  auto it = levels.begin();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.scanLine(y)[x] = static_cast<uchar>(*it++);
  return p;
}

}  // namespace

TEST(LeastSquaresFit, MatchesQrOnRandomSystems) {
  Rng rng(11);
  std::uniform_real_distribution<double> u(-3, 3);
  // Each pair is columns, then rows, with at least as many rows as columns. The square shapes have
  // an exact solution; the taller ones leave a residual to minimise.
  const int shapes[][2] = {{1, 1}, {1, 9}, {3, 3}, {4, 17}, {10, 40}, {25, 300}};
  for (const auto& s : shapes) {
    const int cols = s[0], rows = s[1];
    std::vector<double> a(static_cast<size_t>(rows * cols)), b(static_cast<size_t>(rows));
    for (double& v : a) v = u(rng);
    for (double& v : b) v = u(rng);
    const std::vector<double> ref = cvSolve(a, b, cols);
    // Starts at 99 so that an entry the solver failed to write would stand out.
    std::vector<double> x(static_cast<size_t>(cols), 99.0);
    ASSERT_TRUE(leastSquaresFit(QSize(cols, rows), a.data(), x.data(), b.data()));
    const double scale = std::max(1.0, maxAbs(ref));
    for (int i = 0; i < cols; ++i) EXPECT_NEAR(x[i], ref[i], 1e-9 * scale) << cols << "x" << rows;
  }
}

TEST(LeastSquaresFit, RankDeficientReportsFailureWithoutNaN) {
  // Second column is twice the first; a zero matrix; a zero column.
  std::vector<double> a = {1, 2, 2, 4, 3, 6, 4, 8};
  // Not a multiple of the column (1, 2, 3, 4), so no exact solution exists either. The result
  // vector starts at 7 to show that failure overwrites it with zeros.
  std::vector<double> b = {1, 2, 3, 5};
  std::vector<double> x(2, 7.0);
  EXPECT_FALSE(leastSquaresFit(QSize(2, 4), a.data(), x.data(), b.data()));
  EXPECT_EQ(x, std::vector<double>({0.0, 0.0}));

  std::vector<double> z(6, 0.0), zb = {1, 2, 3};
  std::vector<double> zx(2, 7.0);
  EXPECT_FALSE(leastSquaresFit(QSize(2, 3), z.data(), zx.data(), zb.data()));
  EXPECT_EQ(zx, std::vector<double>({0.0, 0.0}));

  std::vector<double> c = {1, 0, 1, 0, 1, 0};
  std::vector<double> cb = {1, 1, 1};
  std::vector<double> cx(2, 7.0);
  EXPECT_FALSE(leastSquaresFit(QSize(2, 3), c.data(), cx.data(), cb.data()));
  // For the zero column only finite values are demanded, not particular ones.
  for (double v : cx) EXPECT_TRUE(std::isfinite(v));
}

TEST(LeastSquaresFit, DimensionsAndEmptyProblem) {
  double m[4] = {1, 2, 3, 4}, r[2] = {1, 2}, s[2] = {5, 6};
  EXPECT_EQ(errorText([&] { leastSquaresFit(QSize(-1, 2), m, s, r); }), "leastSquaresFit: invalid dimensions");
  EXPECT_EQ(errorText([&] { leastSquaresFit(QSize(1, -1), m, s, r); }), "leastSquaresFit: invalid dimensions");
  // Three unknowns with two equations are refused as a dimension error, not solved or reported as
  // a rank failure.
  EXPECT_EQ(errorText([&] { leastSquaresFit(QSize(3, 2), m, s, r); }), "leastSquaresFit: invalid dimensions");
  // Without unknowns the problem counts as solved and the result array is left alone, so s keeps 5
  // and 6. With no equations either, null pointers are accepted.
  EXPECT_TRUE(leastSquaresFit(QSize(0, 2), m, s, r));
  EXPECT_EQ(s[0], 5);
  EXPECT_EQ(s[1], 6);
  EXPECT_TRUE(leastSquaresFit(QSize(0, 0), nullptr, nullptr, nullptr));
}

TEST(PolynomialLine, DegreeLoweredAndInterpolates) {
  const uint8_t samples[] = {10, 90, 40};
  // Three samples determine at most a parabola, so the requested degree 4 drops to 2 and the curve
  // passes through every sample.
  PolynomialLine line(4, samples, 3, 1);
  EXPECT_EQ(line.degree(), 2);
  EXPECT_TRUE(line.isValid());
  uint8_t back[3];
  line.output(back, 3, 1);
  EXPECT_EQ(back[0], 10);
  EXPECT_EQ(back[1], 90);
  EXPECT_EQ(back[2], 40);
  // Parabola through (0,10), (0.5,90), (1,40) in t = x - 1.
  auto q = [](double t) { return 10 + 290 * t - 260 * t * t; };
  // Five values with a step of 2 land on the even bytes; the odd ones are never set, so the loop
  // must not read them. For i = 1, q(0.25) = 66.25 gives 66, and for i = 3, q(0.75) = 81.25 gives
  // 81.
  uint8_t five[10];
  line.output(five, 5, 2);  // every other byte
  for (int i = 0; i < 5; ++i) EXPECT_EQ(five[2 * i], std::floor(q(i / 4.0) + 0.5)) << i;
}

TEST(PolynomialLine, SingleSampleIsConstantAndStepsAreHonoured) {
  const uint8_t one = 77;
  PolynomialLine line(3, &one, 1, 1);
  EXPECT_EQ(line.degree(), 0);
  uint8_t out[4] = {0, 0, 0, 0};
  line.output(out, 4, 1);
  for (uint8_t v : out) EXPECT_EQ(v, 77);
  uint8_t single = 0;
  // A single output value has no interval to spread over, so this covers the case where a step of
  // 1 / (count - 1) would divide by zero.
  line.output(&single, 1, 1);
  EXPECT_EQ(single, 77);
  line.output(&single, 0, 1);  // writes nothing
  // A negative count writes nothing either, so even a null target is accepted.
  line.output(nullptr, -3, 1);

  // Column of a 2-D buffer: step = stride; a straight line is exact.
  uint8_t column[5 * 3];
  // Only every third byte is set, so a fit that ignored the step would read uninitialised
  // neighbours. Five samples rising by 30 and read back at nine points give steps of 15, from 20
  // to 140.
  for (int i = 0; i < 5; ++i) column[i * 3] = static_cast<uint8_t>(20 + 30 * i);
  PolynomialLine straight(1, column, 5, 3);
  uint8_t nine[9];
  straight.output(nine, 9, 1);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(nine[i], 20 + 15 * i);
}

TEST(PolynomialLine, ClampsToBounds) {
  // Parabolas that overshoot above 255 and below 0 between the samples.
  const uint8_t up[] = {0, 255, 255}, down[] = {255, 0, 0};
  uint8_t out[5];
  PolynomialLine(2, up, 3, 1).output(out, 5, 1);
  // The parabola is 765 t - 510 t * t, and the fourth of five points lies at t = 0.75.
  EXPECT_EQ(out[3], 255);  // 286.9 clamped
  PolynomialLine(2, down, 3, 1).output(out, 5, 1);
  EXPECT_EQ(out[3], 0);  // -31.9 clamped
  const uint8_t ramp[] = {0, 100, 200};
  // Explicit bounds replace the full 0..255 range: 0 is raised to 50, 200 is lowered to 150, and
  // 100 passes unchanged.
  PolynomialLine(1, ramp, 3, 1).output(out, 3, 1, packBounds(50, 150));
  EXPECT_EQ(out[0], 50);
  EXPECT_EQ(out[1], 100);
  EXPECT_EQ(out[2], 150);
}

TEST(PolynomialLine, Errors) {
  const uint8_t s[2] = {1, 2};
  EXPECT_EQ(errorText([&] { PolynomialLine(-1, s, 2, 1); }), "PolynomialLine: degree is invalid");
  EXPECT_EQ(errorText([&] { PolynomialLine(1, s, 0, 1); }), "PolynomialLine: no data points");
  // Both arguments are wrong here, which fixes the order of the checks: the degree comes before
  // the sample count.
  EXPECT_EQ(errorText([&] { PolynomialLine(-1, s, 0, 1); }), "PolynomialLine: degree is invalid");
}

// Design matrix of the surface built here, in the documented term order.
void surfaceSystem(const GreyPlane& img, const BinaryImage* mask, int hd, int vd, std::vector<double>& a,
                   std::vector<double>& b) {
  const int w = img.width(), h = img.height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Black mask pixels are the data points; without a mask every pixel is one.
      if (mask && !pixel(*mask, x, y)) continue;
      // Positions run from 0 to 1 across the image. A side of one pixel has no extent to divide
      // by, so its position is 0.
      const double xn = w > 1 ? double(x) / (w - 1) : 0, yn = h > 1 ? double(y) / (h - 1) : 0;
      // The vertical power is the outer loop, so the coefficient for y^k * x^l is at k * (hd + 1)
      // + l. Rows are appended, and callers therefore have to pass empty vectors.
      for (int k = 0; k <= vd; ++k)
        for (int l = 0; l <= hd; ++l) a.push_back(std::pow(yn, k) * std::pow(xn, l));
      b.push_back(img.scanLine(y)[x] / 255.0);
    }
}

TEST(PolynomialSurface, CoefficientsMatchQr) {
  Rng rng(5);
  const GreyPlane img = randomGreyPlane(23, 17, rng);
  const BinaryImage mask = randomBinaryImage(23, 17, 0.4, rng);
  for (bool masked : {false, true}) {
    for (auto deg : {std::pair<int, int>{3, 2}, {2, 4}, {0, 0}, {5, 3}}) {
      std::vector<double> a, b;
      surfaceSystem(img, masked ? &mask : nullptr, deg.first, deg.second, a, b);
      // Degrees 3 and 2 give 4 * 3 = 12 terms. The reference is solved with exactly this many
      // columns, so the comparison holds only while the surface keeps the requested degrees.
      const int terms = (deg.first + 1) * (deg.second + 1);
      const std::vector<double> ref = cvSolve(a, b, terms);
      const PolynomialSurface s = masked ? PolynomialSurface(deg.first, deg.second, img, mask)
                                         : PolynomialSurface(deg.first, deg.second, img);
      ASSERT_TRUE(s.isValid());
      ASSERT_EQ(s.coefficients().size(), ref.size());
      const double scale = std::max(1.0, maxAbs(ref));
      for (size_t i = 0; i < ref.size(); ++i)
        EXPECT_NEAR(s.coefficients()[i], ref[i], 1e-9 * scale) << masked << " " << deg.first << "," << deg.second;
    }
  }
}

TEST(PolynomialSurface, DegreesLoweredToThePointCount) {
  const GreyPlane four = planeOf(2, 2, {10, 20, 30, 40});
  // Degrees 3, 3 would need 16 terms for 4 points. They fall until 1, 1 leaves 4 terms, just
  // enough to pass through every corner.
  const PolynomialSurface s(3, 3, four);
  EXPECT_EQ(s.horizontalDegree(), 1);
  EXPECT_EQ(s.verticalDegree(), 1);
  // Bilinear through the four corners: renders them back.
  const QImage r = s.render(QSize(2, 2));
  EXPECT_EQ(r.constScanLine(0)[0], 10);
  EXPECT_EQ(r.constScanLine(0)[1], 20);
  EXPECT_EQ(r.constScanLine(1)[0], 30);
  EXPECT_EQ(r.constScanLine(1)[1], 40);

  // Three mask points, degrees 4, 1: the larger degree goes first, the
  // vertical one on ties: 4,1 -> 3,1 -> 2,1 -> 1,1 -> 1,0.
  BinaryImage mask(5, 1, WHITE);
  setPixel(mask, 0, 0, true);
  setPixel(mask, 2, 0, true);
  setPixel(mask, 4, 0, true);
  // The mask picks columns 0, 2 and 4 with levels 0, 100 and 200; the zeros between them take no
  // part in the fit. Degrees 1, 1 would still need 4 terms for 3 points, so the vertical degree
  // goes as well.
  const GreyPlane row = planeOf(5, 1, {0, 0, 100, 0, 200});
  const PolynomialSurface t(4, 1, row, mask);
  EXPECT_EQ(t.horizontalDegree(), 1);
  EXPECT_EQ(t.verticalDegree(), 0);
  EXPECT_TRUE(t.isValid());
}

TEST(PolynomialSurface, ConstantImageRendersItsLevelAtAnySize) {
  GreyPlane img(QSize(31, 9));
  img.fill(200);
  const PolynomialSurface s(5, 3, img);
  // The sizes include single rows, columns and pixels, where a position scaled by size - 1 has
  // nothing to divide by.
  for (QSize size : {QSize(1, 1), QSize(1, 7), QSize(7, 1), QSize(64, 33), QSize(200, 3)}) {
    const QImage r = s.render(size);
    ASSERT_EQ(r.size(), size);
    ASSERT_EQ(r.format(), QImage::Format_Indexed8);
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) ASSERT_EQ(r.constScanLine(y)[x], 200) << x << "," << y;
  }
  // An empty or negative size yields a null image rather than an error.
  EXPECT_TRUE(s.render(QSize(0, 5)).isNull());
  EXPECT_TRUE(s.render(QSize(5, -1)).isNull());
}

TEST(PolynomialSurface, NoDataPointsGivesConstantZero) {
  GreyPlane img(QSize(12, 5));
  img.fill(180);
  // An all-white mask selects no point. The surface then falls back to one constant term of 0 and
  // still counts as valid, unlike a fit that fails for lack of rank; a null image ends the same
  // way.
  const PolynomialSurface s(3, 3, img, BinaryImage(12, 5, WHITE));
  EXPECT_EQ(s.horizontalDegree(), 0);
  EXPECT_EQ(s.verticalDegree(), 0);
  EXPECT_EQ(s.coefficients(), std::vector<double>{0.0});
  EXPECT_TRUE(s.isValid());
  const QImage r = s.render(QSize(9, 4));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(r.constScanLine(y)[x], 0);
  const PolynomialSurface n(2, 2, QImage());
  EXPECT_EQ(n.coefficients(), std::vector<double>{0.0});
}

TEST(PolynomialSurface, CollinearPointsReportFailure) {
  // All points on one row cannot fix a vertical term.
  GreyPlane img(QSize(8, 6));
  img.fill(90);
  BinaryImage mask(8, 6, WHITE);
  // All points share y = 3, scaled to 0.6, so each vertical term is a multiple of the constant
  // one. Lowering the degrees to suit eight points does not remove that dependence, and the fit
  // has to report failure with zero coefficients.
  for (int x = 0; x < 8; ++x) setPixel(mask, x, 3, true);
  const PolynomialSurface s(2, 2, img, mask);
  EXPECT_FALSE(s.isValid());
  for (double c : s.coefficients()) EXPECT_EQ(c, 0.0);
}

TEST(PolynomialSurface, RenderMatchesDoubleEvaluationAndClamps) {
  Rng rng(9);
  const GreyPlane img = randomGreyPlane(20, 14, rng, 40, 220);
  const PolynomialSurface s(4, 3, img);
  const QSize size(57, 23);
  const QImage r = s.render(size);
  const auto& c = s.coefficients();
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) {
      const double xn = double(x) / (size.width() - 1), yn = double(y) / (size.height() - 1);
      double v = 0;
      for (int k = 0; k <= 3; ++k)
        for (int l = 0; l <= 4; ++l) v += c[static_cast<size_t>(k * 5 + l)] * std::pow(yn, k) * std::pow(xn, l);
      const double ref = std::clamp(std::floor(v * 255 + 0.5), 0.0, 255.0);
      // One level of difference is allowed, so the renderer need not round exactly like this
      // double evaluation.
      ASSERT_LE(std::fabs(r.constScanLine(y)[x] - ref), 1) << x << "," << y;
    }
  // Overshoot between the points in both directions.
  const PolynomialSurface up(2, 0, planeOf(3, 1, {0, 255, 255}));
  // Column 3 of 5 lies at 0.75, where the curve reaches 286.9 for the rising samples and -31.9 for
  // the falling ones.
  EXPECT_EQ(up.render(QSize(5, 1)).constScanLine(0)[3], 255);
  const PolynomialSurface down(2, 0, planeOf(3, 1, {255, 0, 0}));
  EXPECT_EQ(down.render(QSize(5, 1)).constScanLine(0)[3], 0);
}

TEST(PolynomialSurface, ErrorsAndDegenerateImages) {
  GreyPlane img(QSize(4, 4));
  img.fill(1);
  EXPECT_EQ(errorText([&] { PolynomialSurface(-1, 2, img); }), "PolynomialSurface: horizontal degree is invalid");
  // With both degrees negative, the horizontal one is reported, as it is checked first.
  EXPECT_EQ(errorText([&] { PolynomialSurface(-1, -1, img); }), "PolynomialSurface: horizontal degree is invalid");
  EXPECT_EQ(errorText([&] { PolynomialSurface(2, -1, img); }), "PolynomialSurface: vertical degree is invalid");
  EXPECT_EQ(errorText([&] { PolynomialSurface(1, 1, img, BinaryImage(4, 5)); }),
            "PolynomialSurface: image and mask have different sizes");
  for (QSize sz : degenerateSizes()) {
    if (sz.isEmpty()) continue;
    GreyPlane p(sz);
    p.fill(123);
    const PolynomialSurface s(3, 3, p);
    const PolynomialSurface m(3, 3, p, BinaryImage(sz, BLACK));
    for (const auto* surface : {&s, &m}) {
      for (double c : surface->coefficients()) EXPECT_TRUE(std::isfinite(c));
      const QImage r = surface->render(sz);
      // Very small images may leave a fit without a solution; then only finite coefficients are
      // required. A valid surface has to return the constant level, read at the bottom right
      // corner where both scaled positions are largest.
      if (surface->isValid()) {
        EXPECT_EQ(r.constScanLine(sz.height() - 1)[sz.width() - 1], 123) << sz.width();
      }
    }
  }
  // A colour image is fitted through its grey levels.
  QImage rgb(6, 3, QImage::Format_RGB32);
  rgb.fill(qRgb(100, 100, 100));
  EXPECT_EQ(PolynomialSurface(1, 1, rgb).render(QSize(2, 2)).constScanLine(1)[1], 100);
}

TEST(GrayRasterOpLoops, SubtractAndAbsoluteDifference) {
  Rng rng(3);
  GreyPlane a = randomGreyPlane(19, 7, rng), b = randomGreyPlane(19, 7, rng);
  // The operations write into their first operand, so a0 keeps the original levels and d1 and d2
  // are separate copies to be changed.
  const GreyPlane a0 = greyFromMat(toMat(a));
  GreyPlane d1 = greyFromMat(toMat(a)), d2 = greyFromMat(toMat(a));
  // Inner 17 x 5 block only; the frame must stay.
  grayRasterOp<GRopSubtract>(d1.scanLine(1) + 1, d1.stride(), 17, 5, b.scanLine(1) + 1, b.stride());
  grayRasterOp<GRopAbsDifference>(d2.scanLine(1) + 1, d2.stride(), 17, 5, b.scanLine(1) + 1, b.stride());
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 19; ++x) {
      const int p = a0.scanLine(y)[x], q = b.scanLine(y)[x];
      // Matches the 17 x 5 block that starts at column 1, row 1: columns 1 to 17 and rows 1 to 5.
      const bool inner = x >= 1 && x < 18 && y >= 1 && y < 6;
      // Subtraction wraps around instead of stopping at 0: 10 - 20 gives 246. The absolute
      // difference gives 10 for the same pair.
      EXPECT_EQ(d1.scanLine(y)[x], inner ? (p - q + 256) % 256 : p);
      EXPECT_EQ(d2.scanLine(y)[x], inner ? std::abs(p - q) : p);
    }
  // A zero or negative width or height has to return without touching memory, which the last call
  // shows with null pointers.
  grayRasterOp<GRopSubtract>(d1.bits(), d1.stride(), 0, 5, b.bits(), b.stride());
  grayRasterOp<GRopSubtract>(d1.bits(), d1.stride(), 5, -1, b.bits(), b.stride());
  grayRasterOp<GRopAbsDifference>(nullptr, 0, 0, 0, nullptr, 0);
}
