#pragma once
// Writing pages: pictures through the suite's picture writer (a complete file
// or nothing) and single-page PDFs through the PDF writer.

#include <QImage>
#include <QString>

namespace scanner {

// The picture in the format of the path's suffix, JPEG quality `quality`.
// False with `error` set, and an existing file left as it was, when it fails.
bool savePagePicture(const QString &path, const QImage &page, int quality, QString *error = nullptr);

// The scratch JPEG of the PDF writer: <temp folder>/tt.jpg.
QString pdfScratchPath(const QString &tempFolder);

// One picture as a one-page PDF of one point per pixel: the picture is
// written as <temp folder>/tt.jpg (overwritten by the next call), the page
// made from that JPEG and the document saved under `pdfPath` (a complete file
// or nothing). Runs on the GUI thread: the PDF writer holds one document.
// False with `error` set when any step fails.
bool SaveImageToPDF(const QImage &picture, const QString &pdfPath, const QString &tempFolder, int quality,
                    QString *error = nullptr);

}  // namespace scanner
