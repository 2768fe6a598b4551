/*
 * Checks the conversions between IplImage and QImage, and the in-place binarising of grey
 * pictures, against values worked out by hand or by a plain formula in the test. Most sources are
 * PaddedImage objects with a chosen row step, so code that ignores the step reads or writes the
 * wrong bytes. Results are read back through QImage's accessors or raw rows, and printed messages
 * are caught by captureDebug. Random pictures use fixed seeds, so a failure repeats.
 */
#include "capture/FrameConversions.h"

#include <gtest/gtest.h>

#include <QImage>

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using capture::IplImageToQImage;
using capture::otsuBinarizeIplImage;
using capture::QImageToGrayIplImage;

// An IplImage header over a buffer with `pad` extra bytes per row, filled with
// a recognisable pattern; the padding bytes are 0xEE.
struct PaddedImage {
  std::vector<uchar> buffer;
  IplImage* header = nullptr;
  PaddedImage(int w, int h, int depth, int channels, int pad) {
    header = cvCreateImageHeader(cvSize(w, h), depth, channels);
    // The low byte of a depth holds its bits per channel, and the mask drops the sign flag:
    // IPL_DEPTH_16S gives 16 bits, so 2 bytes.
    const int rowBytes = w * channels * ((depth & 255) / 8);
    const int step = rowBytes + pad;
    buffer.assign(size_t(step) * h + 16, 0xEE);
    // The header just points into buffer, which must keep its storage while the header is in use.
    // The destructor releases the header alone, and the vector frees the pixels.
    cvSetData(header, buffer.data(), step);
  }
  ~PaddedImage() { cvReleaseImageHeader(&header); }
  uchar* row(int y) { return buffer.data() + size_t(y) * header->widthStep; }
};

// Runs work and returns all Qt messages it prints, joined without separators, so a message printed
// twice also fails an exact comparison. Calls must not be nested, since they share one sink.
QString captureDebug(const std::function<void()>& work) {
  // Qt takes a plain function pointer, so the lambda cannot capture text and reaches it through
  // this static pointer.
  static QString* sink = nullptr;
  QString text;
  sink = &text;
  QtMessageHandler old = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& m) { *sink += m; });
  work();
  // The old handler goes back before sink is cleared, so no later message is written through a
  // null pointer.
  qInstallMessageHandler(old);
  sink = nullptr;
  return text;
}

struct EightBitCase {
  int width, height, channels, pad;
};

class EightBitToQImage : public ::testing::TestWithParam<EightBitCase> {};

TEST_P(EightBitToQImage, CopiesEveryPixelAndIgnoresRowPadding) {
  const EightBitCase c = GetParam();
  PaddedImage img(c.width, c.height, IPL_DEPTH_8U, c.channels, c.pad);
  std::mt19937 rng(c.width * 31 + c.channels);
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width * c.channels; ++x) img.row(y)[x] = uchar(rng());
  // The range 0 to 0 must not affect 8-bit pictures; their bytes have to come through unscaled.
  const QImage q = IplImageToQImage(img.header, 0, 0);
  ASSERT_EQ(q.width(), c.width);
  ASSERT_EQ(q.height(), c.height);
  if (c.channels == 1) {
    ASSERT_EQ(q.format(), QImage::Format_Indexed8);
    ASSERT_EQ(q.colorCount(), 256);
    // The palette maps each index to the grey of the same level, so the pixel index can be
    // compared with the source byte directly.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(q.color(i), qRgb(i, i, i));
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) ASSERT_EQ(q.pixelIndex(x, y), img.row(y)[x]) << x << "," << y;
  } else {
    ASSERT_EQ(q.format(), QImage::Format_RGB32);
    for (int y = 0; y < c.height; ++y) {
      const uchar* d = q.constScanLine(y);
      for (int x = 0; x < c.width; ++x) {
        const uchar* s = img.row(y) + 3 * x;
        ASSERT_EQ(d[4 * x + 0], s[0]);
        ASSERT_EQ(d[4 * x + 1], s[1]);
        ASSERT_EQ(d[4 * x + 2], s[2]);
        // The fourth byte is stored as 0, yet pixel() reports an opaque colour for this format,
        // which is why both the raw bytes and the pixel are checked.
        ASSERT_EQ(d[4 * x + 3], 0);
        ASSERT_EQ(q.pixel(x, y), qRgb(s[2], s[1], s[0]));
      }
    }
  }
}

