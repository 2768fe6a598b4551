/*
 * Encodes pictures and puts them into files so that an existing file is replaced only once the new
 * one is complete. writePicture fills a temporary file beside the target: JPEG, PNG and BMP stream
 * into it, while other formats pass through encodePicture, which uses the GIF and TGA encoders
 * here or Qt's writer. Permissions, closing and the refusal check follow, and a rename comes last.
 * replaceFile performs that final step for a file made elsewhere. Failures return false or an
 * empty array, with the reason in the optional error string.
 */
#include "imaging/PictureWriter.h"
#include "imaging/FileReplacement.h"

#include "ColourQuantiser.h"
#include "imaging/SystemWriteDevice.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QTemporaryFile>

#include <gif_lib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace picturefile {

namespace {

// GIF and TGA store each side in an unsigned 16-bit field, so a longer side could not be written.
constexpr int kMaxSide = 65535;

// Returns false so that a caller can report and leave in one statement; a null error drops the
// text.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

QByteArray failBytes(QString *error, const QString &text)
{
    fail(error, text);
    return QByteArray();
}

// Used when the target does not exist yet. QTemporaryFile creates its file for the owner alone,
// and without this a new picture would stay unreadable to others.
constexpr QFile::Permissions kNewFilePermissions =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;

// Qt's JPEG, PNG and BMP writers write straight on: their output goes into the
// temporary file as it is made.
bool streamsToFile(Format format)
{
    return format == Format::Jpeg || format == Format::Png || format == Format::Bmp;
}

// Null for GIF, TGA and Unknown, which have no Qt writer here; encodePicture takes the first two
// out beforehand and reports a null as an unknown format.
const char *qtFormatName(Format format)
{
    switch (format) {
    case Format::Jpeg: return "jpg";
    case Format::Bmp: return "bmp";
    case Format::Png: return "png";
    case Format::Tiff: return "tif";
    default: return nullptr;
    }
}

// Low byte first, as GIF and TGA style headers expect: 300 (0x012c) becomes 2c 01.
void putLe16(QByteArray &out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

// Indexes and colour table of a picture for GIF: exact when it has at most 256
// colours, else reduced to 256 (see ColourQuantiser.h).
struct Indexed {
    // One index per pixel, row after row without padding, so row y starts at y times the width.
    std::vector<GifByteType> pixels;
    std::vector<GifColorType> colours;
};

// Gives each new colour the next free index in order of appearance. Returns false at the 257th
// colour and then leaves out half filled, which is why indexPicture passes a scratch object.
bool exactColours(const QImage &rgb, Indexed &out)
{
    QHash<QRgb, int> table;
    const int w = rgb.width();
    const int h = rgb.height();
    out.pixels.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        GifByteType *dst = out.pixels.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            // The top byte is cleared so that the key holds colour only.
            const QRgb c = row[x] & 0xffffff;
            auto it = table.constFind(c);
            if (it == table.constEnd()) {
                if (table.size() == 256)
                    return false;
                // The index is the table's size before the insertion, which is also the position
                // the colour takes in out.colours: the first colour gets 0, the second 1.
                it = table.insert(c, table.size());
                out.colours.push_back(GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))});
            }
            dst[x] = GifByteType(*it);
        }
    }
    return true;
}

// Overwrites both vectors, so nothing from an earlier attempt remains.
void reduceColours(const QImage &rgb, Indexed &out)
{
    const QuantisedPicture reduced = quantiseColours(rgb, 256);
    out.colours.clear();
    for (QRgb c : reduced.colours)
        out.colours.push_back(GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))});
    out.pixels.assign(reduced.indexes.begin(), reduced.indexes.end());
}

// Tries three ways in turn: the picture's own palette, an exact table, then a reduced one. A
// palette picture keeps its indexes and colour order, duplicates and unused entries included.
void indexPicture(const QImage &image, Indexed &out)
{
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
        image.format() == QImage::Format_MonoLSB) {
        const QImage eight = image.convertToFormat(QImage::Format_Indexed8);
        const QVector<QRgb> table = eight.colorTable();
        // A palette picture without a colour table goes on to the RGB path below.
        if (!table.isEmpty()) {
            for (QRgb c : table)
                out.colours.push_back(GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))});
            const int w = eight.width();
            out.pixels.resize(size_t(w) * size_t(eight.height()));
            for (int y = 0; y < eight.height(); ++y) {
                const uchar *row = eight.constScanLine(y);
                // An index beyond the table falls back to entry 0, so that no pixel points outside
                // the palette; with 16 entries, 20 becomes 0.
                for (int x = 0; x < w; ++x)
                    out.pixels[size_t(y) * size_t(w) + size_t(x)] =
                        GifByteType(row[x] < table.size() ? row[x] : 0);
            }
            return;
        }
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Indexed exact;
    if (exactColours(rgb, exact)) {
        out = std::move(exact);
        return;
    }
    reduceColours(rgb, out);
}

