#include "CardTestSupport.h"

#include <quiz/AnswerCardReader.h>

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

using namespace quiz;
using cardtest::cleanCard;
using cardtest::frameOf;

TEST(AnswerCardReader, SameCardInEveryQuarterTurnReadsTheSame) {
  const struct {
    int quarterTurns;
    int rotation;  // turn that brings the marks back to the right
  } cases[] = {{0, 0}, {1, -90}, {2, 180}, {3, 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quarterTurns);
    const cardgen::GeneratedCard card = cleanCard(25, "407", c.quarterTurns, 4.0);
    const CardReading r = readAnswerCard(frameOf(card));
    ASSERT_TRUE(r.read()) << cardFailureName(r.failure).toStdString() << " " << r.detail.toStdString();
    EXPECT_EQ(r.rotation, c.rotation);
    EXPECT_EQ(r.studentId, "407");
    EXPECT_EQ(r.rows, 25);
    EXPECT_EQ(r.cardQuestions, 60);
    EXPECT_EQ(cardtest::answersOf(r), card.content.answers);
    EXPECT_EQ(r.idColumns[0].digit, "4");
    EXPECT_EQ(r.idColumns[1].digit, "0");
    EXPECT_EQ(r.idColumns[2].digit, "7");
    EXPECT_TRUE(r.statusLine.startsWith("total time: ")) << r.statusLine.toStdString();
    // The upright card: landscape for 25 rows, whatever way it lay.
    ASSERT_FALSE(r.cardPicture.isNull());
    EXPECT_GT(r.cardPicture.width(), r.cardPicture.height());
  }
}

TEST(AnswerCardReader, RowCountsGiveTheirQuestionsAndCellCentresFollowTheGrid) {
  for (int rows : {15, 35}) {
    SCOPED_TRACE(rows);
    const cardgen::GeneratedCard card = cleanCard(rows, "090");
    const CardReading r = readAnswerCard(frameOf(card));
    ASSERT_TRUE(r.read()) << cardFailureName(r.failure).toStdString();
    EXPECT_EQ(r.cardQuestions, rows == 15 ? 20 : 100);
    EXPECT_EQ(cardtest::answersOf(r), card.content.answers);
    EXPECT_EQ(r.cardPicture.width() > r.cardPicture.height(), rows == 15);
    // Question 1 lies on row 10 in columns 0..3; question 6 starts column 4.
    const QuestionResult& q1 = r.questions[0];
    for (int o = 1; o < 4; ++o) {
      EXPECT_EQ(q1.options[size_t(o)].y(), q1.options[0].y());
      EXPECT_NEAR(q1.options[size_t(o)].x() - q1.options[size_t(o - 1)].x(), 56, 3);
    }
    EXPECT_NEAR(r.questions[5].options[0].x() - r.questions[0].options[3].x(), 56, 3);
    EXPECT_NEAR(r.idColumns[0].cells[9].y() - r.idColumns[0].cells[0].y(), 9 * 36, 6);
    EXPECT_NEAR(r.questions[0].options[0].y() - r.idColumns[0].cells[9].y(), 36, 3);
    // Questions the card cannot hold keep their initial values.
    EXPECT_EQ(r.questions[size_t(r.cardQuestions)].options[0], QPoint(-100, -100));
  }
}

