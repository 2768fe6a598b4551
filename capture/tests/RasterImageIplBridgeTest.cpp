/*
 * Checks the conversion between RasterImage and OpenCV's IplImage in both directions, at 1, 4, 8
 * and 24 bits per pixel. Palette pictures become one grey channel through a map made from the
 * palette and have their rows turned, while colour rows keep their stored order and are marked as
 * bottom-left. The bridge remembers the palette of the picture it last took in, so converting back
 * gives the same indices only through the same bridge object. An image made by toIplImage belongs
 * to the caller, and the tests release it with cvReleaseImage.
 */
#include "capture/RasterImageIplBridge.h"

#include <imaging/RasterImage.h>

#include <gtest/gtest.h>

#include <opencv2/core/core_c.h>

#include <QString>
#include <QStringList>

#include <random>

namespace {

using capture::RasterImageIplBridge;

// Reads a byte as stored, whatever origin the image declares. For colour images x counts bytes,
// not pixels. The cast matters because imageData is plain char, where 255 may read as -1.
uchar at(const IplImage* img, int x, int y) {
  return uchar(img->imageData[size_t(y) * img->widthStep + x]);
}

TEST(PaletteIndex, FirstBlackAndFirstWhite) {
  RasterImage img(5, 3, 8);
  // Entries 1 and 3 are both black, and the lower index wins. Entry 0 is dark but not black, so it
  // must not match.
  const dib::RGBQUAD entries[4] = {{10, 10, 10, 0}, {0, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 0, 0}};
  img.setPaletteEntries(entries, 4);
  EXPECT_EQ(capture::firstBlackPaletteIndex(img), 1);
  EXPECT_EQ(capture::firstWhitePaletteIndex(img), 2);
  RasterImage two(5, 3, 1);
  // Neither entry is black or white. The search then falls back to 0 for black and 255 for white,
  // even though the palette has only two entries.
  const dib::RGBQUAD none[2] = {{1, 2, 3, 0}, {0, 0, 255, 0}};
  two.setPaletteEntries(none, 2);
  EXPECT_EQ(capture::firstBlackPaletteIndex(two), 0);
  EXPECT_EQ(capture::firstWhitePaletteIndex(two), 255);
}

TEST(RasterImageIplBridge, EmptyPictureIsRefused) {
  RasterImageIplBridge bridge;
  RasterImage empty;
  // A pointer that is not null to begin with shows that a refusal clears the output and does not
  // just leave it alone.
  IplImage* out = reinterpret_cast<IplImage*>(0x1);
  EXPECT_FALSE(bridge.toIplImage(empty, &out));
  EXPECT_EQ(out, nullptr);
}

TEST(RasterImageIplBridge, OneBitMapsTheBlackIndexToZeroAndTurnsRows) {
  // Eleven pixels fill one byte and three bits of the next, so the conversion has to stop inside a
  // byte.
  RasterImage img(11, 4, 1);
  const dib::RGBQUAD bw[2] = {{255, 255, 255, 0}, {0, 0, 0, 0}};  // black is index 1
  img.setPaletteEntries(bw, 2);
  std::mt19937 rng(3);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 11; ++x) img.setIndexAt(x, y, uint8_t(rng() & 1));
  RasterImageIplBridge bridge;
  IplImage* out = nullptr;
  ASSERT_TRUE(bridge.toIplImage(img, &out));
  ASSERT_EQ(out->nChannels, 1);
  ASSERT_EQ(out->depth, IPL_DEPTH_8U);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 11; ++x)
      ASSERT_EQ(at(out, x, 3 - y), img.indexAt(x, y) == 1 ? 0 : 255);
  EXPECT_EQ(bridge.palette().size(), 2u);

  // And back: the bridge's two-entry palette is used again.
  RasterImage back;
  // Needs the bridge that did the first conversion: its palette says that 0 goes back to index 1
  // and 255 to index 0.
  ASSERT_TRUE(bridge.toRasterImage(out, &back, 1));
  ASSERT_EQ(back.bitsPerPixel(), 1);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 11; ++x) ASSERT_EQ(back.indexAt(x, y), img.indexAt(x, y)) << x << "," << y;
  cvReleaseImage(&out);
}

