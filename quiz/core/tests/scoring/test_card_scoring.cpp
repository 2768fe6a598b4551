/*
 * Checks how scoreCard compares a card's answers with the key and adds up the points. Most tests
 * describe their questions as rows that hold both sides, the key and the marks; readingOf and
 * keyOf turn the same rows into the two inputs, so question i always meets key i. scoreCard
 * returns the name and the sums, and it also writes the correct flag of each question back into
 * the reading, so the tests look at both.
 */
#include "quiz/AnswersList.h"
#include "quiz/CardScoring.h"
#include "quiz/StudentsList.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace quiz;

namespace {

struct Question {
    const char *key;
    int value;
    const char *marked;  // the letters read from the card
    bool right;
};

struct ScoreCase {
    const char *name;
    std::vector<Question> questions;
    int rightCount;
    int totalValue;
};

// Leaves failure at its default, which scoring treats as a card that was read. Questions beyond
// the given rows stay blank.
CardReading readingOf(const std::vector<Question> &questions)
{
    CardReading reading;
    reading.studentId = QStringLiteral("001");
    reading.rows = 35;
    reading.cardQuestions = 100;
    for (size_t i = 0; i < questions.size(); ++i)
        reading.questions[i].answer = QString::fromLatin1(questions[i].marked);
    return reading;
}

// Fills the first entries of the fixed arrays; count tells scoreCard how many of them are real
// questions.
AnswersList keyOf(const std::vector<Question> &questions)
{
    AnswersList key;
    for (size_t i = 0; i < questions.size(); ++i) {
        key.answers[i] = QString::fromLatin1(questions[i].key);
        key.values[i] = questions[i].value;
    }
    key.count = int(questions.size());
    key.loaded = true;
    return key;
}

StudentsList oneStudent()
{
    StudentsList students;
    students.numbers[0] = QStringLiteral("001");
    students.names[0] = QStringLiteral("Ann");
    students.count = 1;
    students.loaded = true;
    return students;
}

class ScoreTableTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTableTest, MarksEachQuestionAndSums)
{
    const ScoreCase &c = GetParam();
    CardReading reading = readingOf(c.questions);
    // Index 150 lies beyond the key of each table row, so the flag can only go away if scoring
    // clears the questions it does not score.
    reading.questions[150].correct = true;  // left over: must be cleared
    const CardScore score = scoreCard(reading, keyOf(c.questions), oneStudent());
    EXPECT_EQ(score.studentName, QStringLiteral("Ann"));
    EXPECT_EQ(score.questionCount, int(c.questions.size()));
    EXPECT_EQ(score.rightCount, c.rightCount);
    EXPECT_EQ(score.totalValue, c.totalValue);
    for (size_t i = 0; i < c.questions.size(); ++i)
        EXPECT_EQ(reading.questions[i].correct, c.questions[i].right) << "question " << i + 1;
    // ASSERT stops at the first flag left over, instead of reporting each remaining question.
    for (size_t i = c.questions.size(); i < reading.questions.size(); ++i)
        ASSERT_FALSE(reading.questions[i].correct) << "question " << i + 1;
}

