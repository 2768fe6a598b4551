// The generated cards keep the printed geometry the recognizer relies on.
#include "CardTestSupport.h"

#include <quiz/AnswersList.h>
#include <quiz/ListLoaders.h>
#include <quiz/StudentsList.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <opencv2/imgproc.hpp>

using cardgen::CardGeometry;

TEST(CardGenerator, GeometryKeepsTheStripsCellsAndMarginsApart) {
  for (int rows = 15; rows <= 35; rows += 5) {
    SCOPED_TRACE(rows);
    const CardGeometry g(rows);
    const double W = g.innerWidth, H = g.innerHeight;
    // The box line lies inside what the 35/1380 cut of the box removes; the
    // paper outside the box is wider than the 18/1380 cut of the paper.
    const double boxLong = std::max(W, H) + 2 * g.boxMargin;
    EXPECT_LT(g.boxLine, 35.0 * boxLong / 1380.0 - 2.0);
    EXPECT_GT(g.paperMargin, 18.0 * (boxLong + 2 * g.paperMargin) / 1380.0 + 2.0);
    // The last right mark ends above the bottom strip; the last bottom mark
    // ends left of the right strip; cells stay clear of both and of the cut.
    EXPECT_LT(g.rowY(rows - 1) + 8, H - 70);
    EXPECT_LT(g.columnX(15) + 8, W - 5);
    EXPECT_LT(g.columnX(15) + 14, W - 96);
    EXPECT_LT(g.rowY(rows - 1) + 12, H - 44);
    // Marks survive the mark image's net erosion of 4 pixels on each side
    // also on a sideways card, whose long side is scaled to 1024 first.
    const double sidewaysScale = 1024.0 / std::max(W, H);
    EXPECT_GE(16.0 * sidewaysScale, 9.0);
    EXPECT_EQ(g.questions(), (rows - 10) / 5 * 20);
  }
}

TEST(CardGenerator, RendersOneTimingMarkPerRowAnd16Columns) {
  for (int rows : {15, 35}) {
    SCOPED_TRACE(rows);
    cardgen::CardContent blank;
    blank.rows = rows;
    blank.studentId = "   ";
    const double s = 1.5;
    const cv::Mat card = cardgen::renderCard(blank, s);
    const CardGeometry g(rows);
    const double o = g.paperMargin + g.boxMargin;
    cv::Mat dark;
    cv::threshold(card, dark, 100, 255, cv::THRESH_BINARY_INV);
    // A column through the right marks, short of the box line.
    const cv::Mat right = dark(cv::Rect(int((o + 1000) * s), 0, 2, card.rows));
    const cv::Mat bottom = dark(cv::Rect(0, int((o + g.innerHeight - 10) * s), card.cols, 2));
    cv::Mat labels;
    // One extra component each: the box line crossed at both ends.
    EXPECT_EQ(cv::connectedComponents(right, labels) - 1, rows + 2);
    EXPECT_EQ(cv::connectedComponents(bottom, labels) - 1, 16 + 2);
  }
}

TEST(CardGenerator, SampleListsLoadAsATestsLists) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QString why;
  const std::vector<std::string> key = {"A", "B", "C", "D", "AC", "A", "B", "C", "D", "BD", "A", "B"};
  ASSERT_TRUE(cardgen::writeSampleStudents(dir.filePath("students.xls"), 40, &why)) << why.toStdString();
  ASSERT_TRUE(cardgen::writeSampleAnswers(dir.filePath("answers.xls"), key, &why)) << why.toStdString();
  StudentsList students;
  AnswersList answers;
  EXPECT_TRUE(loadStudentsList(students, dir.filePath("students.xls")).isEmpty());
  EXPECT_TRUE(loadAnswersList(answers, dir.filePath("answers.xls")).isEmpty());
  EXPECT_TRUE(students.loaded);
  EXPECT_EQ(students.count, 40);
  EXPECT_EQ(students.nameOf("007"), "Student 7");
  EXPECT_TRUE(answers.loaded);
  EXPECT_EQ(answers.count, 12);
  EXPECT_EQ(answers.answers[4], "AC");
  EXPECT_EQ(answers.values[11], 1);
  EXPECT_FALSE(cardgen::writeSampleStudents(dir.filePath("missing/students.xls"), 3, &why));
  EXPECT_FALSE(why.isEmpty());
}

TEST(CardGenerator, ToolWritesBlankCardsSampleListsAndTruth) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QProcess tool;
  tool.start(QStringLiteral(SUITE_BIN_DIR "/card-generator"),
             {"--out", dir.path(), "--cards", "2", "--seed", "5", "--rows", "20"});
  ASSERT_TRUE(tool.waitForFinished(120000));
  EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  for (const char* name : {"answercard15.png", "answercard35.png", "students.xls", "answers.xls",
                           "card-5.jpg", "card-6.jpg", "truth.jsonl"})
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(name))) << name;
  QFile truth(dir.filePath("truth.jsonl"));
  ASSERT_TRUE(truth.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = truth.readAll().trimmed().split('\n');
  ASSERT_EQ(lines.size(), 2);
  const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
  EXPECT_EQ(first.value("rows").toInt(), 20);
  EXPECT_EQ(first.value("file").toString(), "card-5.jpg");
  EXPECT_EQ(first.value("answers").toArray().size(), 40);
  const QImage blank(dir.filePath("answercard35.png"));
  EXPECT_GT(blank.height(), blank.width());
}

