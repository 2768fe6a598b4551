#pragma once
// Synthetic answer cards for tests, benchmarks and the printable blank card.
//
// The card is drawn from its printed geometry alone: a solid box, timing marks
// fixed to the inside of the box along its right and bottom edges, bubbles on a
// grid of rows and 16 columns. Units are those of the box's inner width, which
// is 1024 units.

#include <QImage>
#include <QJsonObject>
#include <QString>

#include <opencv2/core.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace cardgen {

// Printed geometry of a card with `rows` timing marks on its right edge.
struct CardGeometry {
  explicit CardGeometry(int rows);

  int rows;
  double innerWidth = 1024.0;
  double innerHeight;  // last row + 110
  double boxMargin;    // m: the box is the inner area grown by m each way
  double boxLine;      // line thickness of the box
  double paperMargin;  // paper outside the box

  double rowY(int k) const { return 40.0 + 36.0 * k; }
  double columnX(int j) const { return 45.0 + 56.0 * j; }
  double paperWidth() const { return innerWidth + 2 * (boxMargin + paperMargin); }
  double paperHeight() const { return innerHeight + 2 * (boxMargin + paperMargin); }
  int questions() const { return (rows - 10) / 5 * 20; }
  // Row and column (A) of a question index (question number - 1).
  int questionRow(int index) const { return 10 + 5 * (index / 20) + index % 5; }
  int questionColumn(int index) const { return 4 * ((index % 20) / 5); }
};

// What is printed and marked on one card.
struct CardContent {
  int rows = 25;
  std::string studentId = "000";       // one digit per column; ' ' leaves a column blank
  std::vector<std::string> answers;    // per question: letters of A..D marked
  int extraIdColumn = -1;              // a second mark in this student-number column
  int extraIdDigit = 0;
  int markGreyMin = 40, markGreyMax = 150;  // pencil darkness
  double markScale = 1.0;              // size of the pencil marks
  // Answers of one letter marked lightly: grainy pencil strokes of mean grey
  // faintGreyMin..Max with paper between them, a student pressing lightly now
  // and then. Chosen apart from the other random draws, so a card without
  // them is the same card as before.
  int faintMarks = 0;
  int faintGreyMin = 200, faintGreyMax = 215;
  // When given, the grey of each faint mark (in faintMarksOf's order) in
  // place of the one drawn from faintGreyMin..Max; below 0, that bubble is
  // filled as usual.
  std::vector<int> faintGreys;
  // How a light mark lies: a graphite haze over the whole bubble, or the
  // bubble filled only in part (a student stopping after a few strokes): a
  // half-moon of pencil from one side of the ring to a chord near the
  // middle, its graphite clear where it lies.
  enum class FaintShape { Haze, PartFilled };
  FaintShape faintShape = FaintShape::Haze;
  // When given, where each part-filled mark's chord lies (units off the
  // bubble's middle toward the filled side) in place of the drawn one.
  std::vector<double> faintChords;
  int erasedMarks = 0;                 // erased residue left in unmarked cells
  int erasedGreyMin = 215, erasedGreyMax = 228;
  int dirtSpecks = 0;
  bool printed = true;                 // bubbles, letters and headings
  uint32_t seed = 1;
};

// The faint marks of a card: which marked answer cells, and their grey.
struct FaintMark {
  size_t index;  // among the card's marked answer cells, question by question, A..D
  int question, option;
  int grey;
};
std::vector<FaintMark> faintMarksOf(const CardContent& content);

// The card upright on its paper, grey, at `pixelsPerUnit`.
cv::Mat renderCard(const CardContent& content, double pixelsPerUnit);

// How the camera sees the card.
struct CameraShot {
  int frameWidth = 2592, frameHeight = 1944;
  int quarterTurns = 0;         // clockwise quarter turns of the card on the platform
  double tilt = 0.0;            // further clockwise turn, degrees
  double fill = 0.85;           // the turned card's bounding box over the frame
  double offsetX = 0.0, offsetY = 0.0;  // -1..1 of the free room
  double keystone = 0.0;        // top edge narrower by this fraction
  int platformGrey = 25;
  double lightingGradient = 0.0;  // darkening across the frame, 0..1
  bool gradientLeftToRight = true;
  double blurSigma = 0.0;
  double noiseSigma = 0.0;
  int jpegQuality = 0;          // 0: no JPEG round trip
  uint32_t seed = 1;
};

// The grey frame before noise and JPEG: the card warped onto the platform,
// lit and blurred as the shot says.
cv::Mat cameraFrame(const CardContent& content, const CameraShot& shot);

// Adds rounded normal noise of `sigma` levels to a grey 8-bit picture,
// saturated; the same seed gives the same noise.
void addCameraNoise(cv::Mat& grey, double sigma, uint32_t seed);

// The grey frame of the card under the camera, noise and JPEG round trip
// included (a grey JPEG: what a colour JPEG of the grey picture decodes to).
cv::Mat photographCardGrey(const CardContent& content, const CameraShot& shot);

// A BGR frame of the card under the camera (the grey frame in three channels).
cv::Mat photographCard(const CardContent& content, const CameraShot& shot);

// A ruled exercise-book page, no card, filling `shot.fill` of the frame on
// the platform: blue-grey rules every 1/34 of its height below a header
// band, a margin rule on the left. Grey, JPEG as the shot says; the card
// content's fields are not used.
cv::Mat photographRuledPage(const CameraShot& shot);

// A BGR or grey cv::Mat as an RGB32 QImage (deep copy).
QImage toQImage(const cv::Mat& picture);

// Random content and shot: `hard` widens the conditions (faint marks, erased
// residue, dirt, blur, noise, low JPEG quality, lighting, keystone).
struct GeneratedCard {
  CardContent content;
  CameraShot shot;
  bool expectRead = true;  // false for cards made to fail (double student-number mark)
};
GeneratedCard randomCard(uint32_t seed, int rows, int quarterTurns, bool hard);

// Truth record of a generated card (rows, id, answers, expectation, conditions).
QJsonObject truthOf(const GeneratedCard& card);

// The blank card of `rows` timing marks as a one-page A4 PDF ready to print:
// the card on white paper, as large as the page's printable area allows
// (10 mm margins). Needs a QGuiApplication. False with a reason when the file
// cannot be written.
bool writeBlankCardPdf(const QString& path, int rows, QString* error);

// Sample lists: students "001".."<count>" and an answer key for `questions`
// questions; false with a reason when a file cannot be written.
bool writeSampleStudents(const QString& path, int count, QString* error);
bool writeSampleAnswers(const QString& path, const std::vector<std::string>& answers,
                        QString* error);

}  // namespace cardgen
