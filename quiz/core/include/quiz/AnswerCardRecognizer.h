#pragma once
// One answer card read from a camera frame and scored against a test's
// answer key and students list. Built per frame; the fields hold the result.

#include "quiz/CardReading.h"

#include <QImage>
#include <QString>

#include <cstdint>

class AnswersList;
class StudentsList;

namespace quiz {

class AnswerCardRecognizer : public CardReading {
 public:
  // Reads and scores the frame at once (see recognize). The platform colour
  // changes nothing in the reading.
  AnswerCardRecognizer(const QImage& frame, const AnswersList& answers, const StudentsList& students,
                       bool blackPlatform);

  // Clears the result, reads the card and, when it was read, looks up the
  // student's name and scores the answers. Returns `success`.
  bool recognize(const QImage& frame, const AnswersList& answers, const StudentsList& students,
                 bool blackPlatform);

  QString studentName;         // "Unknow Name" for a number not in the list
  int32_t questionCount = 0;   // the answer key's count
  int32_t rightCount = 0;
  int32_t totalValue = 0;
  bool success = false;        // read and scored
};

}  // namespace quiz
