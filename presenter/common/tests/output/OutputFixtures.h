#pragma once
// Picture fixtures built at test time and the outside tools that check PDF files.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace output_test {

// A picture with a gradient, so JPEG data is not trivial.
inline QImage testPicture(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, colour);
    g.setColorAt(1, colour.darker(200));
    p.fillRect(image.rect(), g);
    return image;
}

inline QByteArray jpegBytes(const QImage &image, bool progressive = false)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return data;
}

inline bool writeBytes(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.flush();
}

// Qt's JPEG (JFIF first) as it is.
inline bool writeJfifJpeg(const QString &path, const QImage &image)
{
    return writeBytes(path, jpegBytes(image));
}

// A camera-style JPEG: the JFIF segment replaced by an Exif segment (big-endian
// TIFF header, one empty IFD), so the file starts FF D8 FF E1.
inline bool writeExifFirstJpeg(const QString &path, const QImage &image)
{
    QByteArray data = jpegBytes(image);
    if (data.size() < 4 || uchar(data[2]) != 0xFF || uchar(data[3]) != 0xE0)
        return false;
    const int app0Length = (uchar(data[4]) << 8) | uchar(data[5]);
    const QByteArray rest = data.mid(4 + app0Length);
    QByteArray payload("Exif\0\0", 6);
    payload += QByteArray("MM\0*\0\0\0\x08", 8);  // TIFF header, IFD at 8
    payload += QByteArray("\0\0\0\0\0\0", 6);      // no entries, no next IFD
    QByteArray app1("\xFF\xE1", 2);
    const int length = payload.size() + 2;
    app1 += char(length >> 8);
    app1 += char(length & 0xFF);
    app1 += payload;
    return writeBytes(path, QByteArray("\xFF\xD8", 2) + app1 + rest);
}

// A progressive JPEG (start of frame FF C2).
inline bool writeProgressiveJpeg(const QString &path, const QImage &image)
{
    return writeBytes(path, jpegBytes(image, true));
}

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Standard output of a tool; empty when it fails.
inline QString runTool(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return QString();
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// Page sizes in points as pdfinfo reports them, in page order.
inline QList<QSizeF> pdfPageSizes(const QString &path)
{
    int code = -1;
    const QString info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                               QStringLiteral("-l"), QStringLiteral("999"), path},
                                 &code);
    QList<QSizeF> sizes;
    if (code != 0)
        return sizes;
    const QRegularExpression re(QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                QRegularExpression::MultilineOption);
    auto it = re.globalMatch(info);
    while (it.hasNext()) {
        const auto m = it.next();
        sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return sizes;
}

inline int pdfPageCount(const QString &path)
{
    int code = -1;
    const QString info = runTool(QStringLiteral("pdfinfo"), {path}, &code);
    const QRegularExpression re(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const auto m = re.match(info);
    return code == 0 && m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace output_test
