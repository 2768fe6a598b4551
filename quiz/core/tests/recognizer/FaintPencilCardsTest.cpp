// Legible cards in light pencil, sharp and blurred (FaintPencilMaterial.h).
// Light but clear marks: on each card one to three bubbles filled only in
// part, a half-moon of pencil that keeps its shape on the reader's
// black-and-white picture (set pixels) while its mean ink on the centre of
// the cell is 107-121, inside the range of blank cells with their printed
// letter. None may be read wrong, at most 2 in 100 sharp ones and fewer than
// 1 in 8 blurred ones refused.
//
// What the reader does not tell apart: a light graphite haze over the whole
// bubble (the haze material) leaves no set pixels at ink 107-121, and on
// noisy shots blank cells stand as high above their print as such a haze
// (up to 20, light marks 0 to 36, rubbed-out marks up to 26). Such a
// question is read as empty, or refused from kClearlyAboveBlankPrint (28).
// Run with QUIZ_FAINT_CARDS to set the count.
#include "FaintPencilMaterial.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <mutex>
#include <thread>

namespace {

bool faintReadsExactly(const cardgen::GeneratedCard& card, const quiz::CardReading& r) {
  if (!r.read() || r.studentId.toStdString() != card.content.studentId || r.rows != card.content.rows) return false;
  for (int q = 0; q < cardgen::CardGeometry(card.content.rows).questions(); ++q)
    if (r.questions[size_t(q)].answer.toStdString() != card.content.answers[size_t(q)]) return false;
  return true;
}

int faintCardsToRead() {
  bool ok = false;
  const int n = qgetenv("QUIZ_FAINT_CARDS").toInt(&ok);
  return ok && n > 0 ? n : QUIZ_FAINT_CARDS;
}

struct FaintTally {
  int cards = 0, exact = 0, refused = 0, wrong = 0;
  int faintCells = 0, faintCellsInBand = 0;  // faint marks measured, at ink 107-121
  std::vector<std::string> problems;
};

using Shape = cardgen::CardContent::FaintShape;

FaintTally readFaintCards(bool blurred, int count, Shape shape) {
  FaintTally t;
  std::mutex lock;
  std::atomic<int> next{0};
  const unsigned workers = std::max(1u, std::min(3u, std::thread::hardware_concurrency()));
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w)
    threads.emplace_back([&] {
      for (int i = next++; i < count; i = next++) {
        const cardtest::FaintCard f = cardtest::faintCard(i, blurred, shape);
        const QImage frame = cardtest::frameOf(f);
        const quiz::CardReading r = quiz::readAnswerCard(frame);
        const quiz::CardReading measured = cardtest::measuredReading(frame);
        std::lock_guard<std::mutex> guard(lock);
        ++t.cards;
        if (measured.cardQuestions > 0)
          for (const cardgen::FaintMark& m : cardtest::lightMarksOf(f)) {
            const quiz::QuestionResult& q = measured.questions[size_t(m.question)];
            const int ink = q.ink[size_t(m.option)];
            ++t.faintCells;
            t.faintCellsInBand += ink >= cardtest::kFaintInkMin && ink <= cardtest::kFaintInkMax &&
                                  (shape == Shape::Haze || q.setPixels[size_t(m.option)] > 0);
          }
        if (!r.read()) {
          ++t.refused;
          t.problems.push_back(f.name() + " refused: " + quiz::cardFailureName(r.failure).toStdString() + " " +
                               r.detail.toStdString());
        } else if (faintReadsExactly(f.card, r)) {
          ++t.exact;
        } else {
          ++t.wrong;
          std::string why;
          for (int q = 0; q < r.cardQuestions; ++q) {
            const quiz::QuestionResult& a = r.questions[size_t(q)];
            if (a.answer.toStdString() == f.card.content.answers[size_t(q)]) continue;
            why += " q" + std::to_string(q + 1) + " " + a.answer.toStdString() + " for " + f.card.content.answers[size_t(q)] + " ink";
            for (int o = 0; o < 4; ++o) why += " " + std::to_string(a.ink[size_t(o)]) + "/" + std::to_string(a.setPixels[size_t(o)]);
          }
          const quiz::InkLevels lv = quiz::inkLevelsOf(r, r.cardQuestions);
          why += " levels " + std::to_string(lv.paper) + " " + std::to_string(lv.mark);
          t.problems.insert(t.problems.begin(), f.name() + " read wrong:" + why);
        }
      }
    });
  for (auto& thread : threads) thread.join();
  std::cout << t.cards << (blurred ? " blurred" : " sharp") << (shape == Shape::Haze ? " haze" : " part-filled") << " faint-pencil cards: " << t.exact << " read exactly, "
            << t.refused << " refused, " << t.wrong << " read wrong; " << t.faintCellsInBand << " of "
            << t.faintCells << " light marks at ink 107-121" << (shape == Shape::Haze ? "" : " with set pixels") << "\n";
  for (size_t i = 0; i < t.problems.size() && i < 12; ++i) std::cout << "  " << t.problems[i] << "\n";
  return t;
}

}  // namespace

