/*
 * Turns the outcome of adding a PDF page into the reason given for a skipped picture. The empty
 * string stands for success, and callers test for it, so every other outcome must give some text.
 */
#include "presenter/PdfOutcomeText.h"

#include <imaging/PdfExport.h>

namespace presenter {

QString pdfOutcomeText(pdfexport::AddOutcome outcome)
{
    switch (outcome) {
    case pdfexport::AddOutcome::Added:
        return QString();
    case pdfexport::AddOutcome::Unreadable:
        return QStringLiteral("the picture cannot be read");
    case pdfexport::AddOutcome::NotBaselineJfif:
        return QStringLiteral("the picture is not a baseline JPEG");
    case pdfexport::AddOutcome::TooLarge:
    case pdfexport::AddOutcome::PictureTooLarge:
    case pdfexport::AddOutcome::PageLimit:
        return QStringLiteral("the picture is too large for a PDF page");
    case pdfexport::AddOutcome::OutOfMemory:
        return QStringLiteral("out of memory");
    default:
        return QStringLiteral("the page could not be added");
    }
}

}  // namespace presenter
