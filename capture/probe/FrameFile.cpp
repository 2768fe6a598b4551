#include "FrameFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <QSaveFile>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

QString systemReason(int error) { return error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QString(); }

// Writes all of `bytes` to `file` and makes it durable. QSaveFile alone misses a
// write cut short at the end (the last buffered block is flushed by commit()
// without checking), so every step is checked here before the commit.
QString writeAll(QSaveFile& file, const QByteArray& bytes)
{
    errno = 0;
    const qint64 written = file.write(bytes);
    if (written != bytes.size()) {
        const QString why = file.error() != QFileDevice::NoError ? file.errorString() : systemReason(errno);
        return QString("only %1 of %2 bytes written%3")
            .arg(written < 0 ? 0 : written)
            .arg(bytes.size())
            .arg(why.isEmpty() ? QString() : " (" + why + ")");
    }
    errno = 0;
    if (!file.flush()) {
        const QString why = systemReason(errno);
        return why.isEmpty() ? file.errorString() : why;
    }
    if (::fsync(file.handle()) != 0 && errno != EINVAL) return systemReason(errno);
    return {};
}

}  // namespace

bool writePngFile(const QImage& image, const QString& path, QString* error)
{
    QString reason;
    bool ok = false;
    QByteArray png;
    if (image.isNull()) {
        reason = "empty picture";
    } else {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter encoder(&buffer, "PNG");
        if (!encoder.write(image)) reason = "PNG encoding failed: " + encoder.errorString();
    }
    if (reason.isEmpty()) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            reason = file.errorString();
        } else {
            reason = writeAll(file, png);
            if (!reason.isEmpty())
                file.cancelWriting();
            else if (!file.commit())
                reason = file.errorString();
            else
                ok = true;
        }
    }
    if (!ok && reason.isEmpty()) reason = "write failed";
    if (error) *error = ok ? QString() : reason;
    return ok;
}
