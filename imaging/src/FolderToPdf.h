#pragma once
// Every "*.jpg" file of a folder, in name order, as the pages of one PDF document.
#include <QString>

namespace pdfexport {

// Writes the document to pdfPath (atomically); prints the writer's progress lines.
// False when the folder holds no "*.jpg" file, no page could be added, or the write failed.
bool folderToPdf(const QString& folder, const QString& pdfPath);

} // namespace pdfexport
