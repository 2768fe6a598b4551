// card-probe on generated pictures: one JSON line per picture.
#include "CardTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// What one finished card-probe process left behind: its exit code, standard output parsed line by
// line, and raw standard error.
struct ProbeRun {
  // Stays -1 when the process cannot start or outlasts the wait, a value that no test here
  // expects, so such a run fails on its exit code.
  int exitCode = -1;
  std::vector<QJsonObject> lines;
  QString errors;
};

// Blocks until card-probe ends, at most two minutes. On a timeout the early return leaves lines
// and errors empty.
ProbeRun probe(const QStringList& arguments) {
  QProcess p;
  p.start(QStringLiteral(SUITE_BIN_DIR "/card-probe"), arguments);
  ProbeRun run;
  if (!p.waitForFinished(120000)) return run;
  run.exitCode = p.exitCode();
  run.errors = QString::fromUtf8(p.readAllStandardError());
  // Splitting after the last newline yields an empty piece, which is skipped. A line that is not a
  // JSON object still counts, as an empty object, so the tests check the number of lines and then
  // the fields.
  for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
    if (!line.trimmed().isEmpty()) run.lines.push_back(QJsonDocument::fromJson(line).object());
  return run;
}

}  // namespace

// Each test gets a fresh directory holding one readable card, one file that is no picture and one
// picture without a card.
class CardProbe : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The answers cycle A, B, C, D, AC, none, BD, D, so single, double and empty marks all occur.
    card = cardtest::cleanCard(15, "002", 1, 5.0);
    ASSERT_TRUE(cardtest::frameOf(card).save(dir.filePath("card.jpg"), "JPEG", 92));
    QFile bad(dir.filePath("bad.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    // Loads as a picture but shows no card, which separates a failed reading from a failed load.
    QImage black(2592, 1944, QImage::Format_RGB32);
    black.fill(Qt::black);
    ASSERT_TRUE(black.save(dir.filePath("black.png")));
  }
  QTemporaryDir dir;
  cardgen::GeneratedCard card;
};

TEST_F(CardProbe, PrintsTheReadingOrTheFailurePerPicture) {
  // Output is expected in argument order. The row count 20 differs from the card's 15 on purpose:
  // the card must still be read, with rowsMatch false.
  const ProbeRun run = probe({"--rows", "20", dir.filePath("card.jpg"), dir.filePath("black.png"), dir.filePath("bad.jpg")});
  EXPECT_EQ(run.exitCode, 1);  // not every picture was read
  ASSERT_EQ(run.lines.size(), 3u) << run.errors.toStdString();
  const QJsonObject& read = run.lines[0];
  EXPECT_TRUE(read.value("read").toBool());
  EXPECT_EQ(read.value("studentId").toString(), "002");
  EXPECT_EQ(read.value("rows").toInt(), 15);
  EXPECT_EQ(read.value("rotation").toInt(), -90);
  EXPECT_FALSE(read.value("rowsMatch").toBool());
  const QJsonArray answers = read.value("answers").toArray();
  ASSERT_EQ(answers.size(), 20);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(answers[i].toString().toStdString(), card.content.answers[size_t(i)]);
  EXPECT_FALSE(run.lines[1].value("read").toBool());
  EXPECT_EQ(run.lines[1].value("code").toString(), "error5");
  EXPECT_EQ(run.lines[2].value("failure").toString(), "cannot load picture");
}

TEST_F(CardProbe, ScoresAgainstAnAnswerKeyAndNamesTheStudent) {
  // Key: the card's own marks for questions 1..10, then two that differ.
  std::vector<std::string> key(card.content.answers.begin(), card.content.answers.begin() + 10);
  // Index 10 falls on "C" in the answer cycle (10 % 8 = 2), so the key gets "A" and question 11
  // must score wrong.
  key.push_back(card.content.answers[10] == "A" ? "B" : "A");
  // Question 12 repeats the card's own mark, giving 10 + 1 = 11 right out of 12.
  key.push_back(card.content.answers[11]);
  QString why;
  ASSERT_TRUE(cardgen::writeSampleAnswers(dir.filePath("answers.xls"), key, &why));
  ASSERT_TRUE(cardgen::writeSampleStudents(dir.filePath("students.xls"), 5, &why));
  const ProbeRun run = probe({"--answers", dir.filePath("answers.xls"), "--students", dir.filePath("students.xls"),
                         dir.filePath("card.jpg")});
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  ASSERT_EQ(run.lines.size(), 1u);
  const QJsonObject score = run.lines[0].value("score").toObject();
  // The key's length sets the count, not the card's 20 answers.
  EXPECT_EQ(score.value("questionCount").toInt(), 12);
  EXPECT_EQ(score.value("rightCount").toInt(), 11);
  EXPECT_EQ(score.value("totalValue").toInt(), 11);
  EXPECT_EQ(score.value("studentName").toString(), "Student 2");
  EXPECT_FALSE(score.value("right").toArray()[10].toBool());
}

TEST_F(CardProbe, RefusesBadArgumentsAndKeys) {
  const struct {
    QStringList arguments;
    const char* error;
  } cases[] = {
      {{"--rows", "17", "x.jpg"}, "--rows"},
      {{}, "no pictures"},
      {{"--answers", "/nonexistent/answers.xls", "x.jpg"}, "Load failed! Please confirm format of the answers sheet !"},
      {{"--students", "s.xls", "x.jpg"}, "--students needs --answers"},
      {{"--threads", "-1", "x.jpg"}, "--threads"},
      {{"--threads", "many", "x.jpg"}, "--threads"},
  };
  for (const auto& c : cases) {
    const ProbeRun run = probe(c.arguments);
    // Exit code 2 stands for refused arguments, unlike the 1 for an unread picture.
    EXPECT_EQ(run.exitCode, 2) << c.error;
    EXPECT_TRUE(run.lines.empty());
    EXPECT_TRUE(run.errors.contains(c.error)) << run.errors.toStdString();
  }
}

TEST_F(CardProbe, ThreadsOptionSetsOpenCvsThreadsAndKeepsTheReading) {
  const ProbeRun one = probe({"--threads", "1", "--timing", dir.filePath("card.jpg")});
  const ProbeRun two = probe({"--threads", "2", "--timing", dir.filePath("card.jpg")});
  ASSERT_EQ(one.exitCode, 0) << one.errors.toStdString();
  ASSERT_EQ(two.exitCode, 0) << two.errors.toStdString();
  ASSERT_EQ(one.lines.size(), 1u);
  ASSERT_EQ(two.lines.size(), 1u);
  EXPECT_EQ(one.lines[0].value("threads").toInt(), 1);
  // Two threads, unless this process may run on one core only.
  EXPECT_GE(two.lines[0].value("threads").toInt(), 1);
  EXPECT_LE(two.lines[0].value("threads").toInt(), 2);
  // Only the reading is compared, since thread count and timing may differ between the runs.
  for (const char* key : {"studentId", "answers", "rows", "rotation"})
    EXPECT_EQ(one.lines[0].value(key), two.lines[0].value(key)) << key;
}
