#pragma once
// Legible cards of a student who presses lightly: light pencil throughout and
// on each card one to three marks so light that their ink on the reader's own
// measure (QuestionResult::ink) lies at 107-121, next to paper at about 100:
// light but clear, a mark the teacher sees at a glance. Rubbed-out marks are
// lighter than the lightest mark, as a teacher reading the card would see
// them. Hard shots otherwise (tilt, lighting, noise, JPEG, dirt); sharp
// (focus blur at most 0.8) or blurred afterwards (Gaussian sigma 2 or 3 on
// the frame).
//
// How light a pencil grey looks on the reader's measure depends on the shot
// (lighting, noise, contrast, blur), so each light mark's grey is found from
// the card itself: the card is taken with the light marks at grey
// kProbeGrey, their ink measured, and each mark's grey chosen that puts it
// at the card's target ink (109-119, spread over the cards), first by the
// ink above the paper growing with the darkening of the paper, then once
// more from the two shots.
//
// Two kinds of light mark (CardContent::FaintShape): a graphite haze over
// the whole bubble, which leaves no shape on the reader's black-and-white
// picture; and a bubble filled only in part, a half-moon of ordinary
// pencil that keeps its shape (set pixels) while it covers so little of the
// cell's centre that its ink there is 107-121, inside the range of blank
// cells with their printed letter (partFilled).

#include "CardTestSupport.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace cardtest {

struct FaintCard {
  cardgen::GeneratedCard card;
  double sigma = 0.0;  // blur of the frame after the shot; 0 for the sharp cards
  int targetInk = 0;   // the ink the light marks were made for
  std::string name() const {
    return "seed " + std::to_string(card.content.seed) + (sigma > 0 ? " sigma " + std::to_string(int(sigma)) : " sharp");
  }
};

// The ink of a cell with a light but clear mark (the reader's measure).
constexpr int kFaintInkMin = 107, kFaintInkMax = 121;
constexpr int kProbeGrey = 205;
constexpr int kPaperGrey = 235;  // the generator's paper

inline QImage frameOf(const FaintCard& f) {
  cv::Mat grey = cardgen::photographCardGrey(f.card.content, f.card.shot);
  if (f.sigma > 0) {
    cv::GaussianBlur(grey, grey, cv::Size(0, 0), f.sigma);
    std::vector<uchar> jpeg;
    cv::imencode(".jpg", grey, jpeg, {cv::IMWRITE_JPEG_QUALITY, 90});
    grey = cv::imdecode(jpeg, cv::IMREAD_GRAYSCALE);
  }
  return cardgen::toQImage(grey);
}

// The reading without the clarity check: every cell's ink.
inline quiz::CardReading measuredReading(const QImage& frame) {
  quiz::CardReaderOptions guessing;
  guessing.refuseUnclearMarks = false;
  return quiz::readAnswerCardWith(frame, guessing);
}

// The card's light marks (faintMarksOf's, less those filled as usual).
inline std::vector<cardgen::FaintMark> lightMarksOf(const FaintCard& f) {
  std::vector<cardgen::FaintMark> marks = cardgen::faintMarksOf(f.card.content);
  marks.erase(std::remove_if(marks.begin(), marks.end(), [](const cardgen::FaintMark& m) { return m.grey < 0; }),
              marks.end());
  return marks;
}

// The ink of each of the card's light marks on a reading (faintMarksOf's
// order); empty when the card's answers were not read.
inline std::vector<double> faintInksOf(const FaintCard& f, const quiz::CardReading& r) {
  std::vector<double> inks;
  if (r.cardQuestions <= 0) return inks;
  for (const cardgen::FaintMark& m : cardgen::faintMarksOf(f.card.content))
    inks.push_back(r.questions[size_t(m.question)].ink[size_t(m.option)]);
  return inks;
}

// The card's paper ink: median of its unmarked answer cells.
inline double paperInkOf(const FaintCard& f, const quiz::CardReading& r) {
  std::vector<int> blank;
  for (int q = 0; q < r.cardQuestions; ++q)
    for (int o = 0; o < 4; ++o)
      if (f.card.content.answers[size_t(q)].find(char('A' + o)) == std::string::npos)
        blank.push_back(r.questions[size_t(q)].ink[size_t(o)]);
  if (blank.empty()) return -1;
  std::nth_element(blank.begin(), blank.begin() + blank.size() / 2, blank.end());
  return blank[blank.size() / 2];
}

