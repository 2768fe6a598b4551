#pragma once
// Legible cards of a student who presses lightly: light pencil throughout and
// on each card one to three marks so faint that their ink on the reader's own
// measure (QuestionResult::ink) lies at about 107-121, next to paper at about
// 100. Rubbed-out marks are lighter than the faintest mark, as a teacher
// reading the card would see them. Hard shots otherwise (tilt, lighting,
// noise, JPEG, dirt); sharp (focus blur at most 0.8) or blurred afterwards
// (Gaussian sigma 2 or 3 on the frame).

#include "CardTestSupport.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <string>

namespace cardtest {

struct FaintCard {
  cardgen::GeneratedCard card;
  double sigma = 0.0;  // blur of the frame after the shot; 0 for the sharp cards
  std::string name() const {
    return "seed " + std::to_string(card.content.seed) + (sigma > 0 ? " sigma " + std::to_string(int(sigma)) : " sharp");
  }
};

// Pencil greys of the faint marks (paper 235) that give ink 107-121.
constexpr int kFaintGreySharp[2] = {212, 219};
constexpr int kFaintGreyBlurred[2] = {211, 218};

inline FaintCard faintCard(int i, bool blurred) {
  FaintCard f;
  f.card = cardgen::randomCard(uint32_t(810000 + i), 15 + 5 * (i % 5), (i / 5) % 4, true);
  f.card.expectRead = true;
  cardgen::CardContent& k = f.card.content;
  k.extraIdColumn = -1;
  k.markGreyMin = 100;
  k.markGreyMax = 175;
  k.faintMarks = 1 + i % 3;
  const int* grey = blurred ? kFaintGreyBlurred : kFaintGreySharp;
  k.faintGreyMin = grey[0];
  k.faintGreyMax = grey[1];
  k.erasedGreyMin = 228;
  k.erasedGreyMax = 232;
  if (blurred) {
    f.sigma = 2.0 + i % 2;
  } else {
    f.card.shot.blurSigma = std::min(f.card.shot.blurSigma, 0.8);
  }
  return f;
}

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

}  // namespace cardtest
