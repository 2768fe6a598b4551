#include "presenter/CaptureLeftovers.h"

#include "presenter/VideoFileCheck.h"

#include "imaging/PictureEnds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

namespace presenter {

namespace {

enum class Kind { None, Picture, RecordingVideo, RecordingJoin, RecordingView };

const QRegularExpression &writerTempName()
{
    static const QRegularExpression name(QStringLiteral("^\\.(.+\\.[^.]+)\\.[A-Za-z0-9]{6}$"));
    return name;
}

// The kind of a hidden leftover and the name it was to get.
Kind leftoverKind(const QString &fileName, QString *target)
{
    static const QRegularExpression recording(QStringLiteral("^\\.(.+)\\.(video|join|view)\\.[^.]+$"));
    QRegularExpressionMatch m = recording.match(fileName);
    if (m.hasMatch()) {
        *target = m.captured(1);
        if (m.captured(2) == QLatin1String("view"))
            return Kind::RecordingView;
        return m.captured(2) == QLatin1String("video") ? Kind::RecordingVideo : Kind::RecordingJoin;
    }
    m = writerTempName().match(fileName);
    if (m.hasMatch()) {
        *target = m.captured(1);
        return Kind::Picture;
    }
    return Kind::None;
}

// A picture whose blocks reach their end mark and that then decodes whole
// (held to a sane size) where a decoder for it exists, or a PDF with its end
// marker. A decoder alone fills a picture cut short with grey and calls it
// read; a JPEG's data was decoded by the end check, warnings counting.
bool completePicture(const QString &path, const QString &target)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16)
        return false;
    if (target.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        if (f.read(5) != "%PDF-")
            return false;
        f.seek(qMax<qint64>(0, f.size() - 64));
        return f.readAll().contains("%%EOF");
    }
    const uchar *bytes = f.map(0, f.size());
    const bool whole = bytes ? picturefile::pictureFileComplete(bytes, f.size()) : picturefile::pictureFileComplete(f.readAll());
    if (bytes)
        f.unmap(const_cast<uchar *>(bytes));
    f.close();
    if (!whole)
        return false;
    // Named by the final name's suffix: TGA has no signature to be known by.
    const QByteArray format = QFileInfo(target).suffix().toLower().toLatin1();
    if (format == "jpg" || format == "jpeg")
        return true;
    if (!QImageReader::supportedImageFormats().contains(format))
        return true;  // no decoder here for this kind: its end mark holds
    QImageReader reader(path, format);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > 100LL * 1000 * 1000)
        return false;
    QImage image;
    return reader.read(&image) && image.size() == size;
}

// Whether the name is one our picture writers make: a picture in a format
// they write, or a PDF.
bool pictureName(const QString &target)
{
    static const QStringList suffixes = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                         QStringLiteral("bmp"), QStringLiteral("tif"),  QStringLiteral("tiff"),
                                         QStringLiteral("gif"), QStringLiteral("tga"),  QStringLiteral("pdf")};
    return suffixes.contains(QFileInfo(target).suffix().toLower());
}

void cleanFolder(const QString &folder, int minimumAgeSecs, const QDateTime &now, LeftoverCount &count)
{
    const QFileInfoList hidden =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &info : hidden) {
        QString target;
        const Kind kind = leftoverKind(info.fileName(), &target);
        if (kind == Kind::None || (kind == Kind::Picture && !pictureName(target)))
            continue;  // not ours
        if (info.lastModified().secsTo(now) < minimumAgeSecs)
            continue;  // perhaps still being written
        const QString path = info.absoluteFilePath();
        const QString finalPath = folder + QLatin1Char('/') + target;
        bool complete = false;
        if (kind == Kind::Picture)
            complete = completePicture(path, target);
        else if (kind == Kind::RecordingVideo)
            // A grab the program did not see end (it was killed meanwhile)
            // may have finished its file, or been stopped by a full disk.
            // Its packets first, which finds a file cut short without
            // decoding it; only a whole-looking one is decoded.
            complete = info.size() > 0 &&
                       recording::checkVideoFile(path, recording::VideoCheckDepth::Packets).whole &&
                       recording::checkVideoFile(path, recording::VideoCheckDepth::Decode).whole;
        if (complete && !QFileInfo::exists(finalPath) && QFile::rename(path, finalPath)) {
            ++count.recovered;
            continue;
        }
        if (QFile::remove(path))
            ++count.removed;
    }
}

}  // namespace

LeftoverCount cleanCaptureLeftovers(const QString &folder, int minimumAgeSecs, const QDateTime &now)
{
    LeftoverCount count;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return count;
    cleanFolder(folder, minimumAgeSecs, now, count);
    const QStringList inside = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString &sub : inside)
        cleanFolder(folder + QLatin1Char('/') + sub, minimumAgeSecs, now, count);
    return count;
}

int cleanWorkLeftovers(const QString &folder, const QStringList &patterns, int minimumAgeSecs, const QDateTime &now)
{
    int removed = 0;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return removed;
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &info : files) {
        const QString name = info.fileName();
        bool ours = writerTempName().match(name).hasMatch();
        for (int i = 0; !ours && i < patterns.size(); ++i)
            ours = QDir::match(patterns[i], name);
        if (!ours || info.lastModified().secsTo(now) < minimumAgeSecs)
            continue;
        if (QFile::remove(info.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

}  // namespace presenter
