#include "CardTestSupport.h"

#include <quiz/AnswerCardImaging.h>
#include <quiz/AnswerCardReader.h>

#include <array>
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

// The reason a teacher is told names what was seen: a small card is too
// small, a whole card out of focus is blurred, a page without a card's box
// is no card, a card running out of the frame is cut off.
TEST(AnswerCardReader, RefusalReasonsNameWhatWasSeen) {
  cardgen::CameraShot pageShot;
  pageShot.jpegQuality = 90;
  pageShot.noiseSigma = 3;
  cardgen::GeneratedCard far = cleanCard(25, "123");
  far.shot.fill = 0.35;
  cardgen::GeneratedCard farWide = cleanCard(15, "123");  // outline large enough, box not
  farWide.shot.fill = 0.35;
  cardgen::GeneratedCard sharp = cleanCard(25, "123");
  cv::Mat blurred = cardgen::photographCardGrey(sharp.content, sharp.shot);
  cv::GaussianBlur(blurred, blurred, cv::Size(0, 0), 20.0);
  cardgen::GeneratedCard atTheEdge = cleanCard(25, "123");
  atTheEdge.shot.fill = 0.95;
  atTheEdge.shot.offsetX = 1.0;
  const QImage whole = frameOf(atTheEdge);
  const struct {
    const char* name;
    QImage frame;
    CardFailure failure;
    const char* reason;
  } cases[] = {
      {"ruled page", cardgen::toQImage(cardgen::photographRuledPage(pageShot)), CardFailure::BoxTooSmall,
       "no card found"},
      {"whole card out of focus", cardgen::toQImage(blurred), CardFailure::BoxTooSmall,
       "card blurred, hold it still until the picture is sharp"},
      {"small card", frameOf(far), CardFailure::CardTooSmall, "card too small, bring it nearer"},
      {"small card, small box", frameOf(farWide), CardFailure::BoxTooSmall, "card too small, bring it nearer"},
      {"card cut off", whole.copy(0, 0, whole.width() - 500, whole.height()), CardFailure::BoxTooSmall,
       "card cut off, its edge marks are not all seen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CardReading r = readAnswerCard(c.frame);
    EXPECT_EQ(r.failure, c.failure) << cardFailureName(r.failure).toStdString() << " " << r.detail.toStdString();
    EXPECT_EQ(cardFailureReason(r).toStdString(), c.reason);
  }
  // Each flag on its own, for the failures that depend on it.
  const struct {
    CardFailure failure;
    bool atFrameEdge, blurred, cardShapedBox;
    const char* reason;
  } rules[] = {
      {CardFailure::CardTooSmall, false, false, false, "card too small, bring it nearer"},
      {CardFailure::CardTooSmall, true, false, false, "card cut off, its edge marks are not all seen"},
      {CardFailure::BoxTooSmall, false, false, false, "no card found"},
      {CardFailure::BoxTooSmall, false, true, false, "card blurred, hold it still until the picture is sharp"},
      {CardFailure::BoxTooSmall, true, true, false, "card cut off, its edge marks are not all seen"},
      {CardFailure::NoBox, false, false, false, "no card found"},
      {CardFailure::NoBox, false, true, false, "card blurred, hold it still until the picture is sharp"},
      {CardFailure::NoMarkEdge, false, false, false, "card cut off, its edge marks are not all seen"},
      {CardFailure::RightMarks, false, true, false, "card blurred, hold it still until the picture is sharp"},
      {CardFailure::BottomMarks, true, true, false, "card cut off, its edge marks are not all seen"},
      {CardFailure::BoxTooSmall, false, true, true, "card too small, bring it nearer"},
      {CardFailure::BoxTooSmall, true, false, true, "card cut off, its edge marks are not all seen"},
  };
  for (const auto& c : rules) {
    CardReading r;
    r.failure = c.failure;
    r.atFrameEdge = c.atFrameEdge;
    r.blurred = c.blurred;
    r.cardShapedBox = c.cardShapedBox;
    EXPECT_EQ(cardFailureReason(r).toStdString(), c.reason) << cardFailureName(c.failure).toStdString() << " edge "
                                                            << c.atFrameEdge << " blurred " << c.blurred << " card-shaped "
                                                            << c.cardShapedBox;
  }
}

// Sharp print scores high, the same print blurred low, a flat picture 0.
TEST(AnswerCardReader, EdgeSharpnessFallsWithBlur) {
  const cardgen::GeneratedCard card = cleanCard(25, "123");
  const cv::Mat sharp = cardgen::photographCardGrey(card.content, card.shot);
  double previous = edgeSharpness(sharp);
  EXPECT_GT(previous, 0.3);
  for (double sigma : {2.0, 5.0, 20.0}) {
    cv::Mat blurred;
    cv::GaussianBlur(sharp, blurred, cv::Size(0, 0), sigma);
    const double s = edgeSharpness(blurred);
    EXPECT_LT(s, previous) << sigma;
    previous = s;
  }
  EXPECT_LT(previous, 0.1);
  EXPECT_EQ(edgeSharpness(cv::Mat(100, 100, CV_8UC1, cv::Scalar(200))), 0.0);
  EXPECT_EQ(edgeSharpness(cv::Mat()), 0.0);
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

// A question whose one unclear cell is a mark lost under blur (no set
// pixels, ink well above the paper) beside three cells of clear paper, each
// at least 10 lighter, is read as that mark; any other doubt stays a doubt.
TEST(UnclearCell, ARowDecidesALostMarkBesideClearPaperOnly) {
  const quiz::InkLevels card{100, 200};  // unclear paper from 122, clear paper below 110
  struct Case {
    std::array<int, 4> ink, setPixels;
    quiz::InkLevels levels;
    int mark;
  } cases[] = {
      {{130, 100, 105, 102}, {0, 0, 0, 0}, card, 0},
      {{100, 140, 109, 95}, {0, 0, 0, 0}, card, 1},
      {{100, 100, 100, 100}, {0, 0, 0, 0}, card, -1},   // nothing in doubt
      {{130, 125, 100, 100}, {0, 0, 0, 0}, card, -1},   // two unclear cells
      {{130, 110, 100, 100}, {0, 0, 0, 0}, card, -1},   // B not clearly paper
      {{130, 100, 100, 160}, {0, 0, 0, 90}, card, -1},  // a mark beside it: a second letter or not
      {{128, 100, 100, 100}, {40, 0, 0, 0}, card, -1},  // set pixels: a rubbed-out mark's shape
      {{140, 100, 100, 100}, {0, 0, 0, 0}, {-1, 200}, -1},
      {{114, 103, 100, 101}, {0, 0, 0, 0}, {100, 140}, 0},
      {{110, 103, 100, 101}, {0, 0, 0, 0}, {100, 140}, -1},  // only 7 darker than B
  };
  for (const Case& c : cases) {
    quiz::QuestionResult q;
    q.ink = c.ink;
    q.setPixels = c.setPixels;
    EXPECT_EQ(quiz::rowMarkOf(q, c.levels), c.mark)
        << c.ink[0] << " " << c.ink[1] << " " << c.ink[2] << " " << c.ink[3] << " levels " << c.levels.paper << " "
        << c.levels.mark;
  }
}

// A question whose one cell with set pixels is below the clear band is
// read as that cell when its shape is dark where it lies (150 or more) and
// the other cells are clear paper; a shape that only just crosses the
// black-and-white level, a second shape or unclear paper beside it leaves
// the doubt.
TEST(UnclearCell, AQuestionsOnlyShapeDarkWhereItLiesIsItsMark) {
  const quiz::InkLevels card{96, 230};  // unclear paper from 126
  struct Case {
    std::array<int, 4> ink, setPixels, shapeInk;
    quiz::InkLevels levels;
    int mark;
  } cases[] = {
      {{114, 98, 95, 100}, {60, 0, 0, 0}, {190, 0, 0, 0}, card, 0},
      {{97, 101, 96, 108}, {0, 0, 0, 45}, {0, 0, 0, 150}, card, 3},
      {{97, 101, 96, 121}, {0, 0, 0, 45}, {0, 0, 0, 235}, card, 3},
      {{97, 101, 96, 121}, {0, 0, 0, 70}, {0, 0, 0, 149}, card, -1},   // print or residue only just set
      {{124, 98, 95, 100}, {64, 0, 0, 0}, {129, 0, 0, 0}, card, -1},   // as dark-lit print is
      {{114, 98, 95, 230}, {60, 0, 0, 90}, {190, 0, 0, 235}, card, -1}, // a mark beside it
      {{114, 98, 95, 112}, {60, 0, 0, 40}, {190, 0, 0, 160}, card, -1}, // two light shapes
      {{114, 128, 95, 100}, {60, 0, 0, 0}, {190, 0, 0, 0}, card, -1},  // B not clear paper
      {{100, 100, 100, 100}, {0, 0, 0, 0}, {0, 0, 0, 0}, card, -1},    // no shape
  };
  for (const Case& c : cases) {
    quiz::QuestionResult q;
    q.ink = c.ink;
    q.setPixels = c.setPixels;
    q.shapeInk = c.shapeInk;
    EXPECT_EQ(quiz::lightMarkOf(q, c.levels), c.mark)
        << c.ink[0] << " " << c.ink[1] << " " << c.ink[2] << " " << c.ink[3] << " shapes " << c.shapeInk[0] << " "
        << c.shapeInk[1] << " " << c.shapeInk[2] << " " << c.shapeInk[3];
  }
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

// Each cell against its own blank print: the letters print differently and
// the lighting leaves one part of the card darker; a cell with graphite on
// it stands out of both by what the graphite adds.
TEST(UnclearCell, CellsAreMeasuredAgainstTheirOwnBlankPrint) {
  quiz::CardReading r;
  const std::array<int, 4> print{90, 100, 96, 104};  // blank A, B, C, D
  for (int q = 0; q < 40; ++q)
    for (int o = 0; o < 4; ++o) {
      const bool marked = o == q % 3;  // one letter of A..C marked in each question but the empty ones
      const bool empty = q == 7 || q == 27 || q == 32;
      r.questions[size_t(q)].setPixels[size_t(o)] = marked && !empty ? 120 : 0;
      // Block 3 (questions 15-19 and 35-39) lies in a shadow: 12 more ink.
      r.questions[size_t(q)].ink[size_t(o)] = marked && !empty ? 200 : print[size_t(o)] + ((q % 20) / 5 == 3 ? 12 : 0);
    }
  r.questions[7].ink[3] = 104 + 30;       // graphite on an empty question's D
  r.questions[27].ink[1] = 100 + 20;      // lighter graphite on B
  r.questions[37].ink[0] = 90 + 12 + 29;  // in the shadow, beside the marked B
  quiz::measureAboveBlankPrint(r, 40);
  EXPECT_EQ(r.questions[7].aboveBlank[3], 30);
  EXPECT_EQ(r.questions[7].aboveBlank[0], 0);
  EXPECT_EQ(r.questions[27].aboveBlank[1], 20);
  EXPECT_EQ(r.questions[37].aboveBlank[0], 29);  // the shadow left out
  EXPECT_EQ(r.questions[36].aboveBlank[2], 0);
  EXPECT_EQ(r.questions[32].aboveBlank[3], 0);

  EXPECT_EQ(quiz::doubtfulEmptyCellOf(r.questions[7]), 3);   // empty over graphite: in doubt
  EXPECT_EQ(quiz::doubtfulEmptyCellOf(r.questions[27]), -1); // as light as rubbed-out marks read blank
  EXPECT_EQ(quiz::doubtfulEmptyCellOf(r.questions[32]), -1); // blank
  EXPECT_EQ(quiz::doubtfulEmptyCellOf(r.questions[37]), -1); // read as marked: not an empty question
}
