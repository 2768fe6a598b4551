/*
 * Builds the paths of a recording from a folder, a time and an extension. Recording goes to an
 * .avi path first, from which the final and the temporary path are derived by text alone; the disk
 * is consulted just to find a free name.
 */
#include "presenter/RecordFileNames.h"

#include <QDir>
#include <QFileInfo>

namespace recording {

QString recordExtension(int extensionIndex)
{
    switch (extensionIndex) {
    case 1:
        return QStringLiteral(".wmv");
    case 2:
        return QStringLiteral(".asf");
    case 3:
        return QStringLiteral(".mp4");
    default:
        return QStringLiteral(".avi");
    }
}

QString recordStem(const QTime& time)
{
    return QStringLiteral("record") + time.toString(QStringLiteral("hhmmss"));
}

// Returns the .avi path even when finalExtension differs, and creates nothing. For 14:05:09 it
// tries record140509.avi, then record140509_1.avi and so on; an empty string means all 10000 names
// were taken.
QString freeRecordPath(const QString& folder, const QTime& time, const QString& finalExtension)
{
    const QString base = QDir(folder).filePath(recordStem(time));
    for (int n = 0; n < 10000; ++n) {
        const QString stem = n == 0 ? base : base + QLatin1Char('_') + QString::number(n);
        const QString avi = stem + QStringLiteral(".avi");
        if (!QFileInfo::exists(avi) && !QFileInfo::exists(stem + finalExtension) &&
            !QFileInfo::exists(recordingTempPath(stem + finalExtension)))
            return avi;
    }
    return QString();
}

QString recordingTempPath(const QString& finalPath)
{
    // Without a slash this is -1, so the folder part is empty: "a.mp4" becomes ".a.mp4.view.avi".
    const int slash = finalPath.lastIndexOf(QLatin1Char('/'));
    return finalPath.left(slash + 1) + QLatin1Char('.') + finalPath.mid(slash + 1) + QStringLiteral(".view.avi");
}

QString finalRecordPath(const QString& aviPath, const QString& extension)
{
    static const QString suffix = QStringLiteral(".avi");
    if (!aviPath.endsWith(suffix, Qt::CaseInsensitive))
        return aviPath;
    return aviPath.left(aviPath.size() - suffix.size()) + extension;
}

}  // namespace recording
