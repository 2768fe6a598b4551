#include "presenter/CaptureLeftovers.h"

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

// A picture that decodes whole (held to a sane size), or a PDF with its end marker.
bool completePicture(const QString &path, const QString &target)
{
    if (target.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.size() < 16 || f.read(5) != "%PDF-")
            return false;
        f.seek(qMax<qint64>(0, f.size() - 64));
        return f.readAll().contains("%%EOF");
    }
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > 100LL * 1000 * 1000)
        return false;
    QImage image;
    return reader.read(&image) && image.size() == size;
}

// Whether the name is one our picture writer makes (a picture or a PDF).
bool pictureName(const QString &target)
{
    return target.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ||
           !QImageReader::imageFormat(target).isEmpty() ||
           QImageReader::supportedImageFormats().contains(QFileInfo(target).suffix().toLower().toLatin1());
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
            complete = info.size() > 0;  // the grab finishes its file when the program ends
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
