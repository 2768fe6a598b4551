/*
 * Turns recognizer results into JSON objects, one for the reading and a separate one for the
 * score. A failed reading returns early, so its object has no rows, rotation or answers, and a
 * student number only if one was found.
 */
#include "CardProbeReport.h"

#include <quiz/AnswerCardRecognizer.h>

#include <QJsonArray>

QJsonObject cardReport(const QString& file, const quiz::CardReading& reading, int expectedRows) {
  QJsonObject o{{"file", file}, {"read", reading.read()}};
  if (!reading.read()) {
    o.insert("failure", quiz::cardFailureName(reading.failure));
    o.insert("code", quiz::cardFailureCode(reading.failure));
    if (!reading.detail.isEmpty()) o.insert("detail", reading.detail);
    if (!reading.studentId.isEmpty()) o.insert("studentId", reading.studentId);
    return o;
  }
  o.insert("studentId", reading.studentId);
  o.insert("rows", reading.rows);
  o.insert("rotation", reading.rotation);
  QJsonArray marks;
  for (int i = 0; i < reading.cardQuestions; ++i) marks.append(reading.questions[size_t(i)].answer);
  o.insert("answers", marks);
  // The key is left out when no row count was asked for, so its absence does not mean a mismatch.
  if (expectedRows > 0) o.insert("rowsMatch", reading.rows == expectedRows);
  return o;
}

QJsonObject scoreReport(const quiz::AnswerCardRecognizer& card, bool withName) {
  QJsonArray right;
  for (int i = 0; i < card.questionCount; ++i) right.append(card.questions[size_t(i)].correct);
  QJsonObject o{{"questionCount", card.questionCount},
                {"rightCount", card.rightCount},
                {"totalValue", card.totalValue},
                {"right", right}};
  if (withName) o.insert("studentName", card.studentName);
  return o;
}
