/*
 * Holds the rules of the picture list apart from its widgets: which files are listed and in what
 * order, where thumbnails go, which names a rename accepts and which menu entries appear. Only the
 * folder listing touches the disk; the other functions compute their result from their arguments
 * alone and keep no state.
 */
#include "presenter/ImageListRules.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace imagelist {

QStringList pictureNameFilters()
{
    return {QStringLiteral("*.bmp"), QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
            QStringLiteral("*.tif"), QStringLiteral("*.tiff"), QStringLiteral("*.pdf")};
}

QStringList listPictureFiles(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    // QDir matches name filters without regard to case unless told otherwise, so SCAN.JPG is
    // listed too.
    QStringList names = dir.entryList(pictureNameFilters(), QDir::Files | QDir::NoSymLinks,
                                      QDir::NoSort);
    // Time-stamped names put the newest file first.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        // Descending without regard to case; names that differ only in case are then ordered by
        // case, so the order does not depend on how the folder was read.
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c > 0 : QString::compare(a, b, Qt::CaseSensitive) > 0;
    });
    return names;
}

bool isPdfPath(const QString &path)
{
    return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

QString pendingJpegPath(const QString &pdfPath)
{
    return pdfPath.left(pdfPath.size() - 3) + QStringLiteral("jpg");
}

Layout layoutThumbnails(int layoutMode, int count, int width, int height)
{
    Layout layout;
    const int n = std::max(0, count);
    layout.positions.reserve(n);
    if (layoutMode == kGridLayout) {
        // At least one row, since the row count is a divisor below. A height of 500 gives (500 -
        // 35) / 104 = 4 rows and a top of (499 - 416 - 34) / 2 = 24.
        const int rows = std::max(1, (height - 35) / 104);
        const int top = ((height - 1) - 104 * rows - 34) / 2;
        // Fills column by column: with 4 rows and a top of 24, item 5 is in column 1, row 1, at
        // (120, 128).
        for (int i = 0; i < n; ++i)
            layout.positions.append(QPoint((i / rows) * 110 + 10, (i % rows) * 104 + top));
        // A partly filled column counts as a whole one: 10 items in 4 rows need 3 columns, 340
        // wide. In a width of 640 the margin is (640 - 340) / 3 = 100.
        const int columns = n / rows + (n % rows > 0 ? 1 : 0);
        const int contentWidth = 110 * columns + 10;
        const int margin = contentWidth < width ? (width - contentWidth) / 3 : 0;
        layout.sceneRect = QRect(margin, 0, contentWidth + margin, height - 40);
    } else {
        // One centred column: a width of 200 gives x = 55 / 2 - 6 = 21.
        const int x = ((width - 1) - 144) / 2 - 6;
        for (int i = 0; i < n; ++i)
            layout.positions.append(QPoint(x, 104 * i + 10));
        layout.sceneRect = QRect(0, 8, width - 60, 104 * n);
    }
    return layout;
}

// Picks the item that moved into the gap, or the new last one: deleting index 4 of 5 leaves 4
// items and gives 3. The result is -1 when nothing remains.
int indexAfterDelete(int deleted, int remaining)
{
    if (remaining <= 0)
        return -1;
    return std::min(std::max(deleted, 0), remaining - 1);
}

StemProblem checkStem(const QString &stem)
{
    if (stem.isEmpty())
        return StemProblem::Empty;
    // Either slash would move the file to another folder on some platform, so both are refused
    // everywhere.
    if (stem.contains(QLatin1Char('/')) || stem.contains(QLatin1Char('\\')) || stem.contains(QChar(0)))
        return StemProblem::Separator;
    // Refused anywhere in the stem, so a..b fails as well.
    if (stem.contains(QLatin1String("..")))
        return StemProblem::ParentFolder;
    return StemProblem::None;
}

// Cuts at the last dot, as extensionOf() does, so the two results joined give the name back:
// a.b.jpg splits into a.b and .jpg.
QString stemOf(const QString &fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

QString extensionOf(const QString &fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot);
}

// Keeps folder and extension: /w/a.jpg with stem b gives /w/b.jpg. Without a slash the index is
// -1, the folder part is empty and the whole path is the name.
QString renamedPath(const QString &path, const QString &stem)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folderPart = path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    return folderPart + stem + extensionOf(name);
}

QSize fittedThumbnailSize(const QSize &size, bool enlarge)
{
    if (size.isEmpty())
        return size;
    if (!enlarge && size.width() <= kThumbWidth && size.height() <= kThumbHeight)
        return size;
    return size.scaled(kThumbWidth, kThumbHeight, Qt::KeepAspectRatio);
}

QPoint thumbnailOffset(const QSize &fitted)
{
    // A low picture is centred vertically even when it is also narrow.
    if (fitted.height() < kThumbHeight)
        return QPoint(0, (kThumbHeight - fitted.height()) / 2);
    if (fitted.width() < kThumbWidth)
        return QPoint((kThumbWidth - fitted.width()) / 2, 0);
    return QPoint(0, 0);
}

// The texts are only marked for translation here; whoever shows them must translate them in the
// ImageThumbnail context.
QVector<MenuItem> contextMenuEntries(int workMode, bool pdf, Variant variant)
{
    QVector<MenuItem> items = {
        {MenuEntry::Rename, QT_TRANSLATE_NOOP("ImageThumbnail", "Rename")},
        {MenuEntry::SelectAll, QT_TRANSLATE_NOOP("ImageThumbnail", "Select All")},
        {MenuEntry::UnselectAll, QT_TRANSLATE_NOOP("ImageThumbnail", "Unselect All")},
        {MenuEntry::Delete, QT_TRANSLATE_NOOP("ImageThumbnail", "Delete")},
        {MenuEntry::DeleteSelected, QT_TRANSLATE_NOOP("ImageThumbnail", "Delete selected images")},
    };
    if (workMode == kEditMode) {
        if (!pdf)
            items.append({MenuEntry::ConvertToPdf, QT_TRANSLATE_NOOP("ImageThumbnail", "Convert to PDF")});
        items.append({MenuEntry::SelectedToPdf, variant == Variant::Scanner
                                                    ? QT_TRANSLATE_NOOP("ImageThumbnail", "Convert to Multil pages PDF")
                                                    : QT_TRANSLATE_NOOP("ImageThumbnail", "Selected images to PDF")});
    }
    items.append({MenuEntry::Explorer, QT_TRANSLATE_NOOP("ImageThumbnail", "Open to Explorer")});
    return items;
}

}  // namespace imagelist