TEST(RasterImageIplBridge, EightBitMapsGreyEntriesAndKeepsOthers) {
  RasterImage img(7, 3, 8);
  dib::RGBQUAD pal[256] = {};
  // A falling grey ramp, so a mapped value differs from its index: index 4 becomes 251. A plain
  // copy of the indices would be noticed.
  for (int i = 0; i < 256; ++i) pal[i] = {uint8_t(255 - i), uint8_t(255 - i), uint8_t(255 - i), 0};
  pal[5] = {1, 2, 3, 0};   // not grey: index kept
  pal[6] = {9, 9, 9, 0};   // grey 9
  img.setPaletteEntries(pal, 256);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) img.setIndexAt(x, y, uint8_t(x + 2 * y));
  RasterImageIplBridge bridge;
  IplImage* out = nullptr;
  ASSERT_TRUE(bridge.toIplImage(img, &out));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) {
      // Runs from 0 to 10 and so meets both special entries; index 5, for one, occurs at (5, 0),
      // (3, 1) and (1, 2).
      const int index = x + 2 * y;
      const int expected = index == 5 ? 5 : index == 6 ? 9 : 255 - index;
      ASSERT_EQ(at(out, x, 2 - y), expected) << index;
    }
  // Minus one marks an entry that is not grey, whose pixels keep their index.
  EXPECT_EQ(bridge.greyOfIndex(5), -1);
  EXPECT_EQ(bridge.greyOfIndex(6), 9);
  cvReleaseImage(&out);
}

TEST(RasterImageIplBridge, FourBitPixelsGoThroughThePaletteMap) {
  RasterImage img(9, 3, 4);  // odd width: the last byte of a row holds one pixel
  dib::RGBQUAD pal[16];
  // Steps of 17 spread the 16 indices over the full range from 0 to 255. Index 3 would give 51 as
  // a grey, but as a red entry it stays 3.
  for (int i = 0; i < 16; ++i) pal[i] = {uint8_t(17 * i), uint8_t(17 * i), uint8_t(17 * i), 0};
  pal[3] = {0, 0, 200, 0};  // red: index kept
  img.setPaletteEntries(pal, 16);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 9; ++x) img.setIndexAt(x, y, uint8_t((x + 5 * y) % 16));
  RasterImageIplBridge bridge;
  IplImage* out = nullptr;
  ASSERT_TRUE(bridge.toIplImage(img, &out));
  ASSERT_EQ(out->depth, IPL_DEPTH_8U);
  ASSERT_EQ(out->nChannels, 1);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 9; ++x) {
      const int index = (x + 5 * y) % 16;
      ASSERT_EQ(at(out, x, 2 - y), index == 3 ? 3 : 17 * index) << x << "," << y;
    }
  cvReleaseImage(&out);
}

TEST(RasterImageIplBridge, ColourRowsKeepTheirStoredOrder) {
  RasterImage img(9, 5, 24);
  std::mt19937 rng(4);
  // Nine pixels of three bytes make 27 per row. The loops here compare those bytes alone and leave
  // out any padding after them.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 27; ++x) img.pixelBits(uint32_t(y))[x] = uint8_t(rng());
  RasterImageIplBridge bridge;
  IplImage* out = nullptr;
  ASSERT_TRUE(bridge.toIplImage(img, &out));
  ASSERT_EQ(out->nChannels, 3);
  // The rows are not turned, so the image has to declare that its first row is the bottom one.
  EXPECT_EQ(out->origin, IPL_ORIGIN_BL);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 27; ++x) ASSERT_EQ(at(out, x, y), img.pixelBits(uint32_t(y))[x]);

  RasterImage back;
  ASSERT_TRUE(bridge.toRasterImage(out, &back, 24));
  ASSERT_EQ(back.bitsPerPixel(), 24);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 27; ++x) ASSERT_EQ(back.pixelBits(uint32_t(y))[x], img.pixelBits(uint32_t(y))[x]);
  cvReleaseImage(&out);
}

