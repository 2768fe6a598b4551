// The recognizer record: a card read, named and scored.
#include "CardTestSupport.h"

#include <quiz/AnswerCardRecognizer.h>
#include <quiz/AnswersList.h>
#include <quiz/StudentsList.h>

#include <gtest/gtest.h>

using namespace quiz;

TEST(AnswerCardRecognizer, ReadsNamesAndScoresOrFailsWithEmptyScore) {
  const cardgen::GeneratedCard card = cardtest::cleanCard(15, "321", 2, -3.0);
  const QImage frame = cardtest::frameOf(card);
  AnswersList key;
  key.count = 22;  // two more than the card holds
  for (int i = 0; i < 20; ++i) {
    key.answers[size_t(i)] = QString::fromStdString(card.content.answers[size_t(i)]);
    key.values[size_t(i)] = i + 1;
  }
  key.answers[2] = "CA";   // the card reads "C": wrong
  key.answers[4] = "CA";   // the card reads "AC": the same letters
  key.answers[20] = "";    // beyond the card: right only with an empty key
  key.answers[21] = "B";
  key.values[20] = 100;
  StudentsList students;
  students.numbers[0] = "321";
  students.names[0] = "Ada";
  students.count = 1;
  students.loaded = true;

  const AnswerCardRecognizer named(frame, key, students, true);
  ASSERT_TRUE(named.success);
  EXPECT_EQ(named.studentId, "321");
  EXPECT_EQ(named.studentName, "Ada");
  EXPECT_EQ(named.questionCount, 22);
  EXPECT_FALSE(named.questions[2].correct);
  EXPECT_TRUE(named.questions[4].correct);
  EXPECT_TRUE(named.questions[5].correct);  // nothing marked, nothing expected
  EXPECT_TRUE(named.questions[20].correct);
  EXPECT_FALSE(named.questions[21].correct);
  EXPECT_EQ(named.rightCount, 20);               // 20 on the card less question 3, plus question 21
  EXPECT_EQ(named.totalValue, 210 - 3 + 100);

  const AnswerCardRecognizer unknown(frame, key, StudentsList(), false);
  EXPECT_TRUE(unknown.success);
  EXPECT_EQ(unknown.studentName, "Unknow Name");

  AnswerCardRecognizer again(frame, key, students, true);
  EXPECT_FALSE(again.recognize(QImage(), key, students, true));
  EXPECT_FALSE(again.success);
  EXPECT_EQ(again.rightCount, 0);
  EXPECT_EQ(again.totalValue, 0);
  EXPECT_TRUE(again.studentName.isEmpty());
  EXPECT_EQ(again.statusLine, "error6");
}