// Even without padding the steps can differ: at width 7 with one channel the source rows are 7
// bytes apart and the QImage rows 8, so copying the whole block at once would shift every row
// after the first.
INSTANTIATE_TEST_SUITE_P(Table, EightBitToQImage,
                         ::testing::Values(EightBitCase{7, 5, 1, 0}, EightBitCase{8, 3, 1, 0},
                                           EightBitCase{13, 4, 1, 9}, EightBitCase{1, 1, 1, 3},
                                           EightBitCase{7, 5, 3, 0}, EightBitCase{9, 4, 3, 11},
                                           EightBitCase{1, 2, 3, 1}, EightBitCase{37, 3, 3, 5},
                                           EightBitCase{100, 2, 3, 13}, EightBitCase{1921, 2, 3, 1},
                                           EightBitCase{61, 3, 1, 3}));

TEST(IplImageToQImage, SixteenBitTakesTheHighByte) {
  PaddedImage img(5, 3, IPL_DEPTH_16U, 1, 6);
  // Adding the row number moves values across a byte boundary: 255 + 1 = 256 gives 1, and 0xFFFF +
  // 1 wraps to 0 and gives 0.
  const uint16_t values[] = {0, 255, 256, 0x1234, 0xFFFF};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) reinterpret_cast<uint16_t*>(img.row(y))[x] = uint16_t(values[x] + y);
  const QImage q = IplImageToQImage(img.header, 0, 0);
  ASSERT_EQ(q.format(), QImage::Format_Indexed8);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(q.pixelIndex(x, y), uint16_t(values[x] + y) >> 8);
}

// T must be the type that depth stands for, since the rows are written through a T pointer. The
// padding of 8 bytes keeps each row aligned for double.
template <typename T>
void checkFloatTable(int depth) {
  struct Row {
    double min, max, value;
    int expected;
  };
  // Values outside the range are clamped. With equal ends the range acts as a step: 5 gives 0 and
  // 5.001 gives 255. Reversed ends are accepted too, with 50 between 100 and 0 giving 127.
  const Row rows[] = {
      {0, 100, 0, 0},       {0, 100, 100, 255},   {0, 100, 50, 127},  // 127.5 truncates
      {0, 100, -5, 0},      {0, 100, 200, 255},   {10, 20, 11, 25},   // 25.5 -> 25
      {-1, 1, 0, 127},      {5, 5, 5, 0},         {5, 5, 5.001, 255}, {5, 5, 4, 0},
      {0, 0, 0, 0},         {0, 0, 1e-9, 255},    {100, 0, 50, 127},
  };
  for (const Row& r : rows) {
    PaddedImage img(3, 2, depth, 1, 8);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) reinterpret_cast<T*>(img.row(y))[x] = T(r.value);
    const QImage q = IplImageToQImage(img.header, r.min, r.max);
    ASSERT_EQ(q.format(), QImage::Format_Indexed8);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(q.pixelIndex(x, y), r.expected) << r.min << " " << r.max << " " << r.value;
  }
}

TEST(IplImageToQImage, FloatImagesScaleTheRange) {
  checkFloatTable<float>(IPL_DEPTH_32F);
  checkFloatTable<double>(IPL_DEPTH_64F);
}

// Floats just below 256 lie about 0.000015 apart, too coarse to hold 254.9999999. Narrowing before
// truncation therefore changes the pixel by one, and the two depths must keep their different
// results.
TEST(IplImageToQImage, OnlySinglePrecisionResultsAreNarrowed) {
  // 255 * 255 / 255.0000001 = 254.9999999: float rounds it to 255, double truncates to 254.
  PaddedImage f(1, 1, IPL_DEPTH_32F, 1, 0);
  reinterpret_cast<float*>(f.row(0))[0] = 255.0f;
  EXPECT_EQ(IplImageToQImage(f.header, 0, 255.0000001).pixelIndex(0, 0), 255);
  PaddedImage d(1, 1, IPL_DEPTH_64F, 1, 0);
  reinterpret_cast<double*>(d.row(0))[0] = 255.0;
  EXPECT_EQ(IplImageToQImage(d.header, 0, 255.0000001).pixelIndex(0, 0), 254);
}

TEST(IplImageToQImage, NanGivesZero) {
  PaddedImage img(2, 1, IPL_DEPTH_32F, 1, 0);
  // NaN fails every ordered comparison, so clamping by comparisons alone may let it through. The
  // pixel beside it checks that normal values still scale.
  reinterpret_cast<float*>(img.row(0))[0] = std::nanf("");
  reinterpret_cast<float*>(img.row(0))[1] = 1.0f;
  const QImage q = IplImageToQImage(img.header, 0, 1);
  EXPECT_EQ(q.pixelIndex(0, 0), 0);
  EXPECT_EQ(q.pixelIndex(1, 0), 255);
}

