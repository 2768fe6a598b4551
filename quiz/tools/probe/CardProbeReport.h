#pragma once
// One JSON line per card picture for card-probe.

#include <quiz/CardReading.h>

#include <QJsonObject>
#include <QString>

// The reading of one picture: student number, rows, quarter turn and marks per
// question, or the failure with its code. `expectedRows` > 0 adds whether the
// card's rows match.
QJsonObject cardReport(const QString& file, const quiz::CardReading& reading, int expectedRows);

namespace quiz {
class AnswerCardRecognizer;
}

// The score of a read card: question count, right count, total value, which
// questions were right and, with a students list, the student's name.
QJsonObject scoreReport(const quiz::AnswerCardRecognizer& card, bool withName);
