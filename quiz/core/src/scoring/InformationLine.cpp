/*
 * Decides whether a new message may replace a warning on the information line. A held warning
 * stays until the card is gone or another student's card is read.
 */
#include "quiz/InformationLine.h"

namespace quiz {

CardSighting sightingOf(CardFailure failure)
{
    switch (failure) {
    case CardFailure::None:
        return CardSighting::Read;
    case CardFailure::NoFrame:
    case CardFailure::NoOutline:
    case CardFailure::NoBox:
    case CardFailure::CardTooSmall:
    case CardFailure::BoxTooSmall:
    case CardFailure::NothingLeft:
    case CardFailure::NothingInBox:
    case CardFailure::NoMarkEdge:
    case CardFailure::RightMarks:
    case CardFailure::BottomMarks:
        return CardSighting::Gone;
    case CardFailure::StudentNumber:
    case CardFailure::UnclearMarks:
    case CardFailure::ImageError:
        return CardSighting::Unread;
    }
    // Reached only by values outside the enum; they keep a held warning.
    return CardSighting::Unread;
}

void InformationLine::reset()
{
    holding_ = false;
    heldFor_.clear();
}

void InformationLine::holdWarning(const QString &studentId)
{
    holding_ = true;
    heldFor_ = studentId;
}

bool InformationLine::mayShow(CardSighting sighting, const QString &studentId)
{
    if (!holding_)
        return true;
    // With a warning held for "12", reading "12" again keeps it and reading "13" ends it. Unread
    // and Enough never end it.
    const bool ends = sighting == CardSighting::Gone || (sighting == CardSighting::Read && studentId != heldFor_);
    if (!ends)
        return false;
    // Asking also releases the warning, so call this only when about to show something.
    reset();
    return true;
}

}  // namespace quiz
