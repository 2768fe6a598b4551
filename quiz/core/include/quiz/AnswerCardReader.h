#pragma once
// Reads one camera frame showing an answer card: finds and straightens the
// card, evens out its lighting, turns it upright by its timing marks and reads
// the student number and the marked options. No scoring, no widgets; safe to
// call from any thread (one call per picture). OpenCV failures inside make the
// card a failure (CardFailure::ImageError), never an exception.

#include "quiz/CardReading.h"

#include <QImage>

namespace quiz {

// How the lighting steps run (CardLighting.h): folded into tables with the
// fast exact Gaussian, or one by one with OpenCV's own Gaussian, the plain
// reference the fast path is checked against. Both give the same pixels.
enum class LightingPath { Fast, Reference };

struct CardReaderOptions {
  LightingPath lighting = LightingPath::Fast;
  // A card with an answer cell that is neither clearly marked nor clearly
  // paper fails (CardFailure::UnclearMarks) instead of being read on a guess.
  bool refuseUnclearMarks = true;
};

// The ink (0 paper .. 255 solid, QuestionResult::ink) below which a cell read
// as marked is not clearly a mark, and from which a cell read as paper is not
// clearly paper. Generated cards: clear marks from 143, paper up to 130; marks
// lost under blur at 134 and more, erased residue read as marks below 130.
constexpr int kClearMarkInk = 130;
constexpr int kUnclearPaperInk = 134;

// True when the option's cell is neither clearly marked nor clearly paper.
bool isUnclearCell(int setPixels, int ink);

// The same measured against the card itself: out of focus or in dim light,
// a faint mark loses its shape (it is read as paper) while its ink stays
// well above the card's paper, and erased residue grows into a mark whose
// ink stays close to the paper. `paper` and `mark` are the card's median ink
// of the cells read as paper and as marked; a cell read as paper is unclear
// from kUnclearPaperShare of the way from paper to mark, a cell read as
// marked below kClearMarkShare of it (and by the fixed band above). Blurred
// generated cards: paper read right up to 0.24 of the way, lost marks from
// 0.30; residue read as marks up to 0.25, marks read right from 0.27.
constexpr double kUnclearPaperShare = 0.22;
constexpr double kClearMarkShare = 0.30;
struct InkLevels {
  int paper = -1, mark = -1;  // -1: too few cells to tell (fewer than kMinLevelCells)
};
constexpr int kMinLevelCells = 4;
InkLevels inkLevelsOf(const CardReading& reading, int questions);
bool isUnclearCell(int setPixels, int ink, const InkLevels& levels);

// An unclear question decided by its row: out of focus a mark loses its
// shape (no set pixels) but keeps its ink. When a question's only unclear
// cell is such a cell, the row holds no set pixels, and the other three
// cells are clearly paper (below kClearPaperShare of the way from the
// card's paper to its marks) and kRowMarkLead or more lighter than it,
// the cell is the question's mark: read either way only it could be.
// Returns its option (0..3), or -1 when the row leaves the question in
// doubt. Blurred generated cards: every row so decided read right, none of
// the hard cards' rubbed-out marks (which keep set pixels or stand beside
// a mark) so decided.
constexpr double kClearPaperShare = 0.10;
constexpr int kRowMarkLead = 10;
int rowMarkOf(const QuestionResult& question, const InkLevels& levels);

// Each cell's ink measured against its own blank print: the letters print
// differently, so a cell is compared with the median ink of the cells of its
// letter read as paper, less the median of that difference over the paper
// cells of the same block within kBlankPrintRows rows (the lighting and
// print left on that part of the card). Fills QuestionResult::aboveBlank of
// the first `questions` questions.
constexpr int kBlankPrintRows = 2;
void measureAboveBlankPrint(CardReading& reading, int questions);

// A question read as empty whose cell stands kClearlyAboveBlankPrint or more
// above its blank print holds graphite that may be a light mark: its reading
// is in doubt. Returns that cell's option (the highest), or -1. Generated
// hard and blurred cards read right stay below (rubbed-out marks up to 26).
constexpr int kClearlyAboveBlankPrint = 28;
int doubtfulEmptyCellOf(const QuestionResult& question);

// An unclear question decided by its one mark: a light mark that keeps a
// shape (set pixels) while its mean ink on the cell's centre stays below
// the clear band, as a bubble filled only in part does. When it is the
// question's only cell with set pixels, its shape is dark where it lies
// (QuestionResult::shapeInk kLightMarkShapeInk or more), and the other
// cells are clear paper, it is the question's mark: read either way only
// it could be. Returns its option (0..3), or -1. Shapes that the print or
// a rubbed-out mark leave on dark-lit or blurred hard cards only just cross
// the black-and-white level: their shape ink is 117 to 142 (133 at most
// with no mark beside them); part-filled marks in pencil 150 and more.
constexpr int kLightMarkShapeInk = 150;
int lightMarkOf(const QuestionResult& question, const InkLevels& levels);

CardReading readAnswerCard(const QImage& frame);
// The same with a chosen lighting path (a name of its own: readAnswerCard is
// handed around as a function).
CardReading readAnswerCardWith(const QImage& frame, const CardReaderOptions& options);

}  // namespace quiz
