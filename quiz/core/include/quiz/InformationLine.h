#pragma once
// The checking window's information line while it warns about a card that
// was counted but not wholly stored (its picture or its row could not be
// written): the warning stays until that card is taken away or another card
// is read, so a teacher never misses it behind the next "Check OK!".

#include "quiz/CardReading.h"

#include <QString>

namespace quiz {

// What one frame of a running test says about the card under the camera.
enum class CardSighting {
    Read,    // a card was read (its student number with it)
    Unread,  // a card lies whole under the camera but was not read (marks, number, picture)
    Gone,    // no card, or none whole in view: taken away, or on its way in or out
    Enough,  // every student counted: nothing was read
};

// The sighting of a card that could not be read.
CardSighting sightingOf(CardFailure failure);

class InformationLine {
public:
    // A new test: nothing held.
    void reset();
    // The line now warns about the card of this student number.
    void holdWarning(const QString &studentId);
    // Whether the line may show what this frame says (the blank before it
    // included). A frame that ends the warning (the card gone, another
    // card read) releases it and may show; the warned card read again, a
    // frame of it that could not be read, or "enough" leave the warning.
    bool mayShow(CardSighting sighting, const QString &studentId = QString());
    bool holding() const { return holding_; }
    QString heldFor() const { return heldFor_; }

private:
    bool holding_ = false;
    QString heldFor_;
};

}  // namespace quiz
