#pragma once
// One multi-page PDF made of the checked rows of a picture list, a row at a
// time so that the caller can show progress and let the user cancel between
// rows. Each picture is read, written as a scratch JPEG and handed to the PDF
// writer; pictures that cannot be read or that the writer refuses are skipped
// and reported. The file is written only when the run was not cancelled and at
// least one page was added.

#include "scanner_core/MultiPdfList.h"

#include <imaging/PdfExport.h>

#include <QString>
#include <QStringList>
#include <QVector>

namespace scanner {

// The PDF writer as the conversion uses it (the process's JPEG-to-PDF writer,
// or a fake in tests).
class PdfPageSink {
public:
    virtual ~PdfPageSink();
    // Starts a document; the page size is the first page's, in inches.
    virtual bool begin(float widthInches, float heightInches) = 0;
    virtual bool addJpegFile(const QString &path) = 0;
    // Writes the document and closes it.
    virtual bool save(const QString &pdfPath) = 0;
    // Why the last save failed (the system's reason), when the writer knows.
    virtual QString saveError() const;
    // Drops the pending document without writing anything.
    virtual void discard() = 0;
};

// A PDF document of its own (imaging's pdfexport), apart from any other
// writer of the process.
class PdfExportSink : public PdfPageSink {
public:
    bool begin(float widthInches, float heightInches) override;
    bool addJpegFile(const QString &path) override;
    bool save(const QString &pdfPath) override;
    QString saveError() const override { return saveError_; }
    void discard() override;

private:
    pdfexport::PdfDocument document_;
    QString saveError_;
};

struct MultiPdfOutcome {
    enum class Kind {
        NothingChecked,  // no checked row was reached: no writer call
        NoPages,         // checked rows, but none gave a page: nothing written
        Written,
        WriteFailed,
        Cancelled,       // nothing written
    };
    Kind kind = Kind::NothingChecked;
    int pages = 0;
    QStringList skipped;  // checked pictures that gave no page
    QString error;        // why the file could not be written (WriteFailed), or why
                          // the scratch picture of a page could not (NoPages)
};

class MultiPdfConversion {
public:
    MultiPdfConversion(QVector<MultiPdfRow> rows, QString pdfPath, QString scratchJpeg, PdfPageSink &sink);

    int rowCount() const { return rows_.size(); }
    // The row convertNext() handles next.
    int nextRow() const { return next_; }
    bool atEnd() const { return cancelled_ || next_ >= rows_.size(); }
    // Percentage shown before the next row.
    int percent() const { return conversionPercent(next_, rows_.size()); }

    void convertNext();
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }
    // Writes (or drops) the document; call once after the loop.
    MultiPdfOutcome finish();

private:
    QVector<MultiPdfRow> rows_;
    QString pdfPath_;
    QString scratch_;
    PdfPageSink &sink_;
    int next_ = 0;
    bool cancelled_ = false;
    bool started_ = false;
    bool anyChecked_ = false;
    int pages_ = 0;
    QStringList skipped_;
    QString writeError_;  // the last failed write of the scratch picture
};

}  // namespace scanner
