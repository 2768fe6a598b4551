/*
 * Turns a card reading's failure into text in three forms: a short code, a fixed English name and
 * a translatable sentence. The first two depend on the failure alone, while the sentence also
 * weighs what the reading noted about blur, the frame edge, the box shape and the student number
 * columns.
 */
#include "quiz/CardReading.h"

#include <QObject>

namespace quiz {

QString cardFailureCode(CardFailure failure) {
  switch (failure) {
    case CardFailure::NoFrame: return QStringLiteral("error6");
    case CardFailure::NoOutline: return QStringLiteral("error5");
    case CardFailure::CardTooSmall: return QStringLiteral("error4");
    case CardFailure::NothingLeft: return QStringLiteral("error11");
    case CardFailure::NoBox: return QStringLiteral("error3");
    case CardFailure::BoxTooSmall: return QStringLiteral("error2");
    case CardFailure::NothingInBox: return QStringLiteral("error1");
    case CardFailure::NoMarkEdge: return QStringLiteral("Can't find right slide");
    // A successful read and failures without a code here, such as RightMarks or StudentNumber,
    // both give a null string, so an empty result does not by itself mean success.
    default: return QString();
  }
}

QString cardFailureName(CardFailure failure) {
  switch (failure) {
    case CardFailure::None: return QStringLiteral("read");
    case CardFailure::NoFrame: return QStringLiteral("no frame");
    case CardFailure::NoOutline: return QStringLiteral("no card outline");
    case CardFailure::CardTooSmall: return QStringLiteral("card too small");
    case CardFailure::NothingLeft: return QStringLiteral("nothing left inside the card margin");
    case CardFailure::NoBox: return QStringLiteral("no box outline");
    case CardFailure::BoxTooSmall: return QStringLiteral("box too small");
    case CardFailure::NothingInBox: return QStringLiteral("nothing left inside the box margin");
    case CardFailure::NoMarkEdge: return QStringLiteral("no edge with timing marks");
    case CardFailure::RightMarks: return QStringLiteral("right marks");
    case CardFailure::BottomMarks: return QStringLiteral("bottom marks");
    case CardFailure::StudentNumber: return QStringLiteral("student number");
    case CardFailure::UnclearMarks: return QStringLiteral("unclear marks");
    case CardFailure::ImageError: return QStringLiteral("image error");
  }
  // The switch has no default, so compiler warnings can point out a newly added failure; a value
  // outside the list ends here with a null string.
  return QString();
}

QString cardFailureReason(const CardReading& reading) {
  const QString cutOff = QObject::tr("card cut off, its edge marks are not all seen");
  // This local is the sentence; the flag of the same name is reading.blurred.
  const QString blurred = QObject::tr("card blurred, hold it still until the picture is sharp");
  const QString noCard = QObject::tr("no card found");
  const QString tooSmall = QObject::tr("card too small, bring it nearer");
  switch (reading.failure) {
    case CardFailure::None: return QString();
    case CardFailure::NoFrame:
    case CardFailure::NoOutline: return noCard;
    case CardFailure::NoBox: return reading.blurred ? blurred : noCard;
    // The card's outline itself was small.
    case CardFailure::CardTooSmall:
      return reading.atFrameEdge ? cutOff : tooSmall;
    // The box was too small: part of the card is outside the frame, the card
    // is far away (a box of a card's shape), out of focus, or no card at all
    // (a ruled page gives a sliver).
    case CardFailure::BoxTooSmall:
      if (reading.atFrameEdge) return cutOff;
      if (reading.cardShapedBox) return tooSmall;
      return reading.blurred ? blurred : noCard;
    case CardFailure::NothingLeft:
    case CardFailure::NothingInBox:
    case CardFailure::NoMarkEdge:
    case CardFailure::RightMarks:
    // The && binds before the ?:, so the blur text needs a blurred picture whose card is clear of
    // the frame edge; with both flags set, or neither, the answer is cut off.
    case CardFailure::BottomMarks: return !reading.atFrameEdge && reading.blurred ? blurred : cutOff;
    case CardFailure::StudentNumber:
      // One column with several marks decides the text even if others are empty: marks of 1, 0, 2
      // give "marked twice", while 1, 0, 1 give "missing".
      for (const IdColumn& column : reading.idColumns)
        if (column.marks > 1) return QObject::tr("student number marked twice");
      return QObject::tr("student number missing");
    case CardFailure::UnclearMarks: return QObject::tr("marks unclear, blurred or too faint");
    case CardFailure::ImageError: return QObject::tr("the picture could not be read");
  }
  return QString();
}

}  // namespace quiz
