/*
 * Writes pictures into a PDF, one page each, either from a list of files or from one picture in
 * memory. Pages are added from JPEG files, so a picture in another form is first written to a
 * scratch JPEG in the given folder. The file list goes into one document, created with the size of
 * the first picture to reach it, and pictures that fail are collected with their reasons while the
 * rest goes on. The single picture stops at the first error instead.
 */
#include "presenter/SelectedPdf.h"

#include "presenter/OutputRules.h"
#include "presenter/PdfOutcomeText.h"
#include "imaging/PictureReader.h"
#include "imaging/PictureWriter.h"

#include <imaging/PdfExport.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryFile>

#include <climits>
#include <memory>

namespace presenter {

namespace {

// This call's own scratch JPEG in `folder` (removed with the object); null
// when it cannot be made, with the reason.
std::unique_ptr<QTemporaryFile> scratchFileIn(const QString &folder, QString *why)
{
    auto file = std::make_unique<QTemporaryFile>(QDir(folder).filePath(QStringLiteral("tt.XXXXXX.jpg")));
    if (!file->open()) {
        *why = QStringLiteral("%1: %2").arg(file->fileTemplate(), file->errorString());
        return nullptr;
    }
    // Closing keeps the file and its name; the picture writer gets it by name.
    file->close();
    return file;
}

pdfexport::AddOutcome addJpegFile(pdfexport::PdfDocument &document, const QString &path)
{
    const qint64 size = QFileInfo(path).size();
    // The size is handed on as an int, so larger files are refused before the cast.
    if (size <= 0 || size > INT_MAX)
        return pdfexport::AddOutcome::Unreadable;
    const QByteArray name = QFile::encodeName(path);
    return document.addJpegFile(name.constData(), int(size));
}

// The picture as the viewer shows it (orientation tag applied); refused
// undecoded over the pixel limit.
picturefile::PictureRead loadPicture(const QString &path)
{
    return picturefile::readPicture(path, 0, true);
}

bool startDocument(pdfexport::PdfDocument &document, const QSize &pixels)
{
    // A header that gave no size leads to 0 by 0 instead of QSize's -1 by -1.
    const QSizeF inches = pdfPageInches(pixels.isValid() ? pixels : QSize(0, 0));
    return document.create(float(inches.width()), float(inches.height()));
}

}  // namespace

SelectedPdfResult writeSelectedPdf(const QStringList &paths, const QString &pdfPath, const QString &scratchFolder)
{
    SelectedPdfResult result;
    pdfexport::PdfDocument document;
    QString scratchWhy;
    const std::unique_ptr<QTemporaryFile> scratch = scratchFileIn(scratchFolder, &scratchWhy);
    // The picture through the scratch JPEG; the reason when it gave no page.
    const auto addReencoded = [&](const QImage &picture) -> QString {
        // A missing scratch file matters only here: JPEG files that go in unchanged do not need
        // it.
        if (!scratch)
            return scratchWhy;
        QString why;
        if (!picturefile::writePicture(scratch->fileName(), picture, picturefile::Format::Jpeg, -1, &why))
            return why;
        // The next picture overwrites the scratch file, so it is added right after it is written.
        return pdfOutcomeText(addJpegFile(document, scratch->fileName()));
    };
    for (const QString &path : paths) {
        const SelectedFileKind kind = selectedFileKind(path);
        if (kind == SelectedFileKind::Other)
            continue;
        QString why;
        if (kind == SelectedFileKind::Jpeg) {
            // The header gives the page size; the file itself goes in as it is.
            const QSize size = QImageReader(path).size();
            // The product is taken in 64 bits: 50000 by 50000 is 2500000000 and does not fit an
            // int. A file whose header gives no size passes this test and is left to
            // addJpegFile().
            if (size.isValid() && qint64(size.width()) * size.height() > picturefile::kMaxPicturePixels) {
                result.skipped << path;
                result.reasons << picturefile::tooLargeText(size);
                continue;
            }
            if (!document.isOpen())
                startDocument(document, size);
            why = pdfOutcomeText(addJpegFile(document, path));
            // A JPEG that the document refuses, for instance one that is not baseline, gets a
            // second try: it is decoded and written anew as the scratch JPEG.
            if (!why.isEmpty()) {
                const picturefile::PictureRead read = loadPicture(path);
                why = read.image.isNull() ? read.error : addReencoded(read.image);
            }
        } else {
            const picturefile::PictureRead read = loadPicture(path);
            if (read.image.isNull()) {
                why = read.error.isEmpty() ? pdfOutcomeText(pdfexport::AddOutcome::Unreadable) : read.error;
            } else {
                if (!document.isOpen())
                    startDocument(document, read.image.size());
                why = addReencoded(read.image);
            }
        }
        if (why.isEmpty()) {
            ++result.pages;
        } else {
            // Both lists grow together, so reasons[i] belongs to skipped[i].
            result.skipped << path;
            result.reasons << why;
        }
    }
    // With no page added, no PDF is saved.
    if (result.pages > 0)
        result.written = document.save(pdfPath);
    return result;
}

bool writePicturePdf(const QImage &picture, const QString &pdfPath, const QString &scratchFolder, int quality,
                     QString *error)
{
    QString why;
    // error may be null, in which case only the false return tells of the failure.
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (picture.isNull())
        return fail(QStringLiteral("no picture"));
    if (pdfPath.isEmpty() || scratchFolder.isEmpty())
        return fail(QStringLiteral("no file name"));
    const std::unique_ptr<QTemporaryFile> scratch = scratchFileIn(scratchFolder, &why);
    if (!scratch)
        return fail(why);
    if (!picturefile::writePicture(scratch->fileName(), picture, picturefile::Format::Jpeg, quality, &why))
        return fail(why);
    pdfexport::PdfDocument document;
    // Same scale as pdfPageInches(): 72 pixels to the inch.
    if (!document.create(float(picture.width()) / 72.0f, float(picture.height()) / 72.0f))
        return fail(QStringLiteral("the PDF document could not be started"));
    const pdfexport::AddOutcome added = addJpegFile(document, scratch->fileName());
    if (added != pdfexport::AddOutcome::Added)
        return fail(pdfOutcomeText(added));
    if (!document.save(pdfPath, &why))
        return fail(QStringLiteral("%1: %2").arg(pdfPath, why));
    return true;
}

}  // namespace presenter