namespace {
QString runTool(const QString& program, const QStringList& arguments, int* exitCode) {
  QProcess tool;
  tool.start(program, arguments);
  if (!tool.waitForFinished(120000)) {
    *exitCode = -1;
    return QString();
  }
  *exitCode = tool.exitCode();
  return QString::fromUtf8(tool.readAllStandardOutput()) + QString::fromUtf8(tool.readAllStandardError());
}
}  // namespace

// The folder "Print Answer Cards" opens is built beside the program: each
// blank card is an A4 page that, printed and put under the camera, reads as a
// card (only its student number is not marked yet).
TEST(CardGenerator, TheProgramFolderHoldsCardsToPrintAndSampleLists) {
  const QString folder = QStringLiteral(SUITE_BIN_DIR "/answercard/");
  AnswersList answers;
  StudentsList students;
  EXPECT_TRUE(loadAnswersList(answers, folder + "answers.xls").isEmpty());
  EXPECT_TRUE(loadStudentsList(students, folder + "students.xls").isEmpty());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (int rows = 15; rows <= 35; rows += 5) {
    const QString pdf = folder + QStringLiteral("answercard-%1-questions.pdf").arg(CardGeometry(rows).questions());
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
    int code = 0;
    const QString info = runTool("pdfinfo", {pdf}, &code);
    ASSERT_EQ(code, 0) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")))
        << info.toStdString();
    const QString base = dir.filePath(QStringLiteral("page%1").arg(rows));
    const QString out = runTool("pdftoppm", {"-r", "150", "-gray", "-png", "-singlefile", pdf, base}, &code);
    ASSERT_EQ(code, 0) << out.toStdString();
    const QImage page(base + ".png");
    ASSERT_FALSE(page.isNull());
    // The printed page on the dark platform, as the camera sees it.
    QImage frame(2592, 1944, QImage::Format_RGB32);
    frame.fill(qRgb(25, 25, 25));
    QPainter painter(&frame);
    const QImage upright = page.convertToFormat(QImage::Format_RGB32).scaledToHeight(1850, Qt::SmoothTransformation);
    painter.drawImage(QPoint((frame.width() - upright.width()) / 2, 47), upright);
    painter.end();
    const quiz::CardReading r = quiz::readAnswerCard(frame);
    EXPECT_EQ(r.failure, quiz::CardFailure::StudentNumber) << rows << ": " << quiz::cardFailureName(r.failure).toStdString()
                                                     << " " << r.detail.toStdString();
    EXPECT_EQ(r.rows, rows);
    EXPECT_TRUE(r.studentId.isEmpty());
  }
}

// On the printable card a question's number stands clear of the previous
// question's D (a gap of 8 units and more, a millimetre and a half on paper) and
// nearer its own A, without touching it.
TEST(CardGenerator, QuestionNumbersStandApartFromThePreviousQuestion) {
  const double s = 3.0;  // as the printable card is drawn
  for (int rows : {15, 35}) {
    cardgen::CardContent blank;
    blank.rows = rows;
    blank.studentId = "   ";
    const cv::Mat card = cardgen::renderCard(blank, s);
    const cardgen::CardGeometry g(rows);
    const double origin = g.paperMargin + g.boxMargin;
    const auto px = [&](double u) { return cvRound((u + origin) * s); };
    for (int q = 0; q < g.questions(); ++q) {
      const int a = g.questionColumn(q);
      if (a == 0) continue;  // no question before it on the row
      const double y = g.rowY(g.questionRow(q));
      // Between the D's bubble (11 units and its line) and the A's, the
      // number's print (grey 120; the bubbles are 170, paper 235).
      const double from = g.columnX(a - 1) + 12.0, to = g.columnX(a) - 12.0;
      int first = -1, last = -1;
      for (int x = px(from); x <= px(to); ++x)
        for (int yy = px(y - 5); yy <= px(y + 5); ++yy)
          if (card.at<uchar>(yy, x) < 150) {
            if (first < 0) first = x;
            last = x;
          }
      ASSERT_GE(first, 0) << "question " << q + 1 << ": no number";
      const double gapAfterD = (first - px(from)) / s + 1.0, gapBeforeA = (px(to) - last) / s + 1.0;
      EXPECT_GE(gapAfterD, 8.0) << "question " << q + 1;
      EXPECT_GE(gapBeforeA, 2.0) << "question " << q + 1;
      EXPECT_GT(gapAfterD, gapBeforeA) << "question " << q + 1;
    }
  }
}

