#pragma once
// Moves pictures between the raster image class and OpenCV's IplImage.

#include <imaging/DibTypes.h>

#include <opencv2/core/types_c.h>

#include <array>
#include <vector>

class RasterImage;

namespace capture {

// First palette entry that is pure black (0 when none).
int firstBlackPaletteIndex(const RasterImage& image);
// First palette entry that is pure white (255 when none).
int firstWhitePaletteIndex(const RasterImage& image);

// Keeps the palette of the last raster picture it converted and the map from its
// palette indices to grey levels.
class RasterImageIplBridge {
 public:
  // A new IplImage owned by the caller (cvReleaseImage), or false for an empty
  // picture. 1 bit: black index -> 0, others 255; 2-8 bits: palette greys map to
  // their level, other indices stay; rows are turned top-down. 9-16 bits: 16U;
  // 24/32 bits: 8U three channels. Deeper images keep the bottom-up row order
  // and are marked with origin 1.
  bool toIplImage(const RasterImage& source, IplImage** out);

  // 1, 8 or 24 bits per pixel from an 8-bit one- or three-channel IplImage.
  bool toRasterImage(const IplImage* source, RasterImage* target, int bitsPerPixel);

  const std::vector<dib::RGBQUAD>& palette() const { return palette_; }
  // Grey level of a palette index, -1 when the index has none.
  int greyOfIndex(int index) const { return greyOfIndex_[size_t(index & 0xFF)]; }

 private:
  std::vector<dib::RGBQUAD> palette_;
  std::array<int, 256> greyOfIndex_{};
};

}  // namespace capture
