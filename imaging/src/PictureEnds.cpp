#include "imaging/PictureEnds.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace picturefile {

namespace {

// Reads over a byte range; every read past its end fails.
class Bytes {
public:
    Bytes(const uchar *data, qint64 size) : data_(data), size_(size < 0 ? 0 : size) {}
    qint64 size() const { return size_; }
    bool has(qint64 at, qint64 count) const { return at >= 0 && count >= 0 && at <= size_ && count <= size_ - at; }
    uchar at(qint64 i) const { return data_[i]; }
    quint32 be16(qint64 i) const { return quint32(data_[i]) << 8 | data_[i + 1]; }
    quint32 be32(qint64 i) const { return be16(i) << 16 | be16(i + 2); }
    quint32 le16(qint64 i) const { return quint32(data_[i + 1]) << 8 | data_[i]; }
    quint32 le32(qint64 i) const { return le16(i + 2) << 16 | le16(i); }
    bool startsWith(const char *text, qint64 at = 0) const
    {
        const qint64 n = qint64(std::strlen(text));
        return has(at, n) && std::memcmp(data_ + at, text, size_t(n)) == 0;
    }

private:
    const uchar *data_;
    qint64 size_;
};

bool jpegComplete(const Bytes &b)
{
    qint64 pos = 2;
    for (;;) {
        if (!b.has(pos, 1) || b.at(pos) != 0xFF)
            return false;
        while (b.has(pos, 1) && b.at(pos) == 0xFF)
            ++pos;  // fill bytes
        if (!b.has(pos, 1))
            return false;
        const uchar marker = b.at(pos++);
        if (marker == 0xD9)
            return true;  // end of image
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // markers without a length
        if (!b.has(pos, 2))
            return false;
        const qint64 length = b.be16(pos);
        if (length < 2 || !b.has(pos, length))
            return false;
        pos += length;
        if (marker != 0xDA)
            continue;
        // The scan's coded data runs to the next marker that is not a
        // stuffed 0xFF 0x00, a restart marker or a fill byte.
        for (;;) {
            if (!b.has(pos, 2))
                return false;
            if (b.at(pos) != 0xFF) {
                ++pos;
                continue;
            }
            const uchar next = b.at(pos + 1);
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                pos += 2;
            else if (next == 0xFF)
                ++pos;
            else
                break;
        }
    }
}

// libjpeg's error manager that ends the decode on an error and on any warning
// that tells of damaged data: libjpeg itself only warns of those and fills
// the rest of the picture with grey.
struct StrictJpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf escape;
};

// The warnings of damaged data: every "Corrupt JPEG data: ..." (data cut
// before a marker, a bad code, extraneous bytes, a lost restart), an end of
// file inside the data, scans that do not fit together.
bool damageWarning(const jpeg_error_mgr &err)
{
    switch (err.msg_code) {
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
        return true;
    default:
        break;
    }
    const char *text = err.msg_code >= 0 && err.msg_code <= err.last_jpeg_message && err.jpeg_message_table
                           ? err.jpeg_message_table[err.msg_code]
                           : nullptr;
    return text && std::strncmp(text, "Corrupt JPEG data", 17) == 0;
}

[[noreturn]] void strictErrorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<StrictJpegErrors *>(cinfo->err)->escape, 1);
}

void strictEmitMessage(j_common_ptr cinfo, int level)
{
    if (level < 0 && damageWarning(*cinfo->err))
        std::longjmp(reinterpret_cast<StrictJpegErrors *>(cinfo->err)->escape, 1);
}

void silentOutput(j_common_ptr) {}

// Decodes every scan's coded data (at an eighth of the size: the coefficients
// are all read, only the pixels are not built) and says whether it went
// through without an error or a sign of damage. Locals that must survive the
// long jump are kept outside the jump's frame.
bool jpegDecodesClean(const uchar *data, qint64 size, jpeg_decompress_struct &cinfo, StrictJpegErrors &errors,
                      std::vector<JSAMPLE> &row)
{
    if (setjmp(errors.escape))
        return false;
    jpeg_mem_src(&cinfo, const_cast<uchar *>(data), static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    // Far beyond any camera's picture: not read, whatever it holds.
    if (quint64(cinfo.image_width) * cinfo.image_height > 400ull * 1000 * 1000)
        return false;
    cinfo.scale_num = 1;
    cinfo.scale_denom = 8;
    cinfo.dct_method = JDCT_IFAST;
    cinfo.do_fancy_upsampling = FALSE;
    cinfo.buffered_image = FALSE;
    if (!jpeg_start_decompress(&cinfo))
        return false;
    row.resize(size_t(cinfo.output_width) * size_t(cinfo.output_components));
    JSAMPROW rows[1] = {row.data()};
    while (cinfo.output_scanline < cinfo.output_height)
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1)
            return false;
    return jpeg_finish_decompress(&cinfo) == TRUE;
}

bool jpegDecodes(const uchar *data, qint64 size)
{
    jpeg_decompress_struct cinfo;
    StrictJpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = strictErrorExit;
    errors.base.emit_message = strictEmitMessage;
    errors.base.output_message = silentOutput;
    jpeg_create_decompress(&cinfo);
    std::vector<JSAMPLE> row;
    const bool clean = jpegDecodesClean(data, size, cinfo, errors, row);
    jpeg_destroy_decompress(&cinfo);
    return clean;
}