// Light pencil marks: only answers of one letter, chosen apart from the other
// random draws (the rest of the card is the same picture), and the strokes
// darken the printed letter under them rather than paint over it.
TEST(CardGenerator, FaintMarksChangeOnlyTheirCellsAndKeepThePrintUnderThem) {
  cardgen::GeneratedCard card = cardgen::randomCard(810004, 25, 0, true);
  card.content.extraIdColumn = -1;
  cardgen::CardContent faint = card.content;
  faint.faintMarks = 3;
  faint.faintGreyMin = 212;
  faint.faintGreyMax = 219;
  const std::vector<cardgen::FaintMark> marks = cardgen::faintMarksOf(faint);
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_TRUE(cardgen::faintMarksOf(card.content).empty());
  const double s = 2.0;
  const cv::Mat plain = cardgen::renderCard(card.content, s), light = cardgen::renderCard(faint, s);
  ASSERT_EQ(plain.size(), light.size());
  const CardGeometry g(25);
  const double origin = g.paperMargin + g.boxMargin;
  cv::Mat outside(plain.size(), CV_8UC1, cv::Scalar(255));
  for (const cardgen::FaintMark& m : marks) {
    SCOPED_TRACE(m.question);
    EXPECT_EQ(faint.answers[size_t(m.question)].size(), 1u);
    EXPECT_EQ(faint.answers[size_t(m.question)][0], char('A' + m.option));
    EXPECT_GE(m.grey, 212);
    EXPECT_LE(m.grey, 219);
    const double u = g.columnX(g.questionColumn(m.question) + m.option) + origin, v = g.rowY(g.questionRow(m.question)) + origin;
    const cv::Rect cell(cvRound((u - 16) * s), cvRound((v - 13) * s), cvRound(32 * s), cvRound(26 * s));
    outside(cell).setTo(0);
    // Lighter on the whole than the dark mark it replaces, darker than paper.
    const double mean = cv::mean(light(cell))[0];
    EXPECT_GT(mean, cv::mean(plain(cell))[0]);
    EXPECT_LT(mean, 232.0);
    // The printed letter (grey 170) still shows through: graphite adds to it.
    double darkest = 0;
    cv::minMaxLoc(light(cell), &darkest);
    EXPECT_LT(darkest, 170.0);
  }
  cv::Mat differs;
  cv::compare(plain, light, differs, cv::CMP_NE);
  differs &= outside;
  EXPECT_EQ(cv::countNonZero(differs), 0);
}

// Greys given per light mark replace the drawn ones and change nothing else:
// the same cells, the same picture outside them, darker where darker.
TEST(CardGenerator, FaintGreysGivenPerMarkReplaceTheDrawnOnes) {
  cardgen::GeneratedCard card = cardgen::randomCard(810007, 20, 0, true);
  cardgen::CardContent drawn = card.content;
  drawn.extraIdColumn = -1;
  drawn.faintMarks = 3;
  drawn.faintGreyMin = drawn.faintGreyMax = 215;
  cardgen::CardContent given = drawn;
  given.faintGreys = {170, 230};  // the third mark keeps its drawn grey
  const std::vector<cardgen::FaintMark> a = cardgen::faintMarksOf(drawn), b = cardgen::faintMarksOf(given);
  ASSERT_EQ(a.size(), 3u);
  ASSERT_EQ(b.size(), 3u);
  const int expected[3] = {170, 230, 215};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(b[i].question, a[i].question);
    EXPECT_EQ(b[i].option, a[i].option);
    EXPECT_EQ(a[i].grey, 215);
    EXPECT_EQ(b[i].grey, expected[i]);
  }
  const double s = 2.0;
  const cv::Mat pa = cardgen::renderCard(drawn, s), pb = cardgen::renderCard(given, s);
  const CardGeometry g(20);
  const double origin = g.paperMargin + g.boxMargin;
  cv::Mat outside(pa.size(), CV_8UC1, cv::Scalar(255));
  for (size_t i = 0; i < 2; ++i) {
    const double u = g.columnX(g.questionColumn(a[i].question) + a[i].option) + origin;
    const double v = g.rowY(g.questionRow(a[i].question)) + origin;
    const cv::Rect cell(cvRound((u - 16) * s), cvRound((v - 13) * s), cvRound(32 * s), cvRound(26 * s));
    outside(cell).setTo(0);
    const double before = cv::mean(pa(cell))[0], after = cv::mean(pb(cell))[0];
    if (i == 0) EXPECT_LT(after, before - 5.0);
    else EXPECT_GT(after, before + 2.0);
  }
  cv::Mat differs;
  cv::compare(pa, pb, differs, cv::CMP_NE);
  differs &= outside;
  EXPECT_EQ(cv::countNonZero(differs), 0);
}
