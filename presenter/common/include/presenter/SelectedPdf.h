#pragma once
// One PDF of several picture files, one page each, through the process's
// JPEG-to-PDF writer: JPEG files are embedded as they are; BMP, PNG and TIFF
// pictures, and JPEG files the writer refuses (Exif-first, progressive, CMYK),
// are re-encoded through a scratch JPEG file first.

#include <QString>
#include <QStringList>

namespace presenter {

struct SelectedPdfResult {
    int pages = 0;
    // Picture files that gave no page (unreadable, or refused twice).
    QStringList skipped;
    // The PDF file was written completely.
    bool written = false;
};

// Adds the pages of `paths` in their order; files of other kinds (a PDF, for
// one) are passed over. Writes `pdfPath` only when there is at least one page.
// `scratchJpeg` is the re-encoding file (replaced for each page).
SelectedPdfResult writeSelectedPdf(const QStringList &paths, const QString &pdfPath, const QString &scratchJpeg);

}  // namespace presenter
