/*
 * Turns one frame into a scored answer card: the frame is read first, and scoring runs only on a
 * reading that succeeded.
 */
#include "quiz/AnswerCardRecognizer.h"

#include "quiz/AnswerCardReader.h"
#include "quiz/CardScoring.h"

namespace quiz {

AnswerCardRecognizer::AnswerCardRecognizer(const QImage& frame, const AnswersList& answers,
                                           const StudentsList& students, bool blackPlatform) {
  recognize(frame, answers, students, blackPlatform);
}

bool AnswerCardRecognizer::recognize(const QImage& frame, const AnswersList& answers,
                                     const StudentsList& students, bool /*blackPlatform*/) {
  studentName.clear();
  questionCount = rightCount = totalValue = 0;
  success = false;
  // Only the base part is replaced, so after a failed read its details stay available while the
  // totals keep the zeros set above.
  static_cast<CardReading&>(*this) = readAnswerCard(frame);
  if (!read()) return false;
  const CardScore score = scoreCard(*this, answers, students);
  studentName = score.studentName;
  questionCount = score.questionCount;
  rightCount = score.rightCount;
  totalValue = score.totalValue;
  success = true;
  return true;
}

}  // namespace quiz
