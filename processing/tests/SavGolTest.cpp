/*
 * Checks Savitzky-Golay smoothing, which replaces a pixel by the value of a polynomial fitted to
 * its window by least squares. The kernel's weights are compared with a double precision solution
 * from OpenCV's SVD, and a slow filter built on those reference weights checks the fast one to
 * within one grey level. Further tests rely on properties of the fit: polynomials within the
 * degree come back, degree zero is a mean, and constants stay constant. Pictures smaller than the
 * window and the exact error texts are covered as well.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <opencv2/core.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestKit.h"
#include "fitting/SavGolKernel.h"
#include "imageproc/GreyPlane.h"
#include "imageproc/SavGolFilter.h"

using namespace imageproc;
using namespace testkit;

namespace {

// Returns the message of a std::invalid_argument, or the marker "no exception", so that accepted
// arguments can be tested with the same comparison. Other exception types pass through and fail
// the test.
template <typename F>
std::string errorText(F f) {
  try {
    f();
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "no exception";
}

// Window size in pixels, followed by the polynomial degrees along x and y. A fit has (hd + 1) *
// (vd + 1) coefficients, which must not exceed w * h.
struct Window {
  int w, h, hd, vd;
};

// Column of the least-squares hat matrix for the key point, by SVD on a
// design matrix in centred, scaled coordinates (same column space).
std::vector<double> hatColumn(const Window& win, int kx, int ky) {
  // One row per window pixel and one column per monomial: a 5 x 5 window with degrees 3, 3 gives a
  // 25 x 16 matrix.
  const int n = win.w * win.h, t = (win.hd + 1) * (win.vd + 1);
  cv::Mat A(n, t, CV_64F), e = cv::Mat::zeros(n, 1, CV_64F), c;
  for (int y = 0; y < win.h; ++y)
    for (int x = 0; x < win.w; ++x) {
      // For w = 5, u runs from -0.4 to 0.4, which keeps the powers small and the system well
      // conditioned. A window one pixel wide gives u = 0, and its only column uses pow(0, 0) = 1.
      const double u = (x - (win.w - 1) / 2.0) / win.w, v = (y - (win.h - 1) / 2.0) / win.h;
      int m = 0;
      for (int k = 0; k <= win.vd; ++k)
        for (int l = 0; l <= win.hd; ++l) A.at<double>(y * win.w + x, m++) = std::pow(v, k) * std::pow(u, l);
    }
  // Fitting a picture that is 1 at the key point and 0 elsewhere gives that point's column of the
  // hat matrix. The matrix is symmetric, so this column is also the row of weights that yields the
  // fitted value at the key point.
  e.at<double>(ky * win.w + kx, 0) = 1.0;
  // EXPECT is needed here, since the ASSERT macros return without a value and can't be used in a
  // function that returns one.
  EXPECT_TRUE(cv::solve(A, e, c, cv::DECOMP_SVD));
  cv::Mat col = A * c;
  return std::vector<double>(col.begin<double>(), col.end<double>());
}

// Includes even sizes, single rows and columns, and degree 0. The 1 x 4 window with vertical
// degree 3 has as many coefficients as points, so its fit is exact and the weights are 1 at the
// key point and 0 elsewhere.
const Window kWindows[] = {{5, 5, 3, 3}, {7, 7, 4, 4}, {11, 11, 4, 4}, {11, 11, 2, 2},
                           {3, 7, 1, 2}, {5, 1, 2, 0}, {1, 4, 0, 3},   {4, 3, 0, 0}};

// The filter computed here in double with reference weights: border pixels
// rounded with the window pushed inside, interior pixels truncated.
GreyPlane referenceFilter(const GreyPlane& src, const Window& win) {
  // The picture must be at least as large as the window; otherwise the upper limit passed to
  // std::clamp below would be less than 0, which is undefined.
  const int W = src.width(), H = src.height();
  const int cx = win.w / 2, cy = win.h / 2;
  GreyPlane out(src.size());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // The window is moved to stay inside the picture and the key point moves the other way. With
      // W = 6 and a window 5 wide, x = 0 uses window start 0 and key 0, x = 3 uses start 1 and key
      // 2, and x = 5 uses start 1 and key 4.
      const int wx = std::clamp(x - cx, 0, W - win.w), wy = std::clamp(y - cy, 0, H - win.h);
      const std::vector<double> w = hatColumn(win, x - wx, y - wy);
      double s = 0;
      for (int j = 0; j < win.h; ++j)
        for (int i = 0; i < win.w; ++i) s += w[static_cast<size_t>(j * win.w + i)] * src.scanLine(wy + j)[wx + i];
      // Interior means that the window wasn't moved in either direction. A sum of 99.7 becomes 99
      // there but 100 at the border. Clamping comes before the cast because converting an
      // out-of-range double to uchar is undefined.
      const bool interior = wx == x - cx && wy == y - cy;
      out.scanLine(y)[x] = static_cast<uchar>(std::clamp(interior ? std::floor(s) : std::floor(s + 0.5), 0.0, 255.0));
    }
  return out;
}

}  // namespace

TEST(SavGolKernel, WeightsAreTheHatMatrixColumn) {
  for (const Window& win : kWindows) {
    SavGolKernel k(QSize(win.w, win.h), QPoint(0, 0), win.hd, win.vd);
    for (int ky = 0; ky < win.h; ++ky)
      for (int kx = 0; kx < win.w; ++kx) {
        // The same kernel object is moved through all key points, so anything left over from an
        // earlier position would show up in the weights.
        k.setKeyPoint(QPoint(kx, ky));
        const std::vector<double> ref = hatColumn(win, kx, ky);
        double sum = 0;
        for (int i = 0; i < win.w * win.h; ++i) {
          ASSERT_NEAR(k[static_cast<size_t>(i)], ref[static_cast<size_t>(i)], 1e-6)
              << win.w << "x" << win.h << "/" << win.hd << "," << win.vd << " key " << kx << "," << ky << " i " << i;
          sum += k[static_cast<size_t>(i)];
        }
        // A constant is part of every fit, so the weights must add up to 1. The tolerance is wider
        // than for a single weight because the errors of up to 121 weights add up.
        EXPECT_NEAR(sum, 1.0, 1e-5);
      }
    // A fresh kernel at a key point equals one moved there.
    SavGolKernel direct(QSize(win.w, win.h), QPoint(win.w - 1, win.h / 2), win.hd, win.vd);
    // Compared without tolerance: moving a kernel must end in exactly the same values as
    // constructing it at that point.
    k.setKeyPoint(QPoint(win.w - 1, win.h / 2));
    for (int i = 0; i < win.w * win.h; ++i) EXPECT_EQ(direct[static_cast<size_t>(i)], k[static_cast<size_t>(i)]);
  }
}

TEST(SavGolKernel, ApplyAtRoundsAndClamps) {
  SavGolKernel box(QSize(2, 2), QPoint(0, 0), 0, 0);
  // The 9s lie outside the 2 x 2 window and are skipped through the stride. The mean is (1 + 2 + 3
  // + 4) / 4 = 2.5.
  const uint8_t a[] = {1, 2, 9, 3, 4, 9};  // stride 3
  uint8_t out = 0;
  box.applyAt(&out, a, 3);
  EXPECT_EQ(out, 3);  // 2.5 rounds up
  // Extrapolation beyond the window overshoots: clamped.
  SavGolKernel line(QSize(3, 1), QPoint(2, 0), 1, 0);
  // A line fitted to three points and evaluated at the last one has weights -1/6, 2/6 and 5/6. The
  // first row gives about 279 and the second about -29, so both ends of the clamp are reached.
  const uint8_t up[] = {0, 200, 255}, down[] = {255, 40, 0};
  line.applyAt(&out, up, 3);
  EXPECT_EQ(out, 255);
  line.applyAt(&out, down, 3);
  EXPECT_EQ(out, 0);
}

TEST(SavGolKernel, Errors) {
  EXPECT_EQ(errorText([] { SavGolKernel(QSize(0, 3), QPoint(), 0, 0); }), "SavGolKernel: invalid size");
  EXPECT_EQ(errorText([] { SavGolKernel(QSize(3, -1), QPoint(), 0, 0); }), "SavGolKernel: invalid size");
  EXPECT_EQ(errorText([] { SavGolKernel(QSize(3, 3), QPoint(), -1, 0); }), "SavGolKernel: invalid hor_degree");
  EXPECT_EQ(errorText([] { SavGolKernel(QSize(3, 3), QPoint(), 0, -1); }), "SavGolKernel: invalid vert_degree");
  // Degrees 2, 2 need 3 * 3 = 9 coefficients, exactly the number of points, and are accepted.
  // Degrees 3, 2 need 12 and are refused. The 2 x 9 case has 18 points for 3 coefficients, but
  // with two distinct columns x squared can't be told apart from a linear term.
  EXPECT_EQ(errorText([] { SavGolKernel(QSize(3, 3), QPoint(), 2, 2); }) , "no exception");
  EXPECT_EQ(errorText([] { SavGolKernel(QSize(3, 3), QPoint(), 3, 2); }),
            "SavGolKernel: too high degree for this amount of data");
  // Enough points but too few distinct columns: rank deficient.
  EXPECT_EQ(errorText([] { SavGolKernel(QSize(2, 9), QPoint(), 2, 0); }),
            "SavGolKernel: too high degree for this amount of data");
  EXPECT_EQ(errorText([] { SavGolKernel(QSize(3, 3), QPoint(3, 0), 1, 1); }),
            "SavGolKernel: key point is outside the window");
  // Moving an existing kernel is checked in the same way as constructing one.
  SavGolKernel k(QSize(3, 3), QPoint(), 1, 1);
  EXPECT_EQ(errorText([&] { k.setKeyPoint(QPoint(0, -1)); }), "SavGolKernel: key point is outside the window");
}

TEST(SavGolFilter, MatchesDoubleReferenceOnRandomPictures) {
  Rng rng(21);
  struct Case {
    QSize size;
    Window win;
  };
  // Every picture is at least as large as its window, as referenceFilter requires. At 5 x 5 the
  // window fits in one position, so the centre is the only interior pixel; the 33 x 2 case has a
  // window one row high.
  const Case cases[] = {{{5, 5}, {5, 5, 3, 3}},   {{6, 6}, {5, 5, 3, 3}},   {{23, 17}, {5, 5, 3, 3}},
                        {{19, 13}, {7, 7, 4, 4}}, {{14, 12}, {11, 11, 2, 2}}, {{9, 11}, {3, 7, 1, 2}},
                        {{12, 4}, {5, 1, 2, 0}},  {{10, 9}, {4, 3, 0, 0}},  {{33, 2}, {5, 1, 2, 0}}};
  for (const Case& c : cases) {
    const GreyPlane src = randomGreyPlane(c.size.width(), c.size.height(), rng, 20, 235);
    const QImage out = savGolFilter(src, QSize(c.win.w, c.win.h), c.win.hd, c.win.vd);
    const GreyPlane ref = referenceFilter(src, c.win);
    ASSERT_EQ(out.size(), c.size);
    ASSERT_EQ(out.format(), QImage::Format_Indexed8);
    int mismatches = 0;
    for (int y = 0; y < c.size.height(); ++y)
      for (int x = 0; x < c.size.width(); ++x) {
        // One level of difference is tolerated per pixel, but the number of such pixels is limited
        // too. A 23 x 17 picture may have 1 + 391 / 50 = 8 of them, so a filter that is off by one
        // throughout still fails.
        const int d = out.constScanLine(y)[x] - ref.scanLine(y)[x];
        ASSERT_LE(std::abs(d), 1) << c.size.width() << "x" << c.size.height() << " at " << x << "," << y;
        mismatches += d != 0;
      }
    // Float against double only differs next to a rounding boundary.
    EXPECT_LE(mismatches, 1 + c.size.width() * c.size.height() / 50) << c.size.width() << "x" << c.size.height();
  }
}

// Integer-valued polynomials of degree <= (hd, vd) on a 14 x 12 grid.
int polyValue(int x, int y, int hd, int vd) {
  // Degrees above 3 reuse the cubic, which still lies within the fitted space. The mixed term is
  // added only if both degrees are at least 1. For x = 2, y = 1 and degrees 1, 1 the value is 6 +
  // 3 + (-4) * (-4) = 25.
  auto q = [](int t, int deg, int a, int b) {
    if (deg >= 3) return t * (t - a) * (t - b) / 2;  // always even for these a, b
    if (deg == 2) return (t - a) * (t - a);
    if (deg == 1) return 3 * t;
    return 0;
  };
  int v = q(x, hd, 6, 13) + q(y, vd, 5, 11);
  if (hd >= 1 && vd >= 1) v += (x - 6) * (y - 5);
  return v;
}

TEST(SavGolFilter, ReproducesPolynomialsOfItsDegree) {
  const Window wins[] = {{5, 5, 3, 3}, {7, 7, 4, 4}, {11, 11, 4, 4}, {11, 11, 2, 2}, {5, 5, 1, 1},
                         {3, 5, 1, 3}, {5, 3, 3, 0}, {3, 3, 0, 0}};
  for (const Window& win : wins) {
    const int W = 14, H = 12;
    int lo = 1 << 20, hi = -(1 << 20);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        lo = std::min(lo, polyValue(x, y, win.hd, win.vd));
        hi = std::max(hi, polyValue(x, y, win.hd, win.vd));
      }
    // With a range of at most 235 and the smallest value moved to 10, the levels lie between 10
    // and 245. Nothing wraps when stored as uchar, which would destroy the polynomial.
    ASSERT_LE(hi - lo, 235);
    const int base = 10 - lo;
    GreyPlane src(QSize(W, H));
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) src.scanLine(y)[x] = static_cast<uchar>(base + polyValue(x, y, win.hd, win.vd));
    // The exact result is the input itself. One level is allowed because truncation turns a
    // computed 99.9999 into 99.
    const QImage out = savGolFilterGreyPlane(src, QSize(win.w, win.h), win.hd, win.vd);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        ASSERT_LE(std::abs(out.constScanLine(y)[x] - src.scanLine(y)[x]), 1)
            << win.w << "x" << win.h << "/" << win.hd << "," << win.vd << " at " << x << "," << y;
  }
}

TEST(SavGolFilter, BoxAverageAndConstantLevels) {
  // Degrees 0, 0: mean of the window pushed inside.
  Rng rng(4);
  const GreyPlane src = randomGreyPlane(9, 7, rng);
  const QImage out = savGolFilter(src, QSize(3, 3), 0, 0);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) {
      // The limits are 9 - 3 = 6 and 7 - 3 = 4, the last positions where a 3 x 3 window fits.
      const int wx = std::clamp(x - 1, 0, 6), wy = std::clamp(y - 1, 0, 4);
      int s = 0;
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) s += src.scanLine(wy + j)[wx + i];
      EXPECT_LE(std::fabs(out.constScanLine(y)[x] - s / 9.0), 1.0) << x << "," << y;
    }
  // At 16 x 13 the picture holds the largest window in the table, 11 x 11, so each window is
  // really filtered.
  GreyPlane flat(QSize(16, 13));
  flat.fill(173);
  for (const Window& win : kWindows) {
    const QImage f = savGolFilter(flat, QSize(win.w, win.h), win.hd, win.vd);
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_NEAR(f.constScanLine(y)[x], 173, 1) << win.w << "x" << win.h;
  }
}

TEST(SavGolFilter, SmallPicturesComeBackUnchangedAsGrey) {
  // The height of 6 would hold the window but the width of 4 doesn't, so one short dimension is
  // enough to skip the filter. The result is still converted to grey.
  QImage rgb(4, 6, QImage::Format_RGB32);
  rgb.fill(qRgb(10, 200, 30));
  const QImage out = savGolFilter(rgb, QSize(5, 5), 2, 2);
  ASSERT_EQ(out.size(), QSize(4, 6));
  EXPECT_EQ(out.format(), QImage::Format_Indexed8);
  EXPECT_EQ(out.constScanLine(2)[1], greyLevel(qRgb(10, 200, 30)));
  EXPECT_TRUE(savGolFilter(QImage(), QSize(3, 3), 1, 1).isNull());
  for (QSize s : degenerateSizes()) {
    if (s.isEmpty()) continue;
    GreyPlane p(s);
    p.fill(77);
    for (QSize win : {QSize(1, 1), QSize(3, 3), QSize(5, 1), QSize(1, 5)}) {
      // Degree 1 needs at least two positions along its axis, so an axis one pixel long gets
      // degree 0. Otherwise the arguments would be refused before the small picture sizes were
      // tested.
      const int hd = win.width() > 1 ? 1 : 0, vd = win.height() > 1 ? 1 : 0;
      const QImage r = savGolFilter(p, win, hd, vd);
      ASSERT_EQ(r.size(), s);
      EXPECT_NEAR(r.constScanLine(s.height() - 1)[s.width() - 1], 77, 1);
    }
  }
}

TEST(SavGolFilter, Errors) {
  GreyPlane p(QSize(20, 20));
  p.fill(5);
  EXPECT_EQ(errorText([&] { savGolFilter(p, QSize(5, 5), -1, 0); }), "savGolFilter: invalid polynomial degree");
  EXPECT_EQ(errorText([&] { savGolFilter(p, QSize(5, 5), 0, -1); }), "savGolFilter: invalid polynomial degree");
  EXPECT_EQ(errorText([&] { savGolFilter(p, QSize(0, 5), 0, 0); }), "savGolFilter: invalid window size");
  // 4 * 3 = 12 coefficients for 9 pixels. The filter's own text is expected here, so its check
  // comes before any kernel is built.
  EXPECT_EQ(errorText([&] { savGolFilter(p, QSize(3, 3), 3, 2); }), "savGolFilter: order is too big for that window");
  // Passes the filter's checks, fails on the one-dimensional kernel.
  EXPECT_EQ(errorText([&] { savGolFilter(p, QSize(2, 9), 2, 0); }),
            "SavGolKernel: too high degree for this amount of data");
  // The same situation along y: 3 coefficients are fewer than the 18 pixels, but a fit of degree 2
  // over two rows is impossible.
  EXPECT_EQ(errorText([&] { savGolFilter(p, QSize(9, 2), 0, 2); }),
            "SavGolKernel: too high degree for this amount of data");
}
