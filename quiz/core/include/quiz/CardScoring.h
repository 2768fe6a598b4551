#pragma once
// Scoring a read answer card against the test's answer key.

#include "quiz/CardReading.h"

#include <QString>

#include <cstdint>

class AnswersList;
class StudentsList;

namespace quiz {

struct CardScore {
    QString studentName;        // from the students list; "Unknow Name" when not there
    int32_t questionCount = 0;  // the answer key's count
    int32_t rightCount = 0;     // questions answered right
    int32_t totalValue = 0;     // sum of the values of the right questions
};

// Scores the first answers.count questions by number: a question is right
// when its marked letters equal the key (both in A..D order). Sets each
// question's correct flag (false beyond the key and for an unread card) and
// gives the student's name and the sums. An unread card scores nothing.
CardScore scoreCard(CardReading &reading, const AnswersList &answers, const StudentsList &students);

}  // namespace quiz
