#pragma once
// Reads one camera frame showing an answer card: finds and straightens the
// card, evens out its lighting, turns it upright by its timing marks and reads
// the student number and the marked options. No scoring, no widgets; safe to
// call from any thread (one call per picture). OpenCV failures inside make the
// card a failure (CardFailure::ImageError), never an exception.

#include "quiz/CardReading.h"

#include <QImage>

namespace quiz {

CardReading readAnswerCard(const QImage& frame);

}  // namespace quiz
