// Shared helpers for the imageproc tests: seeded generators, cv::Mat
// converters and brute-force pixel access that does not go through the
// library's algorithms.
#ifndef IMAGEPROC_TESTKIT_H_
#define IMAGEPROC_TESTKIT_H_

#include <QImage>
#include <QSize>
#include <cstdint>
#include <opencv2/core.hpp>
#include <random>
#include <string>
#include <vector>

#include "imageproc/BinaryImage.h"
#include "imageproc/GreyPlane.h"

namespace testkit {

using imageproc::BinaryImage;
using imageproc::GreyPlane;

// Widths around word boundaries, heights and densities for table tests.
const std::vector<int>& kitWidths();   // 1 2 31 32 33 63 64 65 95 100 130
const std::vector<int>& kitHeights();  // 1 2 3 17
const std::vector<double>& kitDensities();  // 0.05 0.5 0.95

// Degenerate sizes every public function is run on (0x0 means null input).
const std::vector<QSize>& degenerateSizes();  // 0x0 1x1 1x7 7x1 1000x1

// Deterministic generator; every helper takes one.
using Rng = std::mt19937;

// Pixels black with the given probability; padding bits are random garbage.
BinaryImage randomBinaryImage(int width, int height, double density, Rng& rng);
BinaryImage randomBinaryImage(int width, int height, double density, uint32_t seed);

// Overwrites the padding bits of every row with random garbage.
void scramblePadding(BinaryImage& image, Rng& rng);

// Structured content: "blocks", "lines", "ushapes", "spiral".
BinaryImage structuredImage(int width, int height, const std::string& kind, uint32_t seed);

// Uniform random grey levels in [lo, hi].
GreyPlane randomGreyPlane(int width, int height, Rng& rng, int lo = 0, int hi = 255);
// Dark blocks on a light ramp with strong noise: bimodal and without an
// empty gap between the modes, so Otsu's maximiser is unique.
GreyPlane noisyBimodalPlane(int width, int height, Rng& rng);
// Random (A)RGB32 image in the given format.
QImage randomRgbImage(int width, int height, QImage::Format format, Rng& rng);

// Brute-force pixel access through the documented bit layout.
bool pixel(const BinaryImage& image, int x, int y);
void setPixel(BinaryImage& image, int x, int y, bool black);
// Same size and same pixels, padding ignored (pixel by pixel).
bool samePixels(const BinaryImage& a, const BinaryImage& b);
// Where two images first differ, for failure messages ("" when equal).
std::string firstDifference(const BinaryImage& a, const BinaryImage& b);
// Copy of all words, padding included.
std::vector<uint32_t> rawWords(const BinaryImage& image);

// Converters: a black pixel is 255 in the Mat, white 0; a Mat pixel is black
// when non-zero.
cv::Mat toMat(const BinaryImage& image);
BinaryImage binaryFromMat(const cv::Mat& mat);
// CV_8U copy of a grey plane, and a plane made from a CV_8U Mat.
cv::Mat toMat(const GreyPlane& plane);
GreyPlane greyFromMat(const cv::Mat& mat);
// A CV_8U header over the plane's bytes (no copy; valid while plane lives).
cv::Mat wrapMat(const GreyPlane& plane);
// CV_8UC4 copy of an (A)RGB32 QImage (B, G, R, A byte order).
cv::Mat toMatBgra(const QImage& image);

// Synthetic A4-like page: pseudo-text strokes, vignetting, noise, specks.
QImage syntheticPage(int width, int height, uint32_t seed);

}  // namespace testkit

#endif
