// All "*.jpg" files of a folder into one 8.5 x 11 inch document.
#include "FolderToPdf.h"

#include <imaging/JpegPdfWriter.h>

#include <QDir>
#include <QFile>

#include <cstdio>
#include <new>

namespace pdfexport {

// Unreadable or rejected files cost only their own page: the loop reports them and goes on. False
// also covers running out of memory, when the pages gathered so far are dropped without a file
// being written.
bool folderToPdf(const QString& folder, const QString& pdfPath)
{
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // QDir matches name filters without regard to case unless QDir::CaseSensitive is set, so
    // PHOTO.JPG is taken too, while photo.jpeg is not.
    dir.setNameFilters({QStringLiteral("*.jpg")});
    dir.setFilter(QDir::Files | QDir::Readable);
    // Names compare as text, not as numbers, and this order becomes the page order: 10.jpg comes
    // before 2.jpg.
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    const QStringList names = dir.entryList();
    if (names.isEmpty()) {
        std::printf("No *.jpg files in current directory!\n");
        std::fflush(stdout);
        return false;
    }
    try {
        JpegPdfWriter writer(8.5f, 11.0f);
        for (const QString& name : names) {
            const QByteArray local = QFile::encodeName(name);
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                std::printf("Warning: Can't obtain image dimension from %s. Skipped.\n", local.constData());
                continue;
            }
            const QByteArray jpeg = file.readAll();
            JpegFrameInfo frame;
            // No result ends the loop. After TooLarge, a smaller file further on may still fit.
            switch (writer.addJpeg(jpeg, &frame)) {
            case JpegPdfWriter::AddResult::Added:
                std::printf("Adding %s (%dx%d) into PDF\n", local.constData(), frame.width, frame.height);
                break;
            case JpegPdfWriter::AddResult::NotBaselineJfif:
                std::printf("Warning: Can't obtain image dimension from %s. Skipped.\n", local.constData());
                break;
            case JpegPdfWriter::AddResult::PageLimit:
                std::printf("Add JPEG into PDF Skipped. Reason: Reached Max Page Number (%d) in single PDF.\n",
                            int(JpegPdfWriter::kMaxPages));
                break;
            case JpegPdfWriter::AddResult::TooLarge:
                std::printf("Add JPEG into PDF Skipped. Reason: PDF file would exceed 2 GiB.\n");
                break;
            }
            std::fflush(stdout);
        }
        // The page count is tested first, so a folder of rejected files leaves any existing
        // pdfPath untouched.
        return writer.pageCount() > 0 && writer.save(pdfPath);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace pdfexport
