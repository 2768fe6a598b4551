/*
 * Fixed tables and switches that turn a subtype code into a search name, a bitmap compression
 * value, a bit count or a printable label. The lookups keep no state, and each has a fallback for
 * codes it does not list.
 */
#include "capture/Subtypes.h"

namespace capture {

const uint32_t kSearchSubtypes[kSearchSubtypeCount] = {
    subtype::RGB24, subtype::RGB32, subtype::RGB555, subtype::RGB565, subtype::YUY2,
    subtype::YVYU,  subtype::YUYV,  subtype::IYUV,   subtype::UYVY,   subtype::YV12,
    subtype::YVU9,  subtype::Y411,  subtype::Y41P,   subtype::Y211,   subtype::AYUV,
    subtype::Y800,  subtype::Y8,    subtype::GREY};

namespace {
// Same order as kSearchSubtypes: mediaSubtypeName() finds an index in one table and reads the name
// from the other, so an entry added to one must go into the other at the same place.
const char* const kSearchNames[kSearchSubtypeCount] = {
    "RGB24", "RGB32", "RGB555", "RGB565", "YUY2", "YVYU", "YUYV", "IYUV", "UYVY",
    "YV12",  "YVU9",  "Y411",   "Y41P",   "Y211", "AYUV", "Y800", "Y8",   "GREY"};
}

const char* mediaSubtypeName(uint32_t st)
{
    for (int i = 0; i < kSearchSubtypeCount; ++i)
        if (kSearchSubtypes[i] == st) return kSearchNames[i];
    // MJPG, NV12 and I420 end here too, as the search table lacks them.
    return "OTHER";
}

uint32_t subtypeCompression(uint32_t st)
{
    switch (st) {
    case subtype::RGB24:
    case subtype::RGB32:
    case subtype::RGB555: return 0;  // BI_RGB
    case subtype::RGB565: return 3;  // BI_BITFIELDS
    default: return st;
    }
}

int subtypeBitCount(uint32_t st)
{
    switch (st) {
    case subtype::RGB24: return 24;
    case subtype::RGB32:
    case subtype::AYUV: return 32;
    case subtype::RGB555:
    case subtype::RGB565:
    case subtype::YUY2:
    case subtype::YVYU:
    case subtype::YUYV:
    case subtype::UYVY:
    case subtype::Y211:
    case subtype::MJPG: return 16;
    case subtype::IYUV:
    case subtype::YV12:
    case subtype::NV12:
    case subtype::I420:
    case subtype::Y411:
    case subtype::Y41P: return 12;
    case subtype::YVU9: return 9;
    case subtype::Y800:
    case subtype::Y8:
    case subtype::GREY: return 8;
    // 0 means unknown, so test it before using it in a size.
    default: return 0;
    }
}

std::string subtypeLabel(uint32_t st)
{
    switch (st) {
    case subtype::RGB24: return "RGB24";
    case subtype::RGB32: return "RGB32";
    case subtype::RGB555: return "RGB555";
    case subtype::RGB565: return "RGB565";
    default: break;
    }
    std::string s;
    // Low byte first, as a FourCC is stored: 0x32595559 reads "YUY2". Bytes outside printable
    // ASCII become '?'.
    for (int i = 0; i < 4; ++i) {
        char c = char((st >> (8 * i)) & 0xFF);
        s += (c >= 32 && c < 127) ? c : '?';
    }
    return s;
}

}  // namespace capture
