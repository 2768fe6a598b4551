#pragma once
// Writing pages: pictures through the suite's picture writer (a complete file
// or nothing) and single-page PDFs through the PDF writer.

#include <QImage>
#include <QString>

namespace scanner {

// The picture in the format of the path's suffix, JPEG quality `quality`.
// False with `error` set, and an existing file left as it was, when it fails.
bool savePagePicture(const QString &path, const QImage &page, int quality, QString *error = nullptr);

// The name pattern of the PDF writers' scratch JPEGs in a work folder:
// <temp folder>/tt.XXXXXX.jpg, one per call.
QString pdfScratchTemplate(const QString &tempFolder);
// The same names as a wildcard, for what a killed run left.
QString pdfScratchPattern();

// One picture as a one-page PDF of one point per pixel: the picture is
// written as a scratch JPEG of this call's own in the temp folder (removed
// at the end), the page made from that JPEG in a document of its own and the
// document saved under `pdfPath` (a complete file or nothing). False with
// `error` set (the system's reason for a failed write) when any step fails.
bool SaveImageToPDF(const QImage &picture, const QString &pdfPath, const QString &tempFolder, int quality,
                    QString *error = nullptr);

}  // namespace scanner
