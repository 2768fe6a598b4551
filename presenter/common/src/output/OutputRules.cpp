/*
 * Holds the rules for output names, file dialogs, PDF page sizes, printing and mail, as functions
 * that work from their arguments and keep no state. The save dialog functions depend on one order,
 * jpeg 0, bmp 1, png 2, tiff 3: saveAsFilters() lists the entries in it, preselectedFilterIndex()
 * picks from it, and chosenFilterIndex() finds the entry that a dialog handed back.
 */
#include "presenter/OutputRules.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

namespace presenter {

QString saveAsFilterText()
{
    return QCoreApplication::translate("MainWindow",
                                       "jpeg files(*.jpg);;bmp  files(*.bmp);;png  files(*.png);;tiff files(*.tif)");
}

QStringList saveAsFilters()
{
    QStringList filters = saveAsFilterText().split(QStringLiteral(";;"));
    // A translation that lost a filter still gives four entries.
    const QStringList plain = {QStringLiteral("jpeg files(*.jpg)"), QStringLiteral("bmp  files(*.bmp)"),
                               QStringLiteral("png  files(*.png)"), QStringLiteral("tiff files(*.tif)")};
    if (filters.size() != plain.size())
        return plain;
    return filters;
}

int preselectedFilterIndex(const QString &fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Names such as ".png" or "scan." count as having no extension and get the jpeg entry.
    if (dot <= 0 || dot == fileName.size() - 1)
        return 0;
    const QString ext = fileName.mid(dot + 1);
    if (ext == QLatin1String("bmp"))
        return 1;
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return 0;
    if (ext == QLatin1String("png"))
        return 2;
    if (ext == QLatin1String("tiff") || ext == QLatin1String("tif"))
        return 3;
    return 0;
}

QString filterExtension(const QString &filter)
{
    // Works for filters that end in a three-letter extension and a bracket: "png  files(*.png)"
    // gives ".png)" and then ".png".
    return filter.right(5).left(4);
}

namespace {

QString filterPattern(const QString &filter)
{
    const int open = filter.indexOf(QLatin1Char('('));
    const int close = filter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close <= open)
        return QString();
    return filter.mid(open + 1, close - open - 1).simplified();
}

}  // namespace

int chosenFilterIndex(const QStringList &filters, const QString &selected)
{
    // A dialog may hand the text back with other spacing, so runs of spaces are evened out on both
    // sides first; the pattern in brackets, such as "*.png", is the second try.
    const QString simple = selected.simplified();
    if (simple.isEmpty())
        return -1;
    for (int i = 0; i < filters.size(); ++i)
        if (filters[i].simplified() == simple)
            return i;
    const QString pattern = filterPattern(selected);
    if (pattern.isEmpty())
        return -1;
    for (int i = 0; i < filters.size(); ++i)
        if (filterPattern(filters[i]) == pattern)
            return i;
    return -1;
}

QString withExtension(const QString &name, const QString &extension)
{
    // "a.JPG" with ".jpg" stays as it is; "a.jpeg" becomes "a.jpeg.jpg".
    if (name.endsWith(extension, Qt::CaseInsensitive))
        return name;
    return name + extension;
}

QString toPdfName(const QString &name)
{
    // Unlike selectedPdfName(), this compares case: "a.PDF" becomes "a.PDF.pdf".
    return name.endsWith(QLatin1String(".pdf")) ? name : name + QStringLiteral(".pdf");
}

QString selectedPdfName(const QString &name)
{
    return withExtension(name, QStringLiteral(".pdf"));
}

QSizeF pdfPageInches(const QSize &pixels)
{
    // One pixel counts as 1/72 inch, so 720 by 360 pixels give a page of 10 by 5 inches.
    return QSizeF(double(float(pixels.width()) / 72.0f), double(float(pixels.height()) / 72.0f));
}

SelectedFileKind selectedFileKind(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return SelectedFileKind::Jpeg;
    if (suffix == QLatin1String("bmp") || suffix == QLatin1String("png") || suffix == QLatin1String("tif") ||
        suffix == QLatin1String("tiff"))
        return SelectedFileKind::Picture;
    return SelectedFileKind::Other;
}

bool isFaxAddress(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    // An address without a scheme is relative and is refused.
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    return !url.host().isEmpty();
}

PrintPlacement printPlacement(const QRect &painterViewport, const QSize &picture)
{
    PrintPlacement placement;
    if (picture.isEmpty() || painterViewport.isEmpty())
        return placement;
    // A very thin picture still gets one device pixel across.
    const QSize fitted = picture.scaled(painterViewport.size(), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    placement.viewport = QRect(painterViewport.x(), painterViewport.y(), fitted.width(), fitted.height());
    placement.window = QRect(QPoint(0, 0), picture);
    // The free room's halves, in picture pixels.
    const int halfWidth = (painterViewport.width() - fitted.width()) / 2;
    const int halfHeight = (painterViewport.height() - fitted.height()) / 2;
    // A 200 by 100 picture in a 1000 by 1000 viewport is fitted to 1000 by 500. That leaves 250
    // device pixels above it, and 100 / 500 * 250 gives 50 picture pixels for y. The factor 5
    // between window and viewport turns these back into 250 when painting.
    placement.at = QPoint(int(double(picture.width()) / fitted.width() * halfWidth),
                          int(double(picture.height()) / fitted.height() * halfHeight));
    return placement;
}

bool printsPortrait(const QSize &picture)
{
    return picture.width() < picture.height();
}

QString mailAttachmentPath(bool modified, const QString &workFolder, const QString &currentFileName,
                           const QString &currentFilePath)
{
    // An unchanged picture is mailed from its own path; a changed one is taken by its file name
    // from the work folder.
    if (currentFilePath.isEmpty() || !modified)
        return currentFilePath;
    // Only the file name: a name never leads out of the work folder.
    const QString name = QFileInfo(currentFileName).fileName();
    if (name.isEmpty() || workFolder.isEmpty())
        return QString();
    return workFolder + QLatin1Char('/') + name;
}

}  // namespace presenter
