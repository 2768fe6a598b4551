/*
 * Lays out bitmap headers, palette entries and rectangles so that they can match packed DIB bytes
 * directly. One-byte packing rules out padding, and the static assertions stop the build if a size
 * drifts.
 */
#pragma once
// Device-independent bitmap records with the packed-DIB field order and sizes.
#include <cstdint>

namespace dib {

#pragma pack(push, 1)
struct BITMAPINFOHEADER {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};

// Blue comes first in memory, whereas COLORREF keeps red in its lowest byte, so converting between
// them means moving channels, not copying bits.
struct RGBQUAD {
    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved;
};

struct RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
#pragma pack(pop)

static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 bytes");
static_assert(sizeof(RGBQUAD) == 4, "RGBQUAD is 4 bytes");
static_assert(sizeof(RECT) == 16, "RECT is 16 bytes");

// 0x00BBGGRR
using COLORREF = uint32_t;

// Compares rgbReserved too, so two entries of the same colour differ if that byte does.
inline bool operator==(const RGBQUAD& a, const RGBQUAD& b)
{
    return a.rgbBlue == b.rgbBlue && a.rgbGreen == b.rgbGreen && a.rgbRed == b.rgbRed
        && a.rgbReserved == b.rgbReserved;
}
inline bool operator!=(const RGBQUAD& a, const RGBQUAD& b) { return !(a == b); }

} // namespace dib