TEST(AnswerCardReader, FailuresAndTheirCodes) {
  const auto blank = [](QColor colour) {
    QImage f(2592, 1944, QImage::Format_RGB32);
    f.fill(colour);
    return f;
  };
  cardgen::GeneratedCard small = cleanCard(25, "123");
  small.shot.fill = 0.35;
  cardgen::GeneratedCard forty = cleanCard(25, "123");
  forty.content.rows = 40;  // passes the edge test (a multiple of 5), not the row test
  cardgen::GeneratedCard noDigit = cleanCard(20, "1 3");
  cardgen::GeneratedCard twoDigits = cleanCard(20, "123");
  twoDigits.content.extraIdColumn = 2;
  twoDigits.content.extraIdDigit = 8;
  QImage noBottomMarks = frameOf(cleanCard(20, "123"));

  const struct {
    const char* name;
    QImage frame;
    CardFailure failure;
    const char* code;
    const char* studentId;
  } cases[] = {
      {"null frame", QImage(), CardFailure::NoFrame, "error6", ""},
      {"black frame", blank(Qt::black), CardFailure::NoOutline, "error5", ""},
      {"card too small", frameOf(small), CardFailure::CardTooSmall, "error4", ""},
      {"40 right marks", frameOf(forty), CardFailure::RightMarks, "", ""},
      {"student number column without mark", frameOf(noDigit), CardFailure::StudentNumber, "", "13"},
      {"student number column with two marks", frameOf(twoDigits), CardFailure::StudentNumber, "", "1238"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CardReading r = readAnswerCard(c.frame);
    EXPECT_FALSE(r.read());
    EXPECT_EQ(r.failure, c.failure) << cardFailureName(r.failure).toStdString() << " " << r.detail.toStdString();
    EXPECT_EQ(cardFailureCode(r.failure), c.code);
    EXPECT_EQ(r.statusLine, c.code);
    EXPECT_EQ(r.studentId, c.studentId);
    EXPECT_TRUE(r.cardPicture.isNull());
  }
}

TEST(AnswerCardReader, EveryFailureKindHasItsCode) {
  const struct {
    CardFailure failure;
    const char* code;
  } cases[] = {{CardFailure::None, ""},          {CardFailure::NoFrame, "error6"},
               {CardFailure::NoOutline, "error5"}, {CardFailure::CardTooSmall, "error4"},
               {CardFailure::NothingLeft, "error11"}, {CardFailure::NoBox, "error3"},
               {CardFailure::BoxTooSmall, "error2"}, {CardFailure::NothingInBox, "error1"},
               {CardFailure::NoMarkEdge, "Can't find right slide"}, {CardFailure::RightMarks, ""},
               {CardFailure::BottomMarks, ""},   {CardFailure::StudentNumber, ""},
               {CardFailure::ImageError, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(cardFailureCode(c.failure), c.code);
    EXPECT_FALSE(cardFailureName(c.failure).isEmpty());
  }
}

TEST(AnswerCardReader, OpenCvRefusalMakesTheCardAFailure) {
  // Wider than OpenCV's remapping accepts (32767 pixels): turning the tilted
  // card throws inside OpenCV.
  QImage frame(33000, 600, QImage::Format_RGB32);
  frame.fill(Qt::black);
  {
    cv::Mat m(frame.height(), frame.width(), CV_8UC4, frame.bits(), size_t(frame.bytesPerLine()));
    const cv::RotatedRect box(cv::Point2f(16500, 300), cv::Size2f(20000, 300), 0.5f);
    cv::Point2f p[4];
    box.points(p);
    std::vector<cv::Point> poly(p, p + 4);
    cv::fillConvexPoly(m, poly, cv::Scalar::all(255));
  }
  const CardReading r = readAnswerCard(frame);
  EXPECT_EQ(r.failure, CardFailure::ImageError) << cardFailureName(r.failure).toStdString();
}

// Frames no card fits are refused from their size alone, before anything the
// size of the frame scaled to the normal width is made: a 1 x 5000 picture
// once asked for a 1024 x 5,120,000 copy. In a child held to 300 MB of address
// space where the sanitizers allow it.
TEST(AnswerCardReader, ShapesNoCardFitsAreRefusedBeforeAllocating) {
  const struct {
    int width, height;
    CardFailure failure;
  } cases[] = {
      {1, 5000, CardFailure::CardTooSmall},  {5000, 1, CardFailure::CardTooSmall},
      {569, 20000, CardFailure::CardTooSmall}, {829, 600, CardFailure::CardTooSmall},
      {600, 40000, CardFailure::NoOutline},   {1000, 8001, CardFailure::NoOutline},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    QImage frame(c.width, c.height, QImage::Format_Grayscale8);
    ASSERT_FALSE(frame.isNull());
    frame.fill(Qt::white);
    const CardReading r = cardtest::readWithin(300, frame);
    EXPECT_EQ(r.failure, c.failure) << cardFailureName(r.failure).toStdString() << " " << r.detail.toStdString();
    EXPECT_EQ(r.detail, QStringLiteral("%1x%2").arg(c.width).arg(c.height));
  }
}

// A cell read as marked must look like ink; one read as paper like paper.
TEST(UnclearCell, MarksAndPaperOutsideTheBandAreClear) {
  struct Case {
    int setPixels, ink;
    bool unclear;
  } cases[] = {{150, 230, false}, {150, 130, false}, {150, 129, true}, {3, 100, true},
               {0, 80, false},    {0, 133, false},   {0, 134, true},   {0, 200, true}};
  for (const Case& c : cases)
    EXPECT_EQ(quiz::isUnclearCell(c.setPixels, c.ink), c.unclear) << c.setPixels << " " << c.ink;
}

// Against the card's own levels (paper 110, marks 200 here): a cell read as
// paper from 0.22 of the way to the marks is unclear, one read as marked
// below 0.30; the fixed band still holds; too few cells leave only it.
TEST(UnclearCell, CellsAreMeasuredAgainstTheCardsOwnPaperAndMarks) {
  const quiz::InkLevels card{110, 200};
  struct Case {
    int setPixels, ink;
    quiz::InkLevels levels;
    bool unclear;
  } cases[] = {{0, 129, card, false},          {0, 130, card, true},          {0, 133, card, true},
               {150, 136, card, true},         {150, 138, card, false},       {150, 129, card, true},
               {0, 80, card, false},           {150, 230, card, false},
               {0, 133, {100, -1}, false},     {0, 134, {100, -1}, true},     {150, 131, {-1, 200}, false},
               {0, 110, {100, 140}, true},     {0, 108, {100, 140}, false},   {150, 150, {100, 140}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(quiz::isUnclearCell(c.setPixels, c.ink, c.levels), c.unclear)
        << c.setPixels << " " << c.ink << " levels " << c.levels.paper << " " << c.levels.mark;
}

// The levels are the medians of the cells read as paper and as marked.
TEST(UnclearCell, LevelsAreTheMediansOfPaperAndMarks) {
  quiz::CardReading r;
  for (int q = 0; q < 20; ++q)
    for (int o = 0; o < 4; ++o) {
      const bool marked = o == q % 4;
      r.questions[size_t(q)].setPixels[size_t(o)] = marked ? 100 : 0;
      r.questions[size_t(q)].ink[size_t(o)] = marked ? 180 + q : 90 + q;
    }
  const quiz::InkLevels levels = quiz::inkLevelsOf(r, 20);
  EXPECT_EQ(levels.paper, 100);  // 60 cells of 90..109, three each
  EXPECT_EQ(levels.mark, 190);
  EXPECT_EQ(quiz::inkLevelsOf(r, 1).mark, -1);  // one marked cell: too few
  EXPECT_EQ(quiz::inkLevelsOf(r, 1).paper, -1);
  EXPECT_EQ(quiz::inkLevelsOf(r, 2).paper, 91);  // 90, 90, 90, 91, 91, 91
}
