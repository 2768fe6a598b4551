/*
 * Turns a list of checked pictures into one PDF, a row per call. The caller repeats convertNext
 * until atEnd and then calls finish, which saves or discards the document and reports the outcome.
 * Pages go through a PdfPageSink, so the conversion does not depend on how the PDF is written. A
 * picture that fails is noted in skipped_ and the rest go on.
 */
#include "scanner_core/MultiPdfConversion.h"

#include "imaging/PictureReader.h"
#include "imaging/PictureWriter.h"

#include <imaging/PdfExport.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <climits>

namespace scanner {

PdfPageSink::~PdfPageSink() = default;

QString PdfPageSink::saveError() const
{
    return QString();
}

bool PdfExportSink::begin(float widthInches, float heightInches)
{
    return document_.create(widthInches, heightInches);
}

bool PdfExportSink::addJpegFile(const QString &path)
{
    const qint64 size = QFileInfo(path).size();
    // A missing file has size 0; the upper limit protects the cast to int below.
    if (size <= 0 || size > INT_MAX)
        return false;
    const QByteArray name = QFile::encodeName(path);
    return document_.addJpegFile(name.constData(), int(size)) == pdfexport::AddOutcome::Added;
}

bool PdfExportSink::save(const QString &pdfPath)
{
    saveError_.clear();
    return document_.save(pdfPath, &saveError_);
}

void PdfExportSink::discard()
{
    document_.discard();
}

MultiPdfConversion::MultiPdfConversion(QVector<MultiPdfRow> rows, QString pdfPath, QString scratchJpeg,
                                       PdfPageSink &sink)
    : rows_(std::move(rows)), pdfPath_(std::move(pdfPath)), scratch_(std::move(scratchJpeg)), sink_(sink)
{
}

void MultiPdfConversion::convertNext()
{
    if (atEnd())
        return;
    // The index advances before anything can fail, so a bad row is not tried again.
    const MultiPdfRow row = rows_[next_++];
    if (!row.checked)
        return;
    // Set before the picture is read, so that finish can tell "nothing checked" from "checked, but
    // no page made".
    anyChecked_ = true;
    // The header first: a picture over the suite's pixel limit is skipped
    // undecoded.
    const QImage picture = picturefile::readPicture(row.path, 0, true).image;
    if (picture.isNull()) {
        skipped_ << row.path;
        return;
    }
    if (!started_) {
        // The first readable picture sets the document's size at 72 pixels to the inch: 720 x 1440
        // gives 10 x 20 inches. If begin fails, started_ stays false and the next picture tries
        // again.
        if (!sink_.begin(float(picture.width()) / 72.0f, float(picture.height()) / 72.0f)) {
            skipped_ << row.path;
            return;
        }
        started_ = true;
    }
    // The writer takes baseline JFIF files: every picture goes through one
    // scratch JPEG, replaced for each page.
    QString why;
    if (!picturefile::writePicture(scratch_, picture, picturefile::Format::Jpeg, -1, &why)) {
        skipped_ << row.path;
        writeError_ = why;  // a full disk, most likely: the reason goes with the outcome
        return;
    }
    if (!sink_.addJpegFile(scratch_)) {
        skipped_ << row.path;
        return;
    }
    ++pages_;
}

MultiPdfOutcome MultiPdfConversion::finish()
{
    MultiPdfOutcome outcome;
    outcome.pages = pages_;
    outcome.skipped = skipped_;
    if (!scratch_.isEmpty())
        QFile::remove(scratch_);
    // Cancelling comes before everything else, so pages already added are discarded, not saved.
    if (cancelled_) {
        if (started_)
            sink_.discard();
        outcome.kind = MultiPdfOutcome::Kind::Cancelled;
        return outcome;
    }
    // A document can be begun and still have no page, when adding each picture failed; it is then
    // discarded.
    if (!started_ || pages_ == 0) {
        if (started_)
            sink_.discard();
        outcome.kind = anyChecked_ ? MultiPdfOutcome::Kind::NoPages : MultiPdfOutcome::Kind::NothingChecked;
        outcome.error = writeError_;
        return outcome;
    }
    if (sink_.save(pdfPath_)) {
        outcome.kind = MultiPdfOutcome::Kind::Written;
    } else {
        outcome.kind = MultiPdfOutcome::Kind::WriteFailed;
        outcome.error = sink_.saveError();
    }
    return outcome;
}

}  // namespace scanner