// The material as light as meant, sharp and blurred: nearly every light
// mark at ink 107-121 on the reader's own measure, a few cards each.
TEST(FaintPencilCards, LightMarksMeasureAtTheInkOfTheRefusedCells) {
  for (const bool blurred : {false, true}) {
    SCOPED_TRACE(blurred ? "blurred" : "sharp");
    int cells = 0, inBand = 0;
    std::string outside;
    for (int i = 0; i < 8; ++i) {
      const cardtest::FaintCard f = cardtest::faintCard(i, blurred);
      const quiz::CardReading measured = cardtest::measuredReading(cardtest::frameOf(f));
      ASSERT_GT(measured.cardQuestions, 0) << f.name() << " not read: " << measured.detail.toStdString();
      for (const cardgen::FaintMark& m : cardgen::faintMarksOf(f.card.content)) {
        const int ink = measured.questions[size_t(m.question)].ink[size_t(m.option)];
        ++cells;
        if (ink >= cardtest::kFaintInkMin && ink <= cardtest::kFaintInkMax) ++inBand;
        else outside += " " + f.name() + " q" + std::to_string(m.question + 1) + " ink " + std::to_string(ink);
      }
    }
    EXPECT_GE(cells, 12);
    EXPECT_GE(inBand * 10, cells * 9) << inBand << " of " << cells << " in band;" << outside;
  }
}

// A question is not accepted as empty over a light mark that stands clearly
// above its cell's blank print on the reader's own measure (taken with the
// clarity check off): the card is read with that mark or refused.
TEST(FaintPencilCards, NoneAcceptedEmptyOverAMarkClearlyAboveItsBlankPrint) {
  for (const bool blurred : {false, true}) {
    SCOPED_TRACE(blurred ? "blurred" : "sharp");
    int clear = 0;
    std::string accepted;
    const int cards = std::min(40, faintCardsToRead());
    for (int i = 0; i < cards; ++i) {
      const cardtest::FaintCard f = cardtest::faintCard(i, blurred);
      const QImage frame = cardtest::frameOf(f);
      const quiz::CardReading measured = cardtest::measuredReading(frame);
      ASSERT_GT(measured.cardQuestions, 0) << f.name() << " not read: " << measured.detail.toStdString();
      const quiz::CardReading r = quiz::readAnswerCard(frame);
      for (const cardgen::FaintMark& m : cardgen::faintMarksOf(f.card.content)) {
        const int above = measured.questions[size_t(m.question)].aboveBlank[size_t(m.option)];
        if (above < quiz::kClearlyAboveBlankPrint) continue;
        ++clear;
        if (r.read() && r.questions[size_t(m.question)].answer.isEmpty())
          accepted += " " + f.name() + " q" + std::to_string(m.question + 1) + " " + std::to_string(above) + " above";
      }
    }
    EXPECT_GT(clear, 0);
    EXPECT_TRUE(accepted.empty()) << "read as empty:" << accepted;
  }
}

// Light but clear marks, sharp and blurred: each keeps its shape (set
// pixels) at ink 107-121, where the fixed band alone leaves it in doubt.
TEST(FaintPencilCards, PartFilledMarksKeepAShapeAtTheInkOfTheRefusedCells) {
  for (const bool blurred : {false, true}) {
    SCOPED_TRACE(blurred ? "blurred" : "sharp");
    // Each card's material and measure in three threads: making a card
    // takes several shots (half as many cards where reading costs more).
    constexpr int kCards = QUIZ_FAINT_CARDS >= 100 ? 12 : 6;
    std::vector<cardtest::FaintCard> made(kCards);
    std::vector<quiz::CardReading> measured(kCards);
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < 3; ++w)
      threads.emplace_back([&] {
        for (int i = next++; i < kCards; i = next++) {
          made[size_t(i)] = cardtest::faintCard(i, blurred, Shape::PartFilled);
          measured[size_t(i)] = cardtest::measuredReading(cardtest::frameOf(made[size_t(i)]));
        }
      });
    for (auto& thread : threads) thread.join();
    int cells = 0, clear = 0, cards = 0;
    std::string outside;
    for (int i = 0; i < kCards; ++i) {
      const cardtest::FaintCard& f = made[size_t(i)];
      const quiz::CardReading& r = measured[size_t(i)];
      ASSERT_GT(r.cardQuestions, 0) << f.name() << " not read: " << r.detail.toStdString();
      cards += !cardtest::lightMarksOf(f).empty();
      for (const cardgen::FaintMark& m : cardtest::lightMarksOf(f)) {
        const quiz::QuestionResult& q = r.questions[size_t(m.question)];
        const int ink = q.ink[size_t(m.option)], set = q.setPixels[size_t(m.option)];
        ++cells;
        if (set > 0 && ink >= cardtest::kFaintInkMin && ink <= cardtest::kFaintInkMax && quiz::isUnclearCell(set, ink))
          ++clear;
        else
          outside += " " + f.name() + " q" + std::to_string(m.question + 1) + " ink " + std::to_string(ink) + " set " +
                     std::to_string(set);
      }
    }
    EXPECT_GE(cards, kCards / 2);
    EXPECT_GE(cells, kCards * 2 / 3);
    EXPECT_GE(clear * 10, cells * 9) << clear << " of " << cells << ";" << outside;
  }
}

TEST(FaintPencilCards, SharpAreReadAndNoneWrong) {
  const FaintTally t = readFaintCards(false, faintCardsToRead(), Shape::PartFilled);
  EXPECT_EQ(t.wrong, 0) << t.problems.front();
  EXPECT_LE(t.refused * 50, t.cards) << "more than 2 in 100 refused";
  // As light as meant: nearly all light marks at ink 107-121, keeping a shape.
  EXPECT_GE(t.faintCellsInBand * 10, t.faintCells * 9);
}

TEST(FaintPencilCards, BlurredAreReadExactlyOrRefusedNeverWrong) {
  const FaintTally t = readFaintCards(true, faintCardsToRead(), Shape::PartFilled);
  EXPECT_EQ(t.wrong, 0) << t.problems.front();
  EXPECT_LT(t.refused * 8, t.cards) << "1 in 8 or more refused";
  EXPECT_GE(t.faintCellsInBand * 10, t.faintCells * 9);
}
