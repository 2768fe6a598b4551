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

CardReading readAnswerCard(const QImage& frame);
// The same with a chosen lighting path (a name of its own: readAnswerCard is
// handed around as a function).
CardReading readAnswerCardWith(const QImage& frame, const CardReaderOptions& options);

}  // namespace quiz
