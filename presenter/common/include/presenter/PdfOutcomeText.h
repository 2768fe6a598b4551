#pragma once
// Why a page did not join a PDF, as the output commands of every program say
// it.

#include <QString>

namespace pdfexport {
enum class AddOutcome;
}

namespace presenter {

// Empty for a page that was added.
QString pdfOutcomeText(pdfexport::AddOutcome outcome);

}  // namespace presenter