// Output callback for giflib: UserData is the array handed to EGifOpen. Returning the full length
// reports success, since giflib takes a different count as a failed write.
int writeToArray(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

}  // namespace

// Takes the suffix without its dot and ignores case, so "JPG" and "jpeg" both give Jpeg.
Format formatForSuffix(const QString &suffix)
{
    const QString s = suffix.toLower();
    if (s == QLatin1String("jpg") || s == QLatin1String("jpeg"))
        return Format::Jpeg;
    if (s == QLatin1String("bmp"))
        return Format::Bmp;
    if (s == QLatin1String("png"))
        return Format::Png;
    if (s == QLatin1String("tif") || s == QLatin1String("tiff"))
        return Format::Tiff;
    if (s == QLatin1String("gif"))
        return Format::Gif;
    if (s == QLatin1String("tga"))
        return Format::Tga;
    return Format::Unknown;
}

// Only the part after the last dot counts: "scan.v2.png" gives Png, and a name without a dot gives
// Unknown.
Format formatForPath(const QString &path)
{
    return formatForSuffix(QFileInfo(path).suffix());
}

// Writes one full-size image with a global colour table. Any giflib failure yields an empty array,
// even if some bytes were already produced.
QByteArray encodeGif(const QImage &image, QString *error)
{
    if (image.isNull())
        return failBytes(error, QStringLiteral("encodeGif: no picture"));
    if (image.width() > kMaxSide || image.height() > kMaxSide)
        return failBytes(error, QStringLiteral("encodeGif: the picture is too large for GIF"));
    Indexed indexed;
    indexPicture(image, indexed);

    // The colour table holds a power of two entries (at least 2).
    int tableSize = 2;
    // Five colours give a table of 8 and 3 bits; a single colour still gives 2 entries and 1 bit.
    // The added entries are black and no pixel refers to them.
    while (tableSize < int(indexed.colours.size()))
        tableSize *= 2;
    indexed.colours.resize(size_t(tableSize), GifColorType{0, 0, 0});
    int bits = 1;
    while ((1 << bits) < tableSize)
        ++bits;

    QByteArray out;
    int code = 0;
    GifFileType *gif = EGifOpen(&out, writeToArray, &code);
    if (!gif)
        return failBytes(error, QStringLiteral("encodeGif: %1").arg(QString::fromLatin1(GifErrorString(code))));
    // giflib copies the colours into the map, and copies the map again for the screen description,
    // so this one stays ours to free.
    ColorMapObject *map = GifMakeMapObject(tableSize, indexed.colours.data());
    bool ok = map && EGifPutScreenDesc(gif, image.width(), image.height(), bits, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < image.height(); ++y)
        ok = EGifPutLine(gif, indexed.pixels.data() + size_t(y) * size_t(image.width()), image.width()) == GIF_OK;
    // Read before closing, because EGifCloseFile frees the structure that holds it.
    const int lastError = gif->Error;
    if (map)
        GifFreeMapObject(map);
    int closeError = 0;
    // Closing writes the end of the stream, so it must succeed too; the earlier error, if there is
    // one, is the one reported.
    if (EGifCloseFile(gif, &closeError) != GIF_OK)
        ok = false;
    if (!ok)
        return failBytes(error, QStringLiteral("encodeGif: %1")
                                    .arg(QString::fromLatin1(GifErrorString(lastError ? lastError : closeError))));
    return out;
}

// Writes an 18-byte header, uncompressed rows from top to bottom and a 26-byte footer. Pictures
// with an alpha channel take four bytes a pixel, others three.
QByteArray encodeTga(const QImage &image, QString *error)
{
    if (image.isNull())
        return failBytes(error, QStringLiteral("encodeTga: no picture"));
    if (image.width() > kMaxSide || image.height() > kMaxSide)
        return failBytes(error, QStringLiteral("encodeTga: the picture is too large for TGA"));
    const bool alpha = image.hasAlphaChannel();
    // Neither format is premultiplied, so the stored colours are the plain ones even where a pixel
    // is partly transparent.
    const QImage src = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int w = src.width();
    const int h = src.height();
    const int bytes = alpha ? 4 : 3;

    QByteArray out;
    out.reserve(18 + w * h * bytes + 26);
    out.append(char(0));  // no image id
    out.append(char(0));  // no colour map
    out.append(char(2));  // uncompressed true colour
    out.append(5, char(0));  // colour map specification
    putLe16(out, 0);  // x origin
    putLe16(out, 0);  // y origin
    putLe16(out, w);
    putLe16(out, h);
    out.append(char(bytes * 8));
    // Alpha bits; origin top-left (readers that keep the stored row order and
    // only tag the orientation then still give the right picture).
    out.append(char((alpha ? 8 : 0) | 0x20));
    const int headerSize = out.size();
    // Sized once so that the loop can write through a bare pointer; dst must advance by exactly w
    // * h * bytes.
    out.resize(headerSize + w * h * bytes);
    char *dst = out.data() + headerSize;
    for (int y = 0; y < h; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = row[x];
            *dst++ = char(qBlue(c));
            *dst++ = char(qGreen(c));
            *dst++ = char(qRed(c));
            if (alpha)
                *dst++ = char(qAlpha(c));
        }
    }
    // Version 2 footer without extension or developer areas.
    out.append(8, char(0));
    out.append("TRUEVISION-XFILE.", 17);
    out.append(char(0));
    return out;
}