TEST(IplImageToQImage, UnsupportedFormatsAreReportedAndZeroFilled) {
  struct Row {
    int depth, channels;
    QImage::Format format;
    const char* text;
  };
  // One channel still yields an indexed picture, other counts RGB32. Depths without a short name
  // are printed as signed numbers: 0x80000010 for 16S reads as -2147483632.
  const Row rows[] = {
      {IPL_DEPTH_8U, 4, QImage::Format_RGB32,
       "IplImageToQImage: image format is not supported : depth=8U and 4 channels\n"},
      {IPL_DEPTH_8U, 2, QImage::Format_RGB32,
       "IplImageToQImage: image format is not supported : depth=8U and 2 channels\n"},
      {IPL_DEPTH_16U, 3, QImage::Format_RGB32,
       "IplImageToQImage: image format is not supported : depth=16U and 3 channels\n"},
      {IPL_DEPTH_32F, 3, QImage::Format_RGB32,
       "IplImageToQImage: image format is not supported : depth=32F and 3 channels\n"},
      {IPL_DEPTH_64F, 2, QImage::Format_RGB32,
       "IplImageToQImage: image format is not supported : depth=64F and 2 channels\n"},
      {int(IPL_DEPTH_16S), 1, QImage::Format_Indexed8,
       "IplImageToQImage: image format is not supported : depth=-2147483632 and 1 channels\n"},
      {int(IPL_DEPTH_8S), 3, QImage::Format_RGB32,
       "IplImageToQImage: image format is not supported : depth=-2147483640 and 3 channels\n"},
  };
  for (const Row& r : rows) {
    PaddedImage img(5, 3, r.depth, r.channels, 2);
    // A non-zero source shows up any byte that is copied despite the refusal.
    std::fill(img.buffer.begin(), img.buffer.end(), 0x77);
    QImage q;
    const QString text = captureDebug([&] { q = IplImageToQImage(img.header, 0, 0); });
    EXPECT_EQ(text.toStdString(), r.text);
    ASSERT_EQ(q.format(), r.format);
    ASSERT_EQ(q.size(), QSize(5, 3));
    // The loop runs over bytesPerLine, so the alignment bytes at the row ends must be zero as
    // well: 5 indexed pixels take 8 bytes.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < q.bytesPerLine(); ++x) ASSERT_EQ(q.constScanLine(y)[x], 0);
  }
}

TEST(IplImageToQImage, NullSourceGivesNullImage) {
  EXPECT_TRUE(IplImageToQImage(nullptr, 0, 0).isNull());
}

TEST(IplImageToQImage, DataPointerOverloadPointsAtThePixels) {
  PaddedImage img(6, 2, IPL_DEPTH_8U, 1, 0);
  for (int i = 0; i < 12; ++i) img.buffer[size_t(i)] = uchar(i * 10);
  uchar* data = nullptr;
  const QImage q = IplImageToQImage(img.header, &data, 0, 0);
  ASSERT_NE(data, nullptr);
  // constBits() does not detach the picture, so it gives the address of the shared pixels, where
  // bits() might make a copy first.
  EXPECT_EQ(data, q.constBits());
  EXPECT_EQ(data[5], 50);
}

TEST(QImageToGrayIplImage, GreyWeights) {
  struct Row {
    QRgb colour;
    int grey;
  };
  // The weights are 11, 16 and 5 out of 32, with the fraction dropped: red gives 255 * 11 / 32 =
  // 87.6, so 87. They add up to 32, which keeps white at exactly 255.
  const Row rows[] = {{qRgb(255, 0, 0), 87},   {qRgb(0, 255, 0), 127}, {qRgb(0, 0, 255), 39},
                      {qRgb(255, 255, 255), 255}, {qRgb(0, 0, 0), 0},  {qRgb(10, 20, 30), 18}};
  for (const QImage::Format f :
       {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888}) {
    QImage q(6, 1, f);
    for (int i = 0; i < 6; ++i) q.setPixel(i, 0, rows[i].colour);
    IplImage* g = QImageToGrayIplImage(q);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->depth, IPL_DEPTH_8U);
    EXPECT_EQ(g->nChannels, 1);
    // imageData is a char pointer, so without the cast levels above 127 could read as negative.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(uchar(g->imageData[i]), rows[i].grey) << i;
    // The converted picture belongs to the caller and has to be released.
    cvReleaseImage(&g);
  }
}

