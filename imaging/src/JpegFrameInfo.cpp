/*
 * Finds the pixel size and component count of a baseline JFIF picture without decoding it. The
 * code checks the fixed opening bytes, then steps from segment to segment by their length fields
 * until it meets the FF C0 frame header.
 */
#include <imaging/JpegFrameInfo.h>

#include <cstring>

namespace {
inline uint32_t be16(const uint8_t* p)
{
    return (uint32_t(p[0]) << 8) | p[1];
}
} // namespace

bool readJfifFrameInfo(const uint8_t* data, size_t size, JpegFrameInfo& info)
{
    // Cleared first, so each false return leaves zeros in info.
    info = JpegFrameInfo{};
    if (!data || size < 11)
        return false;
    static const uint8_t kStart[4] = {0xFF, 0xD8, 0xFF, 0xE0};
    if (std::memcmp(data, kStart, 4) != 0 || std::memcmp(data + 6, "JFIF", 5) != 0)
        return false;

    size_t pos = 4;
    // A length counts its own two bytes but not the marker. With length 16 the first step goes
    // from 4 to 20, where the next FF must stand.
    size_t length = be16(data + 4);
    for (;;) {
        pos += length;
        if (pos + 1 >= size || data[pos] != 0xFF)
            return false;
        if (data[pos + 1] == 0xC0) {
            // FF C0, Lf, P, Y, X, Nf, then 3 bytes a component. Baseline
            // means 8-bit samples; a header claiming other precision is damage.
            if (pos + 10 > size)
                return false;
            const size_t lf = be16(data + pos + 2);
            if (data[pos + 4] != 8)
                return false;
            const int height = int(be16(data + pos + 5));
            const int width = int(be16(data + pos + 7));
            const int nf = data[pos + 9];
            if (lf < 8 + 3 * size_t(nf) || pos + 2 + lf > size || width == 0 || height == 0)
                return false;
            info.width = width;
            info.height = height;
            info.components = nf;
            return true;
        }
        if (pos + 4 > size)
            return false;
        length = be16(data + pos + 2);
        if (length < 2)
            return false;
        pos += 2;
        if (pos >= size)
            return false;
    }
}
