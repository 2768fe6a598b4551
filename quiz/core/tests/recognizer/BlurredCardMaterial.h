#pragma once
// Blurred and faint answer cards: hard generated cards photographed out of
// focus (Gaussian sigma 2 to 5 on the frame), with faint or dark pencil, some
// with the contrast of a dim, washed-out picture, as the camera hands them
// over (JPEG).

#include "CardTestSupport.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <string>

namespace cardtest {

enum class Pencil { Faint, Dark };

struct BlurredCard {
  cardgen::GeneratedCard card;
  double sigma = 2.0;
  Pencil pencil = Pencil::Faint;
  bool lowContrast = false;
  std::string name() const {
    return "seed " + std::to_string(card.content.seed) + " sigma " + std::to_string(sigma).substr(0, 3) +
           (pencil == Pencil::Faint ? " faint" : " dark") + (lowContrast ? " low contrast" : "");
  }
};

// Picture `i` of the material: base card i / 4 (a hard card as the camera
// took it, JPEG and all), blurred afterwards with sigma 2 + i % 4.
inline BlurredCard blurredCard(int i) {
  const int base = i / 4;
  BlurredCard b;
  b.card = cardgen::randomCard(uint32_t(700000 + base), 15 + 5 * (base % 5), (base / 5) % 4, true);
  b.card.expectRead = true;
  b.card.content.extraIdColumn = -1;
  b.sigma = 2.0 + i % 4;
  b.pencil = (base % 3) == 2 ? Pencil::Dark : Pencil::Faint;
  b.lowContrast = base % 4 == 1;
  if (b.pencil == Pencil::Faint) {
    b.card.content.markGreyMin = 90;
    b.card.content.markGreyMax = 165 + base % 20;
  } else {
    b.card.content.markGreyMin = 20;
    b.card.content.markGreyMax = 80;
  }
  return b;
}

inline QImage frameOf(const BlurredCard& b) {
  // Grey throughout: the camera's picture holds no colour.
  cv::Mat grey = cardgen::photographCardGrey(b.card.content, b.card.shot);
  cv::GaussianBlur(grey, grey, cv::Size(0, 0), b.sigma);
  if (b.lowContrast) grey.convertTo(grey, -1, 0.6, 60.0);  // grey paper, grey pencil
  std::vector<uchar> jpeg;
  cv::imencode(".jpg", grey, jpeg, {cv::IMWRITE_JPEG_QUALITY, 90});
  return cardgen::toQImage(cv::imdecode(jpeg, cv::IMREAD_GRAYSCALE));
}

}  // namespace cardtest
