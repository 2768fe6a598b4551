/*
 * Makes test pictures and measures the pixels of grabs. The PNG writer streams one repeated row
 * through zlib and writes compressed data out in pieces, so memory does not grow with the
 * picture's height. The measuring functions sample a grid: pixelShare puts a colour test on top of
 * pointShare, while distinctColours walks its own grid, clipped to the image.
 */
#include "suite_testsupport/Pictures.h"

#include <QColor>
#include <QFile>
#include <QPainter>
#include <QSet>

#include <zlib.h>

#include <vector>

namespace suite_test {

namespace {

void putBigEndian32(QByteArray &out, quint32 v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// A PNG chunk is length, type, data and CRC. The length counts the data alone, while the CRC
// covers type and data, hence the skip of the first 4 bytes.
bool writeChunk(QFile &file, const char *type, const QByteArray &data)
{
    QByteArray chunk;
    putBigEndian32(chunk, quint32(data.size()));
    chunk.append(type, 4).append(data);
    const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(chunk.constData() + 4),
                            uInt(chunk.size() - 4));
    putBigEndian32(chunk, quint32(crc));
    return file.write(chunk) == chunk.size();
}

}  // namespace

bool writeLargePng(const QString &path, int w, int h)
{
    if (w <= 0 || h <= 0)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool ok = file.write("\x89PNG\r\n\x1a\n", 8) == 8;
    QByteArray header;
    putBigEndian32(header, quint32(w));
    putBigEndian32(header, quint32(h));
    header.append(char(8)).append(char(0)).append(char(0)).append(char(0)).append(char(0));  // 8-bit grey
    ok = ok && writeChunk(file, "IHDR", header);

    z_stream z{};
    if (!ok || deflateInit(&z, 1) != Z_OK)
        return false;
    // Each PNG row starts with a filter byte, so a row takes w + 1 bytes.
    std::vector<unsigned char> row(size_t(w) + 1, 0xff);
    row[0] = 0;  // no filter
    std::vector<unsigned char> out(1 << 16);
    QByteArray idat;
    // Runs h + 1 rounds: one for each row, then one without input that finishes the stream.
    for (int y = 0; ok && y <= h; ++y) {
        const bool last = y == h;
        z.next_in = last ? nullptr : row.data();
        z.avail_in = last ? 0 : uInt(row.size());
        int result = Z_OK;
        // A full output buffer may mean that more is waiting, so deflate is called again; the last
        // round goes on until the stream's end.
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            result = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            idat.append(reinterpret_cast<const char *>(out.data()), int(out.size() - z.avail_out));
        } while (z.avail_out == 0 || (last && result != Z_STREAM_END));
        // Compressed data is gathered to just over 1 MiB before it becomes a chunk, and the last
        // round writes the rest.
        if (idat.size() > (1 << 20) || (last && !idat.isEmpty())) {
            ok = writeChunk(file, "IDAT", idat);
            idat.clear();
        }
    }
    deflateEnd(&z);
    ok = ok && writeChunk(file, "IEND", QByteArray());
    return ok && file.flush();
}

QImage quarters(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    // The right and lower quarters take the odd pixel: 5 x 3 splits into widths 2 and 3, heights 1
    // and 2.
    p.fillRect(0, 0, w / 2, h / 2, Qt::red);
    p.fillRect(w / 2, 0, w - w / 2, h / 2, Qt::green);
    p.fillRect(0, h / 2, w / 2, h - h / 2, Qt::blue);
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::yellow);
    return image;
}

bool hasDarkPixel(const QImage &image)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                return true;
    return false;
}

// `step` must be at least 1, or the loops would not advance. A 10 x 10 area with step 4 is sampled
// at offsets 0, 4 and 8, nine points in all.
double pointShare(const QRect &area, int step, const std::function<bool(int x, int y)> &test, const QRect &skip)
{
    int hits = 0, all = 0;
    for (int y = area.top(); y <= area.bottom(); y += step) {
        for (int x = area.left(); x <= area.right(); x += step) {
            if (skip.contains(x, y))
                continue;
            ++all;
            hits += test(x, y) ? 1 : 0;
        }
    }
    return all ? double(hits) / all : 0.0;
}

// Reads the image without clipping, so `area` must lie inside it.
double pixelShare(const QImage &image, const QRect &area, const std::function<bool(QRgb)> &test, int step)
{
    return pointShare(area, step, [&](int x, int y) { return test(image.pixel(x, y)); });
}

int distinctColours(const QImage &image, const QRect &area, int step, QRgb mask)
{
    QSet<QRgb> colours;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); y += step)
        for (int x = r.left(); x <= r.right(); x += step)
            colours.insert(image.pixel(x, y) & mask);
    return colours.size();
}

}  // namespace suite_test
