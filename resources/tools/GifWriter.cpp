/*
 * Turns a list of images into the bytes of a looping GIF, built up in memory. The header and one
 * shared colour table come first, then each frame is mapped to table indices, packed as LZW codes
 * and appended behind its control and image blocks. paletteIndex and palette describe the same
 * table from two sides, so a change to one needs the matching change in the other. No state
 * outlives a call.
 */
#include "GifWriter.h"

#include <cstdint>

namespace resources::tools {

namespace {

constexpr int kCodeSize = 8;                 // LZW minimum code size
constexpr int kClear = 1 << kCodeSize;       // 256
constexpr int kEnd = kClear + 1;             // 257
// After a clear the decoder's next free entry is 258 and each literal but the first adds one, so
// 200 literals fill up to 456, short of the 512 where codes grow to 10 bits.
constexpr int kCodesPerClear = 200;          // keeps every code 9 bits wide

// Rounds to the nearest of six levels 51 apart: 25 gives 0, 26 gives 1 and 255 gives 5.
int cubeLevel(int channel) { return (channel * 5 + 127) / 255; }

std::uint8_t paletteIndex(QRgb pixel)
{
    if (qAlpha(pixel) < 128)
        return 0;
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    // Greys that are multiples of 51 are exact in the cube and go there. Grey 128 becomes 217 + 19
    // = 236, which palette() turns back into 128.
    if (r == g && g == b && (r % 51) != 0)
        return static_cast<std::uint8_t>(217 + r * 38 / 255); // greys 217..255
    // Red 242, green 107, blue 33 have levels 5, 2 and 1, so the index is 1 + 180 + 12 + 1 = 194,
    // shown as 255, 102, 51.
    return static_cast<std::uint8_t>(1 + cubeLevel(r) * 36 + cubeLevel(g) * 6 + cubeLevel(b));
}

QByteArray palette()
{
    QByteArray table(256 * 3, '\0');
    for (int i = 0; i < 216; ++i) {
        table[(1 + i) * 3 + 0] = static_cast<char>((i / 36) * 51);
        table[(1 + i) * 3 + 1] = static_cast<char>(((i / 6) % 6) * 51);
        table[(1 + i) * 3 + 2] = static_cast<char>((i % 6) * 51);
    }
    for (int i = 217; i < 256; ++i) {
        // Inverse of the grey mapping above: the middle of each bucket.
        const int grey = ((i - 217) * 255 + 19) / 38;
        table[i * 3 + 0] = table[i * 3 + 1] = table[i * 3 + 2] = static_cast<char>(grey);
    }
    return table;
}

// Packs codes lowest bit first, as GIF wants. put() does not mask, so a code must fit its width.
// At most 7 bits wait between calls, so a 9-bit code fits the buffer easily.
class BitPacker {
public:
    void put(int code, int width)
    {
        buffer_ |= static_cast<std::uint32_t>(code) << bits_;
        bits_ += width;
        while (bits_ >= 8) {
            bytes_.append(static_cast<char>(buffer_ & 0xFF));
            buffer_ >>= 8;
            bits_ -= 8;
        }
    }
    // Pads the last byte with zero bits. bytes_ is kept, so each stream needs a fresh packer.
    QByteArray finish()
    {
        if (bits_ > 0)
            bytes_.append(static_cast<char>(buffer_ & 0xFF));
        buffer_ = 0;
        bits_ = 0;
        return bytes_;
    }

private:
    QByteArray bytes_;
    std::uint32_t buffer_ = 0;
    int bits_ = 0;
};

// Every pixel is sent as its own literal code, with a clear code often enough
// that the decoder's table never widens the codes: valid LZW, no compression.
QByteArray literalLzw(const std::vector<std::uint8_t> &indices)
{
    BitPacker packer;
    const int width = kCodeSize + 1;
    int sinceClear = 0;
    packer.put(kClear, width);
    for (std::uint8_t index : indices) {
        if (sinceClear == kCodesPerClear) {
            packer.put(kClear, width);
            sinceClear = 0;
        }
        packer.put(index, width);
        ++sinceClear;
    }
    packer.put(kEnd, width);
    const QByteArray data = packer.finish();
    QByteArray blocks;
    // GIF data goes in blocks of at most 255 bytes behind a length byte, ended by a zero length.
    // 653 bytes become 255, 255 and 143.
    for (int pos = 0; pos < data.size(); pos += 255) {
        const int n = std::min(255, data.size() - pos);
        blocks.append(static_cast<char>(n));
        blocks.append(data.mid(pos, n));
    }
    blocks.append('\0');
    return blocks;
}

void put16(QByteArray &out, int value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

} // namespace

QByteArray encodeAnimatedGif(const std::vector<QImage> &frames, int delayCs)
{
    if (frames.empty())
        return {};
    const QSize size = frames.front().size();
    // Frames are read with the first one's width and height, so a smaller one would be read past
    // its end.
    for (const QImage &frame : frames) {
        if (frame.size() != size || size.isEmpty())
            return {};
    }
    QByteArray out("GIF89a");
    put16(out, size.width());
    put16(out, size.height());
    out.append(static_cast<char>(0xF7)); // global table of 256 entries
    out.append('\0');                    // background index
    out.append('\0');                    // aspect
    out.append(palette());
    // The length is given because the text holds zero bytes, where a plain append would stop.
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19); // loop forever
    for (const QImage &frame : frames) {
        // paletteIndex needs colours not multiplied by alpha, in 32-bit pixels that can be read as
        // QRgb.
        const QImage argb = frame.convertToFormat(QImage::Format_ARGB32);
        std::vector<std::uint8_t> indices;
        indices.reserve(static_cast<size_t>(size.width() * size.height()));
        for (int y = 0; y < size.height(); ++y) {
            const QRgb *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            for (int x = 0; x < size.width(); ++x)
                indices.push_back(paletteIndex(row[x]));
        }
        out.append("\x21\xF9\x04", 3);
        // Clearing each frame before the next keeps old pixels from showing through transparent
        // ones.
        out.append(static_cast<char>((2 << 2) | 1)); // restore to background, transparent index
        put16(out, delayCs);
        out.append('\0');                            // transparent index 0
        out.append('\0');                            // end of the extension
        out.append('\x2C');
        put16(out, 0);
        put16(out, 0);
        put16(out, size.width());
        put16(out, size.height());
        out.append('\0');
        out.append(static_cast<char>(kCodeSize));
        out.append(literalLzw(indices));
    }
    out.append('\x3B');
    return out;
}

} // namespace resources::tools
