/*
 * Marks each answer of a read card right or wrong and adds up the score.
 */
#include "quiz/CardScoring.h"

#include "quiz/AnswersList.h"
#include "quiz/StudentsList.h"

#include <algorithm>
#include <limits>

namespace quiz {

CardScore scoreCard(CardReading &reading, const AnswersList &answers, const StudentsList &students)
{
    // Marks are cleared even for an unread card, so none survive from earlier scoring.
    for (QuestionResult &q : reading.questions)
        q.correct = false;
    CardScore score;
    if (!reading.read())
        return score;
    score.studentName = students.nameOf(reading.studentId);
    score.questionCount = std::clamp<int32_t>(answers.count, 0, AnswersList::kMaxQuestions);
    // Summed in 64 bits and clamped at the end, so large values cannot wrap around.
    int64_t total = 0;
    for (int i = 0; i < score.questionCount; ++i) {
        QuestionResult &q = reading.questions[size_t(i)];
        // The key is normalized but the card's answer is not, so it must already look like "AC".
        if (q.answer != normalizedAnswerKey(answers.answers[size_t(i)]))
            continue;
        q.correct = true;
        ++score.rightCount;
        total += answers.values[size_t(i)];
    }
    score.totalValue = int32_t(std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
    return score;
}

}  // namespace quiz