// GIF and TGA ignore quality. For Qt's formats a negative quality leaves the writer's default in
// place.
QByteArray encodePicture(const QImage &image, Format format, int quality, QString *error)
{
    if (format == Format::Gif)
        return encodeGif(image, error);
    if (format == Format::Tga)
        return encodeTga(image, error);
    const char *name = qtFormatName(format);
    if (!name)
        return failBytes(error, QStringLiteral("encodePicture: unknown picture format"));
    if (image.isNull())
        return failBytes(error, QStringLiteral("encodePicture: no picture"));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, name);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        return failBytes(error, QStringLiteral("encodePicture: %1").arg(writer.errorString()));
    return out;
}

// The target is untouched until the rename. On an earlier failure the temporary file's destructor
// deletes it.
bool writePicture(const QString &path, const QImage &image, Format format, int quality, QString *error)
{
    if (path.isEmpty())
        return fail(error, QStringLiteral("writePicture: no file name"));
    if (image.isNull())
        return fail(error, QStringLiteral("writePicture: no picture"));
    if (format == Format::Unknown)
        return fail(error, QStringLiteral("writePicture: unknown picture format of %1").arg(path));

    const QFileInfo target(path);
    // Placed in the target's own directory because a rename cannot cross file systems: /a/b.png is
    // built as /a/.b.png.XXXXXX, the last part filled in by Qt.
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return fail(error, QStringLiteral("writePicture: %1: %2").arg(path, file.errorString()));
    // Written straight onto the file's descriptor: a write that fails (a full
    // disk) keeps the system's reason.
    SystemWriteDevice out(file.handle());
    QString why;
    bool ok = false;
    if (streamsToFile(format)) {
        QImageWriter writer(&out, qtFormatName(format));
        if (quality >= 0)
            writer.setQuality(quality);
        // The device is asked as well, since the writer can report success although a write
        // beneath it failed; the device's reason is preferred below.
        ok = writer.write(image) && !out.failed();
        if (!ok)
            why = out.failed() ? out.failure() : writer.errorString();
    } else {
        // Encoded in memory first: the TIFF writer seeks and may drop a failed
        // write, so only a plain write of complete bytes is checked reliably.
        const QByteArray bytes = encodePicture(image, format, quality, error);
        // encodePicture has already put its reason into error.
        if (bytes.isEmpty())
            return false;
        ok = out.write(bytes) == bytes.size();
        if (!ok)
            why = out.failure();
    }
    if (!ok)
        return fail(error, QStringLiteral("writePicture: %1: %2").arg(path, why.isEmpty() ? file.errorString() : why));
    // The permissions of the file replaced, else those of a new file.
    file.setPermissions(target.exists() ? QFile::permissions(path) : kNewFilePermissions);
    // Closed before the rename, so that an error found on closing still keeps the old file.
    file.close();
    if (file.error() != QFileDevice::NoError)
        return fail(error, QStringLiteral("writePicture: %1: %2").arg(path, file.errorString()));
    // A file the user made read-only is kept (the rename alone would replace it).
    const QString refused = replacementRefusal(path);
    if (!refused.isEmpty())
        return fail(error, QStringLiteral("writePicture: %1: %2").arg(path, refused));
    // On POSIX systems this replaces the target in one step: a reader opening the path finds the
    // old file or the new one, not a partial one.
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(error, QStringLiteral("writePicture: %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    // The temporary name no longer exists, so there is nothing left to delete.
    file.setAutoRemove(false);
    return true;
}

bool writePicture(const QString &path, const QImage &image, int quality, QString *error)
{
    return writePicture(path, image, formatForPath(path), quality, error);
}

// Takes charge of source: it is moved onto target or, if that is refused or fails, deleted. Only
// the check for empty names leaves it in place.
bool replaceFile(const QString &source, const QString &target, QString *error)
{
    if (source.isEmpty() || target.isEmpty())
        return fail(error, QStringLiteral("replaceFile: no file name"));
    const QString refused = replacementRefusal(target);
    if (!refused.isEmpty()) {
        QFile::remove(source);
        return fail(error, QStringLiteral("replaceFile: %1: %2").arg(target, refused));
    }
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0) {
        // Fetched before the removal, which may overwrite errno.
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(source);
        return fail(error, QStringLiteral("replaceFile: %1: %2").arg(target, why));
    }
    return true;
}

}  // namespace picturefile
