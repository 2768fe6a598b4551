// Reads a generated set of cards at 2592 x 1944: all row counts, the four
// quarter turns, tilts, lighting, blur, noise and JPEG. Half the set is clean
// (every number and mark must be read), half is hard (99% of the answer cells,
// and a card read with a wrong student number is never accepted).
#include "CardTestSupport.h"

#include <quiz/AnswerCardReader.h>

#include <gtest/gtest.h>

#include <QByteArray>

#include <atomic>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

namespace {

int setSize() {
  const QByteArray env = qgetenv("QUIZ_ACCURACY_CARDS");
  bool ok = false;
  const int n = env.toInt(&ok);
  return ok && n > 0 ? n : QUIZ_ACCURACY_CARDS;
}

struct Tally {
  int cards = 0, read = 0, idRight = 0, allMarksRight = 0;
  long cells = 0, cellsRight = 0;
  int expectedFailures = 0, expectedFailuresRefused = 0;
  int unclear = 0;  // refused for marks that cannot be told from the paper
  std::vector<std::string> wrongNumbersAccepted, problems;
};

// Cells compared option by option: A..D of every question the card holds.
void compare(const cardgen::GeneratedCard& card, const quiz::CardReading& r, Tally& t) {
  const std::string name = "seed " + std::to_string(card.content.seed) + " rows " +
                           std::to_string(card.content.rows) + " turns " +
                           std::to_string(card.shot.quarterTurns);
  if (!card.expectRead) {
    ++t.expectedFailures;
    if (!r.read()) ++t.expectedFailuresRefused;
    else t.wrongNumbersAccepted.push_back(name + " read " + r.studentId.toStdString() + " (double mark)");
    return;
  }
  ++t.cards;
  const int questions = cardgen::CardGeometry(card.content.rows).questions();
  if (r.failure == quiz::CardFailure::UnclearMarks) {
    ++t.unclear;
    return;
  }
  t.cells += 4L * questions;
  if (!r.read()) {
    t.problems.push_back(name + ": " + quiz::cardFailureName(r.failure).toStdString() + " " +
                         r.detail.toStdString());
    return;
  }
  ++t.read;
  if (r.studentId.toStdString() == card.content.studentId) ++t.idRight;
  else t.wrongNumbersAccepted.push_back(name + " read " + r.studentId.toStdString() + " for " + card.content.studentId);
  bool all = r.rows == card.content.rows;
  for (int q = 0; q < questions; ++q) {
    const std::string want = card.content.answers[size_t(q)];
    const std::string got = r.questions[size_t(q)].answer.toStdString();
    for (char o : {'A', 'B', 'C', 'D'})
      if ((want.find(o) != std::string::npos) == (got.find(o) != std::string::npos)) ++t.cellsRight;
    if (want != got) {
      all = false;
      t.problems.push_back(name + " question " + std::to_string(q + 1) + ": " + got + " for " + want);
    }
  }
  if (all) ++t.allMarksRight;
}

// Card i of the set starting at `first`: all row counts, all quarter turns.
cardgen::GeneratedCard setCard(uint32_t first, int i, bool hard) {
  return cardgen::randomCard(first + uint32_t(i), 15 + 5 * (i % 5), (i / 5) % 4, hard);
}

// A card's readings with unclear marks refused and (for a card made to be
// read) without the clarity check.
struct Readings {
  quiz::CardReading strict, guessing;
};

// The tests below read the same cards: each is photographed and read once
// per program. The readings are kept without their card pictures.
Readings readingsOf(uint32_t first, int i, bool hard, const cardgen::GeneratedCard& card) {
  using Key = std::tuple<uint32_t, int, bool>;
  static std::mutex lock;
  static std::map<Key, Readings> kept;
  const Key key{first, i, hard};
  {
    std::lock_guard<std::mutex> guard(lock);
    const auto it = kept.find(key);
    if (it != kept.end()) return it->second;
  }
  const QImage frame = cardtest::frameOf(card);
  Readings r;
  r.strict = quiz::readAnswerCard(frame);
  r.strict.cardPicture = QImage();
  if (card.expectRead) {
    quiz::CardReaderOptions guessing;
    guessing.refuseUnclearMarks = false;
    r.guessing = quiz::readAnswerCardWith(frame, guessing);
    r.guessing.cardPicture = QImage();
  }
  std::lock_guard<std::mutex> guard(lock);
  kept.emplace(key, r);
  return r;
}

// Cards first + i (i < count), spread over a few threads.
Tally readSet(uint32_t first, int count, bool hard) {
  Tally total;
  std::mutex lock;
  std::atomic<int> next{0};
  const unsigned workers = std::max(1u, std::min(3u, std::thread::hardware_concurrency()));
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w)
    threads.emplace_back([&] {
      for (int i = next++; i < count; i = next++) {
        const cardgen::GeneratedCard card = setCard(first, i, hard);
        const quiz::CardReading r = readingsOf(first, i, hard, card).strict;
        std::lock_guard<std::mutex> guard(lock);
        compare(card, r, total);
      }
    });
  for (auto& t : threads) t.join();
  return total;
}

