/*
 * Converts pictures between RasterImage and OpenCV's IplImage. The way out also stores the
 * source's palette in the bridge, and the way back uses it when it has to reduce the depth, so a
 * round trip that should keep its palette needs both calls on the same bridge, in that order.
 * RasterImage rows count from the bottom. One-channel 8-bit images are flipped to run from the
 * top, while 16-bit and colour images keep the bottom-up order and are marked with a bottom-left
 * origin.
 */
#include "capture/RasterImageIplBridge.h"

#include <imaging/RasterImage.h>

#include <QDebug>

#include <opencv2/core/core_c.h>

#include <cstring>

namespace capture {

namespace {

// Finds the first entry whose three components all equal the level; with duplicates the lowest
// index wins. Without a match or a palette the caller's fallback is returned, 0 for black and 255
// for white.
int firstPaletteIndexOf(const RasterImage& image, uint8_t level, int none) {
  const uint32_t count = image.paletteBytes() / 4;
  const dib::RGBQUAD* entries = image.paletteEntries();
  if (!entries) return none;
  for (uint32_t i = 0; i < count; ++i) {
    if (entries[i].rgbBlue == level && entries[i].rgbGreen == level && entries[i].rgbRed == level)
      return int(i);
  }
  return none;
}

uchar* iplRow(IplImage* image, int y) {
  // Rows may be padded, so the offset goes by widthStep and not by width times channels.
  return reinterpret_cast<uchar*>(image->imageData + size_t(y) * image->widthStep);
}
const uchar* iplRow(const IplImage* image, int y) {
  return reinterpret_cast<const uchar*>(image->imageData + size_t(y) * image->widthStep);
}

}  // namespace

int firstBlackPaletteIndex(const RasterImage& image) { return firstPaletteIndexOf(image, 0, 0); }

int firstWhitePaletteIndex(const RasterImage& image) {
  return firstPaletteIndexOf(image, 255, 255);
}

// On success the caller owns the new image and has to release it with cvReleaseImage. On failure
// *out is null.
bool RasterImageIplBridge::toIplImage(const RasterImage& source, IplImage** out) {
  if (!out) return false;
  *out = nullptr;
  if (!source.hasPixels() || source.width() < 1 || source.height() < 1) return false;
  const int w = source.width();
  const int h = source.height();
  const int bpp = source.bitsPerPixel();

  const uint32_t count = source.paletteBytes() / 4;
  const dib::RGBQUAD* entries = source.paletteEntries();
  // A source without a palette empties the stored one, so that a later way back does not pick up
  // colours from an earlier picture.
  palette_.assign(entries, entries ? entries + count : entries);
  greyOfIndex_.fill(-1);

  IplImage* image = nullptr;
  if (bpp <= 8) {
    image = cvCreateImage(cvSize(w, h), IPL_DEPTH_8U, 1);
    if (!image) return false;
    if (bpp <= 1) {
      const int black = firstBlackPaletteIndex(source);
      for (int y = 0; y < h; ++y) {
        uchar* d = iplRow(image, h - 1 - y);
        // Every index other than the black one turns white. With the palette {white, black} the
        // black index is 1, so index 0 becomes 255.
        for (int x = 0; x < w; ++x) d[x] = source.indexAtUnchecked(x, y) == black ? 0 : 255;
      }
    } else {
      for (size_t j = 0; j < palette_.size() && j < 256; ++j) {
        const dib::RGBQUAD& c = palette_[j];
        // Only grey entries get a level. For a coloured entry the slot stays at -1 and the loop
        // below writes the raw index instead.
        if (c.rgbBlue == c.rgbGreen && c.rgbGreen == c.rgbRed) greyOfIndex_[j] = c.rgbRed;
      }
      for (int y = 0; y < h; ++y) {
        uchar* d = iplRow(image, h - 1 - y);
        for (int x = 0; x < w; ++x) {
          const uint8_t index = source.indexAtUnchecked(x, y);
          d[x] = greyOfIndex_[index] >= 0 ? uchar(greyOfIndex_[index]) : index;
        }
      }
    }
  } else if (bpp <= 16) {
    image = cvCreateImage(cvSize(w, h), IPL_DEPTH_16U, 1);
    if (!image) return false;
    cvSetZero(image);
    image->origin = IPL_ORIGIN_BL;
    for (int y = 0; y < h; ++y) {
      const uint8_t* s = source.pixelBits(uint32_t(y));
      uint16_t* d = reinterpret_cast<uint16_t*>(iplRow(image, y));
      // The two bytes are joined low byte first, 0x34 and 0x12 giving 0x1234; the colour fields
      // packed within are not separated.
      for (int x = 0; x < w; ++x) d[x] = uint16_t(s[2 * x + 1] * 256 + s[2 * x]);
    }
  } else {
    image = cvCreateImage(cvSize(w, h), IPL_DEPTH_8U, 3);
    if (!image) return false;
    cvSetZero(image);
    image->origin = IPL_ORIGIN_BL;
    const int step = bpp / 8;
    for (int y = 0; y < h; ++y) {
      const uint8_t* s = source.pixelBits(uint32_t(y));
      uchar* d = iplRow(image, y);
      if (step == 3) {
        std::memcpy(d, s, size_t(w) * 3);
      } else {
        // Copies the three colour bytes of a wider pixel and drops the rest.
        for (int x = 0; x < w; ++x, s += step, d += 3) std::memcpy(d, s, 3);
      }
    }
  }
  *out = image;
  return true;
}

// The row order follows from the channel count and not from the origin field: one channel is read
// from the top, three channels from the bottom.
bool RasterImageIplBridge::toRasterImage(const IplImage* source, RasterImage* target,
                                         int bitsPerPixel) {
  if (!source || !target || !source->imageData || source->width < 1 || source->height < 1)
    return false;
  if (bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 24) return false;
  // The 16-bit images that toIplImage makes are refused here.
  if (source->depth != IPL_DEPTH_8U || (source->nChannels != 1 && source->nChannels != 3))
    return false;
  const int w = source->width;
  const int h = source->height;
  qDebug("IplImage2RasterImage w=%d h=%d depth=%d channel=%d", w, h, source->depth,
         source->nChannels);

  RasterImage temp;
  if (source->nChannels == 1) {
    if (!temp.allocate(uint32_t(w), uint32_t(h), 8)) return false;
    temp.fillDefaultPalette();
    for (int y = 0; y < h; ++y)
      std::memcpy(temp.pixelBits(uint32_t(h - 1 - y)), iplRow(source, y), size_t(w));
  } else {
    qDebug("IplImage2RasterImage2");
    if (!temp.allocate(uint32_t(w), uint32_t(h), 24)) return false;
    for (int y = 0; y < h; ++y)
      std::memcpy(temp.pixelBits(uint32_t(y)), iplRow(source, y), size_t(w) * 3);
  }

  // From here on a failure leaves the target without its old pixels; the failures above do not
  // touch it.
  target->releasePixels();
  // When the depth already fits, the stored palette is not consulted.
  if (temp.bitsPerPixel() == bitsPerPixel) {
    qDebug("IplImage2RasterImage step1");
    *target = temp;
    return target->hasPixels();
  }
  qDebug("IplImage2RasterImage step2");
  if (bitsPerPixel == 24) {
    if (!temp.widenBitDepth(24)) return false;
    *target = temp;
    return target->hasPixels();
  }
  if (temp.bitsPerPixel() > 8 && !temp.toGreyscale()) return false;
  // Source bytes are grey levels here: the temporary's palette is only the
  // carrier of the indices, so read the levels straight from the source.
  auto levelAt = [&](int x, int y) -> int {
    // The callers count y from the bottom, while a one-channel source runs from the top, hence the
    // flip.
    if (source->nChannels == 1) return iplRow(source, h - 1 - y)[x];
    return temp.indexAtUnchecked(x, y);
  };
  const size_t wanted = bitsPerPixel == 1 ? 2 : 256;
  // A palette with more entries than the wanted depth can index is passed over, for example 256
  // colours for a 1-bit target.
  if (!palette_.empty() && palette_.size() <= wanted) {
    if (!target->allocate(uint32_t(w), uint32_t(h), uint32_t(bitsPerPixel))) return false;
    target->setPaletteEntries(palette_.data(), uint32_t(palette_.size()));
    // Inverse of toIplImage's map: a level maps back to the first index with it.
    std::array<int, 256> indexOfGrey;
    indexOfGrey.fill(-1);
    for (size_t j = 0; j < palette_.size(); ++j) {
      const dib::RGBQUAD& c = palette_[j];
      // The weights add up to 1024, so white gives exactly 255 and the result always fits the
      // table. Pure red gives 78030 >> 10 = 76.
      const int g = (117 * c.rgbBlue + 601 * c.rgbGreen + 306 * c.rgbRed) >> 10;
      if (indexOfGrey[size_t(g)] < 0) indexOfGrey[size_t(g)] = int(j);
    }
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int level = levelAt(x, y);
        int index = indexOfGrey[size_t(level)];
        // Levels that no entry has, such as 100 with a palette of black and white, take the
        // nearest entry. The threshold of 128 further down plays no part here.
        if (index < 0)
          index = target->nearestIndex(dib::RGBQUAD{uint8_t(level), uint8_t(level), uint8_t(level), 0});
        target->setIndexAt(x, y, uint8_t(index));
      }
    }
    return true;
  }
  if (bitsPerPixel == 1) {
    if (!target->allocate(uint32_t(w), uint32_t(h), 1)) return false;
    const dib::RGBQUAD bw[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    target->setPaletteEntries(bw, 2);
    // Only light pixels are written, from 128 up, so this counts on allocate leaving the indices
    // at 0.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (levelAt(x, y) >= 128) target->setIndexAt(x, y, 1);
    return true;
  }
  // 8 bits from a colour source: a grey picture.
  *target = temp;
  return target->hasPixels();
}

}  // namespace capture
