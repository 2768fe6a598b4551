#include "scanner_core/MultiPdfConversion.h"

#include "imaging/PictureWriter.h"

#include <imaging/PdfExport.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <climits>

namespace scanner {

PdfPageSink::~PdfPageSink() = default;

bool PdfExportSink::begin(float widthInches, float heightInches)
{
    return pdfexport::createDocument(widthInches, heightInches);
}

bool PdfExportSink::addJpegFile(const QString &path)
{
    const qint64 size = QFileInfo(path).size();
    if (size <= 0 || size > INT_MAX)
        return false;
    const QByteArray name = QFile::encodeName(path);
    return pdfexport::addJpegFile(name.constData(), int(size)) == pdfexport::AddOutcome::Added;
}

bool PdfExportSink::save(const QString &pdfPath)
{
    return pdfexport::saveDocument(pdfPath);
}

void PdfExportSink::discard()
{
    pdfexport::discardDocument();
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
    const MultiPdfRow row = rows_[next_++];
    if (!row.checked)
        return;
    anyChecked_ = true;
    QImageReader reader(row.path);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        skipped_ << row.path;
        return;
    }
    if (!started_) {
        if (!sink_.begin(float(picture.width()) / 72.0f, float(picture.height()) / 72.0f)) {
            skipped_ << row.path;
            return;
        }
        started_ = true;
    }
    // The writer takes baseline JFIF files: every picture goes through one
    // scratch JPEG, replaced for each page.
    if (!picturefile::writePicture(scratch_, picture, picturefile::Format::Jpeg) || !sink_.addJpegFile(scratch_)) {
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
    if (cancelled_) {
        if (started_)
            sink_.discard();
        outcome.kind = MultiPdfOutcome::Kind::Cancelled;
        return outcome;
    }
    if (!started_ || pages_ == 0) {
        if (started_)
            sink_.discard();
        outcome.kind = anyChecked_ ? MultiPdfOutcome::Kind::NoPages : MultiPdfOutcome::Kind::NothingChecked;
        return outcome;
    }
    outcome.kind = sink_.save(pdfPath_) ? MultiPdfOutcome::Kind::Written : MultiPdfOutcome::Kind::WriteFailed;
    return outcome;
}

}  // namespace scanner
