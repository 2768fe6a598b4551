// Blurred and faint cards (BlurredCardMaterial.h): 50 hard cards, each out of
// focus at sigma 2, 3, 4 and 5, faint or dark pencil, some in dim light. Each
// card is read exactly or refused; none is read with a wrong number or mark.
// The sanitizer build reads an evenly spread part of the 200 pictures
// (QUIZ_BLURRED_PICTURES; the environment variable of that name overrides it).
// The material is hard: without the clarity check cards are misread, and the
// fixed band alone (isUnclearCell without the card's levels) lets some of
// them through.
#include "BlurredCardMaterial.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <mutex>
#include <thread>

namespace {

bool blurredReadsExactly(const cardgen::GeneratedCard& card, const quiz::CardReading& r) {
  if (!r.read() || r.studentId.toStdString() != card.content.studentId || r.rows != card.content.rows) return false;
  for (int q = 0; q < cardgen::CardGeometry(card.content.rows).questions(); ++q)
    if (r.questions[size_t(q)].answer.toStdString() != card.content.answers[size_t(q)]) return false;
  return true;
}

// Whether a reading passes the fixed band alone.
bool clearByFixedBandOnly(const quiz::CardReading& r) {
  for (int q = 0; q < r.cardQuestions; ++q)
    for (int o = 0; o < 4; ++o)
      if (quiz::isUnclearCell(r.questions[size_t(q)].setPixels[size_t(o)], r.questions[size_t(q)].ink[size_t(o)]))
        return false;
  return true;
}

constexpr int kMaterial = 200;  // pictures of base cards 50..99

// How many of the pictures are read, between 1 and all of them.
int picturesToRead() {
  bool ok = false;
  const int n = qgetenv("QUIZ_BLURRED_PICTURES").toInt(&ok);
  return std::clamp(ok && n > 0 ? n : QUIZ_BLURRED_PICTURES, 1, kMaterial);
}

// The k-th picture read when `count` of the material are read: spread over
// the whole material, and over every blur, as picture i has sigma 2 + i % 4.
int pictureIndex(int k, int count) {
  if (count >= kMaterial) return k;
  const int stride = kMaterial / count;
  return stride % 4 == 0 ? k * stride + k % 4 : k * stride;
}

struct BlurTally {
  int pictures = 0, exact = 0, refused = 0, unclear = 0, wrong = 0;
  int wrongWithoutCheck = 0, wrongByFixedBand = 0;
  int toldTooSmall = 0;  // whole cards inside the frame told to come nearer
  std::vector<std::string> problems;
};

}  // namespace

TEST(BlurredCards, AreReadExactlyOrRefusedNeverMisread) {
  const int first = 200;  // base cards 50..99
  const int count = picturesToRead();
  BlurTally t;
  std::mutex lock;
  std::atomic<int> next{0};
  const unsigned workers = std::max(1u, std::min(3u, std::thread::hardware_concurrency()));
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w)
    threads.emplace_back([&] {
      for (int i = next++; i < count; i = next++) {
        const cardtest::BlurredCard b = cardtest::blurredCard(first + pictureIndex(i, count));
        const QImage frame = cardtest::frameOf(b);
        quiz::CardReaderOptions guessing;
        guessing.refuseUnclearMarks = false;
        const quiz::CardReading guessed = quiz::readAnswerCardWith(frame, guessing);
        const quiz::CardReading r = quiz::readAnswerCard(frame);
        std::lock_guard<std::mutex> guard(lock);
        ++t.pictures;
        if (guessed.read() && !blurredReadsExactly(b.card, guessed)) {
          ++t.wrongWithoutCheck;
          if (clearByFixedBandOnly(guessed)) ++t.wrongByFixedBand;
        }
        if (!r.read()) {
          ++t.refused;
          t.unclear += r.failure == quiz::CardFailure::UnclearMarks;
          if (quiz::cardFailureReason(r) == QStringLiteral("card too small, bring it nearer")) {
            ++t.toldTooSmall;
            t.problems.push_back(b.name() + " told too small: " + quiz::cardFailureName(r.failure).toStdString() +
                                 " " + r.detail.toStdString());
          }
        } else if (blurredReadsExactly(b.card, r)) {
          ++t.exact;
        } else {
          ++t.wrong;
          t.problems.push_back(b.name() + " read wrong");
        }
      }
    });
  for (auto& thread : threads) thread.join();
  std::cout << t.pictures << " blurred pictures: " << t.exact << " read exactly, " << t.refused << " refused ("
            << t.unclear << " for unclear marks), " << t.wrong << " read wrong; without the check "
            << t.wrongWithoutCheck << " read wrong, " << t.wrongByFixedBand << " of them clear by the fixed band\n";
  EXPECT_EQ(t.pictures, count);
  EXPECT_EQ(t.wrong, 0) << (t.problems.empty() ? std::string() : t.problems.front());
  EXPECT_GT(t.wrongByFixedBand, 0) << "the material no longer holds cards the fixed band lets through";
  // The cards fill most of the frame: none is too small.
  EXPECT_EQ(t.toldTooSmall, 0) << (t.problems.empty() ? std::string() : t.problems.back());
  // Sharp enough cards still read: most of the material; a question whose
  // row leaves no doubt is not a reason to refuse (1 in 8 were refused
  // while every unclear cell was).
  EXPECT_GE(t.exact * 10, t.pictures * 8);
  EXPECT_LT(t.refused * 100, t.pictures * 12) << t.refused << " of " << t.pictures << " refused";
}