TEST(QImageToGrayIplImage, OddWidthRowsLandAtTheirOffsetsAndRoundTrip) {
  // Widths around the vector steps; pictures over a buffer with padded rows too.
  for (const int w : {13, 45, 77, 1921}) {
    for (const int pad : {0, 12}) {
      const int h = 7;
      // With padding, q draws straight into this buffer without owning it, so the buffer is
      // declared first and outlives q.
      std::vector<uchar> buffer(size_t(w * 4 + pad) * h, 0xEE);
      QImage q = pad == 0 ? QImage(w, h, QImage::Format_RGB32)
                          : QImage(buffer.data(), w, h, w * 4 + pad, QImage::Format_RGB32);
      std::mt19937 rng(uint32_t(w + pad));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) q.setPixel(x, y, rng() | 0xFF000000u);
      IplImage* g = QImageToGrayIplImage(q);
      ASSERT_NE(g, nullptr);
      ASSERT_EQ(g->width, w);
      ASSERT_GE(g->widthStep, w);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const QRgb c = q.pixel(x, y);
          // Rows are found by widthStep, which may exceed the width.
          ASSERT_EQ(uchar(g->imageData[y * g->widthStep + x]),
                    (11 * qRed(c) + 16 * qGreen(c) + 5 * qBlue(c)) / 32)
              << w << " " << pad << " " << x << "," << y;
        }
      const QImage back = IplImageToQImage(g, 0, 0);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          ASSERT_EQ(back.pixelIndex(x, y), uchar(g->imageData[y * g->widthStep + x]));
      cvReleaseImage(&g);
    }
  }
  EXPECT_EQ(QImageToGrayIplImage(QImage()), nullptr);
}

// Plain reference: the variance over all thresholds with cv::threshold's Otsu
// as an independent check for well-separated pictures.
TEST(OtsuBinarize, UniformAndTwoLevelTable) {
  struct Row {
    std::vector<int> levels;
    int threshold;
  };
  // A picture of one level gives 20 whatever that level is. Where several thresholds split equally
  // well, the lowest is expected: 30 to 199 all separate 30 from 200, and the answer is 30.
  const Row rows[] = {{{20}, 20}, {{0}, 20}, {{21}, 20}, {{255}, 20}, {{30, 200}, 30},
                      {{5, 6}, 5}, {{100, 101, 250}, 101}};
  for (const Row& r : rows) {
    PaddedImage img(11, 6, IPL_DEPTH_8U, 1, 5);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 11; ++x) img.row(y)[x] = uchar(r.levels[size_t((x + y) % r.levels.size())]);
    // Binarising overwrites the source, so the expected pixels need a copy taken beforehand.
    std::vector<uchar> before(img.buffer);
    const int t = otsuBinarizeIplImage(img.header);
    if (r.threshold >= 0) {
      EXPECT_EQ(t, r.threshold);
    }
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 11; ++x) {
        const uchar b = before[size_t(y) * img.header->widthStep + x];
        // The comparison is strict: at threshold 20 a uniform picture of 20 turns black and one of
        // 21 turns white.
        ASSERT_EQ(img.row(y)[x], b > t ? 255 : 0);
      }
      // The row padding must keep its fill, which shows that writing stops at the width.
      for (int x = 11; x < img.header->widthStep; ++x) ASSERT_EQ(img.row(y)[x], 0xEE);
    }
  }
}

TEST(OtsuBinarize, AgreesWithOpenCvOnABimodalPicture) {
  cv::Mat m(40, 33, CV_8UC1);
  std::mt19937 rng(9);
  // The noise runs from -10 to 10, so the left part holds 30 to 50 and the right part 170 to 190.
  // Thresholds from 50 to 169 therefore give the same picture.
  for (int y = 0; y < m.rows; ++y)
    for (int x = 0; x < m.cols; ++x)
      m.at<uchar>(y, x) = uchar((x < 15 ? 40 : 180) + int(rng() % 21) - 10);
  cv::Mat ref;
  const double refT = cv::threshold(m, ref, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
  // This header shares the pixels of m, so the comparison with ref below sees whatever the call
  // writes.
  IplImage header = cvIplImage(m);
  const int t = capture::imageMeanLevel(&header);
  // Any level between the two clusters separates them identically.
  EXPECT_GE(t, 50);
  EXPECT_LT(t, 170);
  EXPECT_GE(refT, 50);
  EXPECT_EQ(cv::countNonZero(m != ref), 0);
}

TEST(OtsuBinarize, RefusesWrongImages) {
  // -1 cannot be mistaken for a threshold, which lies between 0 and 255.
  EXPECT_EQ(otsuBinarizeIplImage(nullptr), -1);
  PaddedImage img(3, 3, IPL_DEPTH_16U, 1, 0);
  EXPECT_EQ(otsuBinarizeIplImage(img.header), -1);
}

}  // namespace
