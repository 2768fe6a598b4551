#pragma once
// Video subtypes, identified by the first 32 bits of their DirectShow GUID:
// the four-character code for FOURCC subtypes, fixed numbers for the RGB ones.

#include <cstdint>
#include <string>

namespace capture {

constexpr uint32_t fourcc(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
           (uint32_t(uint8_t(d)) << 24);
}

namespace subtype {
constexpr uint32_t RGB24 = 0xE436EB7Du;
constexpr uint32_t RGB32 = 0xE436EB7Eu;
constexpr uint32_t RGB555 = 0xE436EB7Cu;
constexpr uint32_t RGB565 = 0xE436EB7Bu;
constexpr uint32_t YUY2 = fourcc('Y', 'U', 'Y', '2');
constexpr uint32_t YVYU = fourcc('Y', 'V', 'Y', 'U');
constexpr uint32_t YUYV = fourcc('Y', 'U', 'Y', 'V');
constexpr uint32_t IYUV = fourcc('I', 'Y', 'U', 'V');
constexpr uint32_t UYVY = fourcc('U', 'Y', 'V', 'Y');
constexpr uint32_t YV12 = fourcc('Y', 'V', '1', '2');
constexpr uint32_t YVU9 = fourcc('Y', 'V', 'U', '9');
constexpr uint32_t Y411 = fourcc('Y', '4', '1', '1');
constexpr uint32_t Y41P = fourcc('Y', '4', '1', 'P');
constexpr uint32_t Y211 = fourcc('Y', '2', '1', '1');
constexpr uint32_t AYUV = fourcc('A', 'Y', 'U', 'V');
constexpr uint32_t Y800 = fourcc('Y', '8', '0', '0');
constexpr uint32_t Y8 = fourcc('Y', '8', ' ', ' ');
constexpr uint32_t GREY = fourcc('G', 'R', 'E', 'Y');
constexpr uint32_t MJPG = fourcc('M', 'J', 'P', 'G');
constexpr uint32_t NV12 = fourcc('N', 'V', '1', '2');
constexpr uint32_t I420 = fourcc('I', '4', '2', '0');
constexpr uint32_t H264 = fourcc('H', '2', '6', '4');
}  // namespace subtype

// The 18 subtypes of the format search, in search order.
constexpr int kSearchSubtypeCount = 18;
extern const uint32_t kSearchSubtypes[kSearchSubtypeCount];

// "RGB24" ... "GREY" for the search subtypes, "OTHER" for any other (MJPG included).
const char* mediaSubtypeName(uint32_t subtype);

// Bitmap-header compression code and bit count a capability of this subtype carries.
uint32_t subtypeCompression(uint32_t subtype);
int subtypeBitCount(uint32_t subtype);

// Printable four-character code ("MJPG", "RGB24" for the RGB subtypes).
std::string subtypeLabel(uint32_t subtype);

}  // namespace capture
