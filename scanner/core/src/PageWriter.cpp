/*
 * Writes a finished page to disk, either as a picture or as a one-page PDF. SaveImageToPDF first
 * writes the page as a JPEG into the temp folder, then embeds that file in a new document and
 * saves it. Each step runs only if the one before succeeded, and failures return false with a text
 * in the optional error string.
 */
#include "scanner_core/PageWriter.h"

#include "presenter/PdfOutcomeText.h"

#include <imaging/PdfExport.h>
#include <imaging/PictureWriter.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace scanner {

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

}  // namespace

bool savePagePicture(const QString &path, const QImage &page, int quality, QString *error)
{
    if (path.isEmpty()) {
        setError(error, QStringLiteral("no file name"));
        return false;
    }
    if (page.isNull()) {
        setError(error, QStringLiteral("no picture"));
        return false;
    }
    return picturefile::writePicture(path, page, quality, error);
}

// QTemporaryFile replaces the six X with random characters, so calls running together get
// different files.
QString pdfScratchTemplate(const QString &tempFolder)
{
    return QDir(tempFolder).filePath(QStringLiteral("tt.XXXXXX.jpg"));
}

// Wildcard form of the template above, one question mark for each X; change the two together.
QString pdfScratchPattern()
{
    return QStringLiteral("tt.??????.jpg");
}

bool SaveImageToPDF(const QImage &picture, const QString &pdfPath, const QString &tempFolder, int quality,
                    QString *error)
{
    if (picture.isNull()) {
        setError(error, QStringLiteral("no picture"));
        return false;
    }
    if (pdfPath.isEmpty() || tempFolder.isEmpty()) {
        setError(error, QStringLiteral("no file name"));
        return false;
    }
    qDebug("toPDF step1");
    // This call's own scratch picture, removed when it returns.
    QTemporaryFile scratchFile(pdfScratchTemplate(tempFolder));
    if (!scratchFile.open()) {
        setError(error, QStringLiteral("%1: %2").arg(scratchFile.fileTemplate(), scratchFile.errorString()));
        return false;
    }
    const QString scratch = scratchFile.fileName();
    // Closing keeps the file and its name, so the picture writer can open it by path. Destroying
    // scratchFile is what removes it, so it must outlive addJpegFile.
    scratchFile.close();
    QString why;
    if (!picturefile::writePicture(scratch, picture, picturefile::Format::Jpeg, quality, &why)) {
        setError(error, why);
        return false;
    }
    qDebug("toPDF step2");
    // Read after the JPEG is written, because addJpegFile is given the byte count.
    const qint64 size = QFileInfo(scratch).size();
    qDebug(" toPDF name=%s sizeof=%d", qPrintable(scratch), int(size));
    pdfexport::PdfDocument document;
    // Page size is pixels divided by 72, whatever resolution the picture states: 720 by 1440
    // pixels give 10 by 20.
    if (!document.create(float(picture.width()) / 72.0f, float(picture.height()) / 72.0f)) {
        setError(error, QStringLiteral("the PDF document could not be started"));
        return false;
    }
    // Held in a variable so the bytes behind constData() stay alive during the call.
    const QByteArray local = QFile::encodeName(scratch);
    const pdfexport::AddOutcome added = document.addJpegFile(local.constData(), int(size));
    qDebug("toPDF step4");
    if (added != pdfexport::AddOutcome::Added) {
        setError(error, presenter::pdfOutcomeText(added));
        return false;
    }
    if (!document.save(pdfPath, &why)) {
        setError(error, QStringLiteral("%1: %2").arg(pdfPath, why));
        return false;
    }
    qDebug("toPDF step5");
    return true;
}

}  // namespace scanner
