#include "presenter/SelectedPdf.h"

#include "presenter/OutputRules.h"
#include "imaging/PictureWriter.h"

#include <imaging/PdfExport.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <climits>

namespace presenter {

namespace {

// Starts a new document (dropping an open one) from the first page's picture size.
void startDocument(const QSize &pixels)
{
    const QSizeF inches = pdfPageInches(pixels.isValid() ? pixels : QSize(0, 0));
    pdfexport::createDocument(float(inches.width()), float(inches.height()));
}

bool addJpegFile(const QString &path)
{
    const qint64 size = QFileInfo(path).size();
    if (size <= 0 || size > INT_MAX)
        return false;
    const QByteArray name = QFile::encodeName(path);
    return pdfexport::addJpegFile(name.constData(), int(size)) == pdfexport::AddOutcome::Added;
}

// The picture as the viewer shows it (orientation tag applied).
QImage loadPicture(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

bool addReencoded(const QImage &picture, const QString &scratchJpeg)
{
    if (picture.isNull() || !picturefile::writePicture(scratchJpeg, picture))
        return false;
    return addJpegFile(scratchJpeg);
}

}  // namespace

SelectedPdfResult writeSelectedPdf(const QStringList &paths, const QString &pdfPath, const QString &scratchJpeg)
{
    SelectedPdfResult result;
    bool started = false;
    for (const QString &path : paths) {
        const SelectedFileKind kind = selectedFileKind(path);
        if (kind == SelectedFileKind::Other)
            continue;
        bool added = false;
        if (kind == SelectedFileKind::Jpeg) {
            if (!started) {
                startDocument(QImageReader(path).size());
                started = true;
            }
            added = addJpegFile(path);
            if (!added)
                added = addReencoded(loadPicture(path), scratchJpeg);
        } else {
            const QImage picture = loadPicture(path);
            if (!picture.isNull() && !started) {
                startDocument(picture.size());
                started = true;
            }
            added = addReencoded(picture, scratchJpeg);
        }
        if (added)
            ++result.pages;
        else
            result.skipped << path;
    }
    if (result.pages > 0)
        result.written = pdfexport::saveDocument(pdfPath);
    return result;
}

}  // namespace presenter