void report(const char* half, const Tally& t) {
  std::cout << half << ": " << t.read << "/" << t.cards << " cards read, " << t.idRight
            << " student numbers right, " << t.allMarksRight << " with every mark right, "
            << t.cellsRight << "/" << t.cells << " cells right ("
            << (t.cells ? 100.0 * t.cellsRight / t.cells : 0.0) << "%), "
            << t.expectedFailuresRefused << "/" << t.expectedFailures << " double-marked numbers refused, "
            << t.unclear << " refused for unclear marks\n";
  for (size_t i = 0; i < t.problems.size() && i < 20; ++i) std::cout << "  " << t.problems[i] << "\n";
}

}  // namespace

TEST(CardSet, CleanHalfReadsEveryNumberAndMark) {
  const int n = setSize() / 2;
  const Tally t = readSet(1000, n, false);
  report("clean", t);
  EXPECT_EQ(t.cards, n);
  EXPECT_EQ(t.read, t.cards);
  EXPECT_EQ(t.idRight, t.cards);
  EXPECT_EQ(t.allMarksRight, t.cards);
  EXPECT_EQ(t.cellsRight, t.cells);
  EXPECT_EQ(t.unclear, 0);
  EXPECT_TRUE(t.wrongNumbersAccepted.empty()) << t.wrongNumbersAccepted.front();
}

TEST(CardSet, HardHalfReadsNinetyNinePercentOfCellsAndNoWrongNumber) {
  const int n = setSize() - setSize() / 2;
  const Tally t = readSet(50000, n, true);
  report("hard", t);
  ASSERT_GT(t.cells, 0);
  EXPECT_GE(double(t.cellsRight) / double(t.cells), 0.99);
  EXPECT_TRUE(t.wrongNumbersAccepted.empty()) << t.wrongNumbersAccepted.front();
  EXPECT_EQ(t.expectedFailuresRefused, t.expectedFailures);
  EXPECT_EQ(t.idRight, t.read);
  // A card whose marks cannot be told apart is refused, never read wrong;
  // and few are.
  EXPECT_EQ(t.allMarksRight, t.read);
  EXPECT_LE(t.unclear * 10, t.cards);
}

namespace {

// Every card of a set read twice: with unclear marks refused and without.
struct Refusals {
  int rightBefore = 0, rightRefused = 0, wrongBefore = 0, wrongAccepted = 0, unclear = 0;
  std::vector<std::string> problems;
};

bool readsRight(const cardgen::GeneratedCard& card, const quiz::CardReading& r) {
  if (!r.read() || r.studentId.toStdString() != card.content.studentId || r.rows != card.content.rows) return false;
  const int questions = cardgen::CardGeometry(card.content.rows).questions();
  for (int q = 0; q < questions; ++q)
    if (r.questions[size_t(q)].answer.toStdString() != card.content.answers[size_t(q)]) return false;
  return true;
}

Refusals refusals(uint32_t first, int count, bool hard) {
  Refusals total;
  std::mutex lock;
  std::atomic<int> next{0};
  const unsigned workers = std::max(1u, std::min(3u, std::thread::hardware_concurrency()));
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w)
    threads.emplace_back([&] {
      for (int i = next++; i < count; i = next++) {
        const cardgen::GeneratedCard card = setCard(first, i, hard);
        if (!card.expectRead) continue;
        const Readings both = readingsOf(first, i, hard, card);
        const quiz::CardReading& before = both.guessing;
        const quiz::CardReading& now = both.strict;
        const std::string name = "seed " + std::to_string(card.content.seed);
        std::lock_guard<std::mutex> guard(lock);
        total.unclear += now.failure == quiz::CardFailure::UnclearMarks;
        if (readsRight(card, before)) {
          ++total.rightBefore;
          if (!readsRight(card, now)) {
            ++total.rightRefused;
            total.problems.push_back(name + " refused: " + now.detail.toStdString());
          }
        } else if (before.read()) {
          ++total.wrongBefore;
          if (now.read()) {
            ++total.wrongAccepted;
            total.problems.push_back(name + " still read wrong");
          }
        }
      }
    });
  for (auto& t : threads) t.join();
  std::cout << total.rightBefore << " read right, " << total.rightRefused << " of them refused now; "
            << total.wrongBefore << " read wrong, " << total.wrongAccepted << " of them still read; "
            << total.unclear << " refused for unclear marks\n";
  return total;
}

}  // namespace

// No card the reader reads right without the clarity check is refused with
// it, on the clean and the hard set.
TEST(CardSet, UnclearMarksRefuseNoCardThatReadsRight) {
  for (const auto& [first, hard] : {std::pair<uint32_t, bool>{1000, false}, std::pair<uint32_t, bool>{50000, true}}) {
    const Refusals r = refusals(first, setSize() / 2, hard);
    EXPECT_EQ(r.rightRefused, 0) << (r.problems.empty() ? std::string() : r.problems.front());
    EXPECT_EQ(r.wrongAccepted, 0) << (r.problems.empty() ? std::string() : r.problems.front());
    EXPECT_GT(r.rightBefore, 0);
  }
}
