/*
 * Builds the names and paths that pages are saved under. nextPageStem turns a naming rule and
 * counter into a stem and the counter for the following page; pageFilePath joins it to a cleaned
 * prefix and has presenter::collisionFreePath look for a free name. Nothing is stored or created
 * here, so the caller must keep the returned counter.
 */
#include "scanner_core/PageNaming.h"

#include <presenter/CaptureRules.h>

#include <QFileInfo>

namespace scanner {

namespace {

// The largest value that fits the five digits of number(); counters beyond it start over.
constexpr int kLargestNumber = 99999;

QString number(int n)
{
    return QString::asprintf("%05d", n);
}

}  // namespace

// Unlisted formats fall back to jpg. Each extension has three letters, which pendingJpegName
// relies on.
QString saveFormatExtension(int format)
{
    switch (format) {
    case 1:
        return QStringLiteral("bmp");
    case 2:
        return QStringLiteral("png");
    case 3:
        return QStringLiteral("tif");
    case 4:
        return QStringLiteral("pdf");
    default:
        return QStringLiteral("jpg");
    }
}

PageStem nextPageStem(int rule, int counter, const QTime &now)
{
    PageStem out;
    out.rule = rule < 0 ? 0 : rule;
    out.counter = counter;
    switch (out.rule) {
    case NameByNumber:
        // The range is checked on entry, not after the increment: 99999 is used and returns
        // 100000, which the next call turns into 0.
        if (out.counter > kLargestNumber || out.counter < 0)
            out.counter = 0;
        out.stem = number(out.counter);
        out.counter += 1;
        break;
    case NameByOddNumber:
        // Parity is fixed before the range, so 4 becomes 5 and returns 7, while 100001 wraps to 1
        // and stays odd.
        if (out.counter % 2 == 0)
            out.counter += 1;
        if (out.counter > kLargestNumber || out.counter < 0)
            out.counter = 1;
        out.stem = number(out.counter);
        out.counter += 2;
        break;
    case NameByEvenNumber:
        // Rounding up can itself leave the range: 99999 becomes 100000 and wraps to 0.
        if (out.counter % 2 != 0)
            out.counter += 1;
        if (out.counter > kLargestNumber || out.counter < 0)
            out.counter = 0;
        out.stem = number(out.counter);
        out.counter += 2;
        break;
    // The counter passes through unchanged. Pages taken within the same second get equal stems, so
    // the collision check has to separate them.
    default:  // by time; the bar-code rule names by time until the code is read
        out.stem = now.toString(QStringLiteral("hhmmss"));
        break;
    }
    return out;
}

// Drops control characters, path separators and characters Windows forbids in file names, so a
// prefix cannot add a folder level.
QString cleanNamePart(const QString &part)
{
    QString out;
    out.reserve(part.size());
    for (const QChar c : part) {
        if (c.unicode() < 0x20 || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('"') || c == QLatin1Char('<') ||
            c == QLatin1Char('>') || c == QLatin1Char('|'))
            continue;
        out.append(c);
    }
    // One pass is not enough: four dots become two, and only the second pass leaves one.
    while (out.contains(QLatin1String("..")))
        out.replace(QLatin1String(".."), QLatin1String("."));
    return out;
}

QString pageFilePath(const QString &folder, const QString &prefix, const QString &stem, const QString &extension,
                     bool withJpegTwin, const ExistsFunction &exists)
{
    const auto taken = [&](const QString &path) {
        // With a JPEG twin, a name is free only if both the PDF and its jpg are absent; otherwise
        // a pending page could overwrite a picture. An empty exists function means asking the
        // disk.
        const auto one = [&](const QString &p) { return exists ? exists(p) : QFileInfo::exists(p); };
        return one(path) || (withJpegTwin && one(pendingJpegName(path)));
    };
    return presenter::collisionFreePath(folder, cleanNamePart(prefix) + stem, extension, taken);
}

QString pendingJpegName(const QString &pdfPath)
{
    if (pdfPath.size() < 3)
        return pdfPath;
    return pdfPath.left(pdfPath.size() - 3) + QStringLiteral("jpg");
}

QString datedFolder(const QString &savePath, const QDate &date)
{
    return savePath + QLatin1Char('/') + date.toString(QStringLiteral("yyyy_MM_dd"));
}

QString sceneCapturePath(const QString &folder, const QTime &now, const ExistsFunction &exists)
{
    return presenter::collisionFreePath(folder, QStringLiteral("ZArero") + now.toString(QStringLiteral("hhmmss")),
                                        QStringLiteral("jpg"), exists);
}

QString secondCameraPath(const QString &folder, const QTime &now, const ExistsFunction &exists)
{
    return presenter::collisionFreePath(folder, QStringLiteral("Sec") + now.toString(QStringLiteral("hhmmss")),
                                        QStringLiteral("jpg"), exists);
}

}  // namespace scanner