bool pngComplete(const Bytes &b)
{
    qint64 pos = 8;
    for (;;) {
        if (!b.has(pos, 8))
            return false;
        const qint64 length = b.be32(pos);
        if (length > 0x7FFFFFFF || !b.has(pos, 12 + length))
            return false;
        if (b.startsWith("IEND", pos + 4))
            return true;
        pos += 12 + length;
    }
}

bool bmpComplete(const Bytes &b)
{
    if (!b.has(0, 54))
        return false;
    const qint64 fileSize = b.le32(2);
    const qint64 pixels = b.le32(10);
    if (fileSize < 54 || fileSize > b.size() || pixels >= fileSize)
        return false;
    const qint64 headerSize = b.le32(14);
    const quint32 compression = b.le32(30);
    if (headerSize < 40 || (compression != 0 && compression != 3))
        return true;  // packed rows: the size in the header is all there is
    const qint64 width = qint32(b.le32(18));
    qint64 height = qint32(b.le32(22));
    const qint64 bits = b.le16(28);
    if (width <= 0 || height == 0 || bits == 0 || bits > 32)
        return false;
    if (height < 0)
        height = -height;
    const qint64 row = (width * bits + 31) / 32 * 4;
    return b.has(pixels, row * height);
}

// GIF sub-blocks from pos to their empty block; the position after it, or -1.
qint64 gifSubBlocks(const Bytes &b, qint64 pos)
{
    for (;;) {
        if (!b.has(pos, 1))
            return -1;
        const qint64 n = b.at(pos++);
        if (n == 0)
            return pos;
        if (!b.has(pos, n))
            return -1;
        pos += n;
    }
}

bool gifComplete(const Bytes &b)
{
    if (!b.has(0, 13))
        return false;
    qint64 pos = 13;
    if (b.at(10) & 0x80)
        pos += 3 << ((b.at(10) & 7) + 1);
    for (;;) {
        if (!b.has(pos, 1))
            return false;
        const uchar block = b.at(pos);
        if (block == 0x3B)
            return true;  // trailer
        if (block == 0x21) {
            pos = gifSubBlocks(b, pos + 2);
        } else if (block == 0x2C) {
            if (!b.has(pos, 11))
                return false;
            const uchar flags = b.at(pos + 9);
            pos += 10;
            if (flags & 0x80)
                pos += 3 << ((flags & 7) + 1);
            pos = gifSubBlocks(b, pos + 1);  // after the code size
        } else {
            return false;
        }
        if (pos < 0)
            return false;
    }
}

bool tiffComplete(const Bytes &b)
{
    const bool little = b.at(0) == 'I';
    const auto u16 = [&](qint64 i) { return little ? b.le16(i) : b.be16(i); };
    const auto u32 = [&](qint64 i) { return little ? b.le32(i) : b.be32(i); };
    if (!b.has(0, 8))
        return false;
    const qint64 dir = u32(4);
    if (dir < 8 || !b.has(dir, 2))
        return false;
    const qint64 entries = u16(dir);
    if (entries == 0 || !b.has(dir + 2, entries * 12 + 4))
        return false;
    const int typeSizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    qint64 offsets = -1, offsetsType = 0, counts = -1, countsType = 0, parts = -1;
    for (qint64 i = 0; i < entries; ++i) {
        const qint64 e = dir + 2 + i * 12;
        const quint32 tag = u16(e);
        const quint32 type = u16(e + 2);
        const qint64 count = u32(e + 4);
        const qint64 size = type < 13 ? typeSizes[type] * count : 0;
        const qint64 values = size <= 4 ? e + 8 : qint64(u32(e + 8));
        if (!b.has(values, size))
            return false;  // a value outside the file
        if ((tag == 273 || tag == 324) && (type == 3 || type == 4)) {
            offsets = values;
            offsetsType = type;
            parts = count;
        } else if ((tag == 279 || tag == 325) && (type == 3 || type == 4)) {
            counts = values;
            countsType = type;
            if (parts >= 0 && count != parts)
                return false;
            parts = count;
        }
    }
    if (offsets < 0 || counts < 0 || parts <= 0)
        return false;
    for (qint64 i = 0; i < parts; ++i) {
        const qint64 at = offsetsType == 3 ? u16(offsets + 2 * i) : u32(offsets + 4 * i);
        const qint64 n = countsType == 3 ? u16(counts + 2 * i) : u32(counts + 4 * i);
        if (!b.has(at, n))
            return false;
    }
    return true;
}

bool tgaComplete(const Bytes &b)
{
    static const char footer[] = "TRUEVISION-XFILE.";
    return b.size() >= 18 + 26 && b.startsWith(footer, b.size() - 18) && b.at(b.size() - 1) == 0;
}

}  // namespace

bool pictureFileComplete(const uchar *data, qint64 size)
{
    if (!data || size < 8)
        return false;
    const Bytes b(data, size);
    if (b.at(0) == 0xFF && b.at(1) == 0xD8)
        return jpegComplete(b) && jpegDecodes(data, size);
    if (b.startsWith("\x89PNG\r\n\x1a\n"))
        return pngComplete(b);
    if (b.startsWith("BM"))
        return bmpComplete(b);
    if (b.startsWith("GIF87a") || b.startsWith("GIF89a"))
        return gifComplete(b);
    const bool tiffLittle = b.startsWith("II*") && b.at(3) == 0;
    const bool tiffBig = b.startsWith("MM") && b.at(2) == 0 && b.at(3) == 42;
    if (tiffLittle || tiffBig)
        return tiffComplete(b);
    return tgaComplete(b);
}

}  // namespace picturefile
