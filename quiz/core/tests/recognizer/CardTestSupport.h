#pragma once
// Generated cards for the recognizer's tests.

#include "cardgen/CardGenerator.h"

#include <quiz/CardReading.h>

#include <QImage>

#include <string>

namespace cardtest {

// A clean card: upright unless turned, fixed answers cycling through the cases
// (one letter, two letters, none).
inline cardgen::GeneratedCard cleanCard(int rows, const std::string& id, int quarterTurns = 0,
                                        double tilt = 0.0) {
  cardgen::GeneratedCard card;
  card.content.rows = rows;
  card.content.studentId = id;
  card.content.seed = uint32_t(rows * 31 + quarterTurns);
  const char* cycle[] = {"A", "B", "C", "D", "AC", "", "BD", "D"};
  for (int q = 0; q < cardgen::CardGeometry(rows).questions(); ++q) card.content.answers.push_back(cycle[q % 8]);
  card.shot.quarterTurns = quarterTurns;
  card.shot.tilt = tilt;
  card.shot.fill = 0.85;
  card.shot.jpegQuality = 90;
  return card;
}

inline QImage frameOf(const cardgen::GeneratedCard& card) {
  return cardgen::toQImage(cardgen::photographCard(card.content, card.shot));
}

// Marks read for the card's questions, in the truth's form.
inline std::vector<std::string> answersOf(const quiz::CardReading& r) {
  std::vector<std::string> out;
  for (int i = 0; i < r.cardQuestions; ++i) out.push_back(r.questions[size_t(i)].answer.toStdString());
  return out;
}

}  // namespace cardtest
