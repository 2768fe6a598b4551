#pragma once
// What the recognizer reads from one answer card: the student number, the
// marks of every question, or why the card could not be read.

#include <QImage>
#include <QPoint>
#include <QString>

#include <array>

namespace quiz {

// Questions an answer key can hold; a card carries at most kCardQuestions.
constexpr int kMaxQuestions = 200;
constexpr int kCardQuestions = 100;

// One column of the student number (hundreds, tens or units).
struct IdColumn {
  std::array<QPoint, 10> cells{};  // centres of the digits 0..9, (-100, -100) until located
  QString digit;                   // digit of the last marked cell, empty when none
  int marks = 0;                   // cells marked in the column

  IdColumn() { cells.fill(QPoint(-100, -100)); }
};

// One question of the card (index = question number - 1).
struct QuestionResult {
  std::array<QPoint, 4> options{};  // centres of A, B, C, D, (-100, -100) until located
  QString answer;                   // marked letters in the order A, B, C, D; empty when none
  bool correct = false;             // set by scoring
  // How each option's cell looks: the set pixels that decided it, and the
  // mean ink (0 paper .. 255 solid) at its centre before the cell picture
  // was made black and white.
  std::array<int, 4> setPixels{};
  std::array<int, 4> ink{};
  // How far the ink stands above the blank print of the same letter on this
  // card where the card's blank cells around it lie (aboveBlankPrint).
  std::array<int, 4> aboveBlank{};
  // Mean ink over the cell's set pixels (0 when it has none): how dark the
  // shape that survived the clean-up is where it lies.
  std::array<int, 4> shapeInk{};

  QuestionResult() { options.fill(QPoint(-100, -100)); }
};

// Why a card was not read. The first group carries the status codes of
// cardFailureCode(); the second fails without a code.
enum class CardFailure {
  None,            // read
  NoFrame,         // "error6": null or empty frame
  NoOutline,       // "error5": no outline on the frame
  CardTooSmall,    // "error4": card below 830 x 570
  NothingLeft,     // "error11": nothing left after the outer margin
  NoBox,           // "error3": no outline on the lighting-corrected card
  BoxTooSmall,     // "error2": box below 800 x 550
  NothingInBox,    // "error1": nothing left after the box margin
  NoMarkEdge,      // "Can't find right slide"
  RightMarks,      // right marks not 15, 20, 25, 30 or 35
  BottomMarks,     // bottom marks not 16
  StudentNumber,   // a student-number column without a mark or with several
  UnclearMarks,    // an answer cell neither clearly marked nor clearly paper
  ImageError,      // OpenCV refused an operation (e.g. out of memory)
};

// The status code of a failure: "error1" ... "error11", "Can't find right
// slide", or empty for failures without a code (and for None).
QString cardFailureCode(CardFailure failure);

// A short English name of any failure, for diagnostics ("right marks" ...).
QString cardFailureName(CardFailure failure);

struct CardReading;
// Why a card was refused, as the teacher is told: "no card found", "student
// number missing", "student number marked twice", "marks unclear", "card cut
// off" ...; empty for a card that was read.
QString cardFailureReason(const CardReading& reading);

struct CardReading {
  CardFailure failure = CardFailure::None;
  QString detail;  // diagnostics: counts found, OpenCV's message
  // What goes to the status sink: the failure's code, or on success
  // "total time: <ms>ms,  <ms since the previous reading ended>ms".
  QString statusLine;
  QString timing;  // ", <step label>:<ms>" per step

  std::array<IdColumn, 3> idColumns{};
  QString studentId;  // three digits when read
  std::array<QuestionResult, kMaxQuestions> questions{};

  int rows = 0;           // right timing marks found (15..35)
  int cardQuestions = 0;  // questions the card holds: (rows - 10) / 5 * 20
  int rotation = 0;       // quarter turn applied to bring the marks to the right: 0, 90, -90, 180
  bool atFrameEdge = false;  // the card's outline runs along the frame's edge: part of it may be outside
  bool blurred = false;      // a card refused after it was found was out of focus (edgeSharpness)
  bool cardShapedBox = false;  // a box too small had a card's proportions (a card far away, not a sliver)
  QImage cardPicture;     // upright lighting-corrected card; null unless read

  bool read() const { return failure == CardFailure::None; }
};

}  // namespace quiz