// A question is right only if the marked letters are the same set as the key's: case, order and
// separators in the key do not matter, and there is no part credit. A blank key is matched by a
// blank answer, but a key with a sign that is no option, such as "E" or "A?", is never right.
// Worked sums: multiple_marks gives 3 + 1 = 4, negative_and_zero_values gives -2 + 0 = -2 with two
// right, and 2147483647 + 5 stays at the 32-bit maximum.
INSTANTIATE_TEST_SUITE_P(
    Table, ScoreTableTest,
    ::testing::Values(
        ScoreCase{"all_right", {{"A", 2, "A", true}, {"B", 3, "B", true}, {"C", 5, "C", true}, {"D", 7, "D", true}},
                  4, 17},
        ScoreCase{"wrong_letter", {{"A", 2, "B", false}, {"B", 3, "B", true}}, 1, 3},
        ScoreCase{"blank_answer", {{"A", 2, "", false}, {"C", 3, "C", true}}, 1, 3},
        ScoreCase{"blank_answer_blank_key", {{"", 4, "", true}, {"", 1, "A", false}}, 1, 4},
        ScoreCase{"multiple_marks", {{"A", 2, "AB", false}, {"ABCD", 3, "ABCD", true}, {"BD", 1, "BD", true}}, 2, 4},
        ScoreCase{"subset_of_key", {{"AC", 2, "A", false}, {"AC", 2, "C", false}, {"AC", 2, "AC", true}}, 1, 2},
        ScoreCase{"key_in_other_order", {{"CA", 2, "AC", true}, {"DB", 3, "BD", true}}, 2, 5},
        ScoreCase{"key_lower_case_and_separators", {{"a", 1, "A", true}, {"c, a", 2, "AC", true}, {"b d", 3, "BD", true}},
                  3, 6},
        ScoreCase{"key_not_an_option", {{"E", 5, "", false}, {"X", 5, "A", false}, {"A?", 5, "A", false}}, 0, 0},
        ScoreCase{"negative_and_zero_values", {{"A", -2, "A", true}, {"B", 0, "B", true}, {"C", 9, "D", false}}, 2,
                  -2},
        ScoreCase{"values_beyond_32_bits",
                  {{"A", std::numeric_limits<int32_t>::max(), "A", true}, {"B", 5, "B", true}},
                  2, std::numeric_limits<int32_t>::max()},
        ScoreCase{"no_questions", {}, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// A card of 15 rows holds 20 questions; the recognizer leaves the rest blank.
TEST(ScoreCardTest, KeyLongerThanTheCardScoresTheRestAsBlank)
{
    std::vector<Question> questions;
    for (int i = 0; i < 20; ++i)
        questions.push_back({"B", 1, "B", true});
    // These three lie past the card's 20 questions, so their answers are blank. Only the middle
    // one, whose key is blank too, is right: 20 + 1 = 21 right and 20 + 20 = 40 points.
    questions.push_back({"A", 10, "", false});
    questions.push_back({"", 20, "", true});
    questions.push_back({"C", 40, "", false});
    CardReading reading = readingOf(questions);
    reading.rows = 15;
    reading.cardQuestions = 20;
    const CardScore score = scoreCard(reading, keyOf(questions), oneStudent());
    EXPECT_EQ(score.questionCount, 23);
    EXPECT_EQ(score.rightCount, 21);
    EXPECT_EQ(score.totalValue, 40);
    EXPECT_FALSE(reading.questions[20].correct);
    EXPECT_TRUE(reading.questions[21].correct);
    EXPECT_FALSE(reading.questions[22].correct);
}

// readingOf says the card has 100 questions, yet all 200 are scored: the key's count sets the
// range, not the card's.
TEST(ScoreCardTest, KeyOfTwoHundredQuestionsScoresEveryOne)
{
    std::vector<Question> questions(200, Question{"D", 1, "D", true});
    CardReading reading = readingOf(questions);
    const CardScore score = scoreCard(reading, keyOf(questions), oneStudent());
    EXPECT_EQ(score.questionCount, 200);
    EXPECT_EQ(score.rightCount, 200);
    EXPECT_TRUE(reading.questions[199].correct);
}

// A number that is not in the list changes the name alone; the answers are scored as usual.
TEST(ScoreCardTest, UnknownStudentNumberGetsTheUnknownName)
{
    std::vector<Question> questions = {{"A", 1, "A", true}};
    CardReading reading = readingOf(questions);
    reading.studentId = QStringLiteral("002");
    const CardScore score = scoreCard(reading, keyOf(questions), oneStudent());
    EXPECT_EQ(score.studentName, QStringLiteral("Unknow Name"));
    EXPECT_EQ(score.rightCount, 1);
}

TEST(ScoreCardTest, UnreadCardScoresNothing)
{
    for (CardFailure failure : {CardFailure::NoFrame, CardFailure::NoOutline, CardFailure::CardTooSmall,
                                CardFailure::NoBox, CardFailure::BoxTooSmall, CardFailure::NothingInBox,
                                CardFailure::NothingLeft, CardFailure::NoMarkEdge, CardFailure::RightMarks,
                                CardFailure::BottomMarks, CardFailure::StudentNumber, CardFailure::ImageError}) {
        std::vector<Question> questions = {{"A", 1, "A", true}, {"B", 1, "B", true}};
        CardReading reading = readingOf(questions);
        reading.failure = failure;
        // The answers match the key and one flag is already set, so a score or flag that remains
        // would show that the failure was ignored.
        reading.questions[0].correct = true;
        const CardScore score = scoreCard(reading, keyOf(questions), oneStudent());
        EXPECT_TRUE(score.studentName.isEmpty());
        EXPECT_EQ(score.questionCount, 0);
        EXPECT_EQ(score.rightCount, 0);
        EXPECT_EQ(score.totalValue, 0);
        EXPECT_FALSE(reading.questions[0].correct);
    }
}

// A count outside the arrays must not lead to reads beyond them: 5000 is cut to the 200 entries
// the key holds, and -3 becomes 0.
TEST(ScoreCardTest, BrokenCountStaysInsideTheKey)
{
    std::vector<Question> questions = {{"A", 1, "A", true}};
    CardReading reading = readingOf(questions);
    AnswersList key = keyOf(questions);
    key.count = 5000;
    EXPECT_EQ(scoreCard(reading, key, oneStudent()).questionCount, 200);
    key.count = -3;
    EXPECT_EQ(scoreCard(reading, key, oneStudent()).questionCount, 0);
}

}  // namespace