using cardgen::CardContent;

inline FaintCard partFilled(FaintCard f) {
  cardgen::CardContent& k = f.card.content;
  k.faintGreyMin = 120;
  k.faintGreyMax = 170;
  k.faintGreys.clear();
  const std::vector<cardgen::FaintMark> marks = cardgen::faintMarksOf(k);
  std::vector<int> miss(marks.size(), 1000);
  std::vector<double> best(marks.size(), -1.0);
  for (const double chord : {1.5, 2.5, 3.5, 4.0, 4.5, 5.0, 5.5}) {
    k.faintChords.assign(marks.size(), chord);
    const quiz::CardReading shot = measuredReading(frameOf(f));
    if (shot.cardQuestions <= 0) continue;
    for (size_t m = 0; m < marks.size(); ++m) {
      const quiz::QuestionResult& q = shot.questions[size_t(marks[m].question)];
      const int ink = q.ink[size_t(marks[m].option)];
      if (q.setPixels[size_t(marks[m].option)] == 0 || ink < kFaintInkMin || ink > kFaintInkMax) continue;
      if (std::abs(ink - f.targetInk) < miss[m]) {
        miss[m] = std::abs(ink - f.targetInk);
        best[m] = chord;
      }
    }
  }
  k.faintChords = best;
  for (size_t m = 0; m < marks.size(); ++m) k.faintGreys.push_back(best[m] < 0 ? -1 : marks[m].grey);
  return f;
}

inline FaintCard faintCard(int i, bool blurred, CardContent::FaintShape shape = CardContent::FaintShape::Haze) {
  FaintCard f;
  f.card = cardgen::randomCard(uint32_t(810000 + i), 15 + 5 * (i % 5), (i / 5) % 4, true);
  f.card.expectRead = true;
  cardgen::CardContent& k = f.card.content;
  k.extraIdColumn = -1;
  k.markGreyMin = 100;
  k.markGreyMax = 175;
  k.faintMarks = 1 + i % 3;
  k.faintShape = shape;
  k.faintGreyMin = k.faintGreyMax = kProbeGrey;
  k.erasedGreyMin = 228;
  k.erasedGreyMax = 232;
  if (blurred) {
    f.sigma = 2.0 + i % 2;
  } else {
    f.card.shot.blurSigma = std::min(f.card.shot.blurSigma, 0.8);
  }
  f.targetInk = 109 + (i * 7) % 11;
  if (shape == CardContent::FaintShape::PartFilled) return partFilled(f);
  // Two shots: each mark at the probe grey, then at the grey its ink points
  // to; a third shot's grey from the two corrects the first guess where the
  // ink does not grow in proportion.
  const auto greyFor = [&](double fromGrey, double fromInk, double slope) {
    return std::clamp(int(std::lround(fromGrey - (f.targetInk - fromInk) / slope)), 150, 230);
  };
  const quiz::CardReading probe = measuredReading(frameOf(f));
  const std::vector<double> probed = faintInksOf(f, probe);
  const double paper = paperInkOf(f, probe);
  if (probed.empty() || paper < 0) return f;
  std::vector<int> first;
  for (double ink : probed) {
    // Ink above the paper in proportion to the darkening of the paper.
    const double slope = std::max(0.2, (ink - paper) / (kPaperGrey - kProbeGrey));
    first.push_back(greyFor(kProbeGrey, ink, slope));
  }
  k.faintGreys = first;
  const std::vector<double> again = faintInksOf(f, measuredReading(frameOf(f)));
  if (again.size() != probed.size()) return f;
  for (size_t m = 0; m < first.size(); ++m) {
    if (first[m] == kProbeGrey || std::abs(again[m] - probed[m]) <= 1) continue;
    const double slope = (again[m] - probed[m]) / double(kProbeGrey - first[m]);
    if (slope > 0) k.faintGreys[m] = greyFor(first[m], again[m], slope);
  }
  return f;
}

}  // namespace cardtest