TEST(RasterImageIplBridge, ToRasterImageFromGrey) {
  IplImage* grey = cvCreateImage(cvSize(6, 3), IPL_DEPTH_8U, 1);
  // Values run from 0 to 202. No two pixels are alike, so a swapped row or column shows up.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) grey->imageData[y * grey->widthStep + x] = char(40 * x + y);
  RasterImageIplBridge bridge;  // no palette held
  RasterImage eight;
  // With no palette held, the grey value itself becomes the index, and row y of the source ends up
  // as row 2 - y.
  ASSERT_TRUE(bridge.toRasterImage(grey, &eight, 8));
  ASSERT_EQ(eight.bitsPerPixel(), 8);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) ASSERT_EQ(eight.indexAt(x, 2 - y), 40 * x + y);
  RasterImage one;
  // Without a palette one bit means a threshold at 128: the column at 120 to 122 turns black, the
  // next at 160 to 162 white.
  ASSERT_TRUE(bridge.toRasterImage(grey, &one, 1));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x)
      ASSERT_EQ(one.colourAt(x, 2 - y).rgbRed, 40 * x + y >= 128 ? 255 : 0);
  RasterImage bad;
  // Four bits are supported as a source only, not as a target. A null source is refused too.
  EXPECT_FALSE(bridge.toRasterImage(grey, &bad, 4));
  EXPECT_FALSE(bridge.toRasterImage(nullptr, &bad, 8));
  cvReleaseImage(&grey);
}

// A Qt message handler is a plain function pointer, so its lambda cannot capture anything. This
// pointer leads it to the list of the current row.
QStringList* debugLines = nullptr;

TEST(RasterImageIplBridge, ToRasterImageReportsItsStepsOnTheDebugOutput) {
  struct Row {
    int channels, bits;
    QStringList lines;
  };
  // In these rows the three-channel sources add a second line. The last line is step1 where the
  // target has eight bits per channel of the source, and step2 where the depth is reduced.
  const Row rows[] = {
      {1, 8, {"IplImage2RasterImage w=6 h=3 depth=8 channel=1", "IplImage2RasterImage step1"}},
      {1, 1, {"IplImage2RasterImage w=6 h=3 depth=8 channel=1", "IplImage2RasterImage step2"}},
      {3, 24,
       {"IplImage2RasterImage w=6 h=3 depth=8 channel=3", "IplImage2RasterImage2",
        "IplImage2RasterImage step1"}},
      {3, 8,
       {"IplImage2RasterImage w=6 h=3 depth=8 channel=3", "IplImage2RasterImage2",
        "IplImage2RasterImage step2"}},
      {1, 4, {}},  // refused before anything is written
  };
  for (const Row& r : rows) {
    IplImage* src = cvCreateImage(cvSize(6, 3), IPL_DEPTH_8U, r.channels);
    cvSet(src, cvScalarAll(90));
    QStringList lines;
    // Set before the handler goes in and cleared only after the old one is back, so the handler
    // never meets a null pointer.
    debugLines = &lines;
    QtMessageHandler old = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& m) { debugLines->append(m); });
    RasterImageIplBridge bridge;
    RasterImage target;
    const bool ok = bridge.toRasterImage(src, &target, r.bits);
    qInstallMessageHandler(old);
    debugLines = nullptr;
    // An empty list of lines stands for a refused conversion, so the table needs no separate
    // column for success.
    EXPECT_EQ(ok, !r.lines.isEmpty()) << r.channels << " " << r.bits;
    EXPECT_EQ(lines, r.lines) << r.channels << " " << r.bits;
    if (ok) {
      EXPECT_EQ(target.bitsPerPixel(), r.bits);
      EXPECT_EQ(target.width(), 6);
      EXPECT_EQ(target.height(), 3);
    }
    cvReleaseImage(&src);
  }
}

}  // namespace
