#pragma once
// One PDF of several picture files, one page each: JPEG files are embedded as
// they are; BMP, PNG and TIFF pictures, and JPEG files the writer refuses
// (Exif-first, progressive, CMYK), are re-encoded through a scratch JPEG file
// first. Each call owns its document and its scratch file, so two writers
// never touch each other's pages. A picture over the suite's pixel limit is
// refused from its header, undecoded.

#include <QString>
#include <QStringList>

class QImage;

namespace presenter {

struct SelectedPdfResult {
    int pages = 0;
    // Picture files that gave no page (unreadable, too large, or refused twice).
    QStringList skipped;
    // Why each skipped file gave no page, in the same order.
    QStringList reasons;
    // The PDF file was written completely.
    bool written = false;
};

// Adds the pages of `paths` in their order; files of other kinds (a PDF, for
// one) are passed over. Writes `pdfPath` only when there is at least one page.
// The scratch JPEG is a file of this call's own in `scratchFolder`, removed
// when it returns.
SelectedPdfResult writeSelectedPdf(const QStringList &paths, const QString &pdfPath, const QString &scratchFolder);

// A one-page PDF of `picture` (page size: its pixels in points), through a
// scratch JPEG of this call's own in `scratchFolder` at `quality` (-1: the
// encoder's default). False, with the reason in `error`, when no complete
// file was written (an existing one is then left as it was).
bool writePicturePdf(const QImage &picture, const QString &pdfPath, const QString &scratchFolder, int quality,
                     QString *error = nullptr);

}  // namespace presenter
