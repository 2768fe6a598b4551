#include "quiz/AnswerCardReader.h"

#include "quiz/AnswerCardImaging.h"
#include "quiz/CardLighting.h"

#include <capture/FrameConversions.h>
#include <capture/MinAreaRect.h>
#include <capture/PageOutline.h>

#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace quiz {

namespace {

constexpr int kNormalWidth = 1024;
constexpr int kStrip = 5;
constexpr int kBottomStrip = 70;
// Frame height over width beyond which no card is looked for.
constexpr int kMaxFrameAspect = 8;

// The rectangle that QPolygon::boundingRect gives for the corners.
cv::Rect boundsOf(const QPoint corners[4]) {
  int x0 = corners[0].x(), x1 = x0, y0 = corners[0].y(), y1 = y0;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, corners[i].x());
    x1 = std::max(x1, corners[i].x());
    y0 = std::min(y0, corners[i].y());
    y1 = std::max(y1, corners[i].y());
  }
  return cv::Rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// The part of `picture` under `r`; pixels of r outside the picture are 0.
cv::Mat cropTo(const cv::Mat& picture, const cv::Rect& r) {
  if (r.width < 1 || r.height < 1) return cv::Mat();
  const cv::Rect inside = r & cv::Rect(0, 0, picture.cols, picture.rows);
  if (inside == r) return picture(r);
  cv::Mat out(r.size(), picture.type(), cv::Scalar::all(0));
  if (!inside.empty()) picture(inside).copyTo(out(inside - r.tl()));
  return out;
}

cv::Mat insideMargin(const cv::Mat& picture, int m) {
  return cropTo(picture, cv::Rect(m, m, picture.cols - 2 * m, picture.rows - 2 * m));
}

// Grey (11 R + 16 G + 5 B) >> 5 of a BGRA picture through the capture library.
cv::Mat greyCopy(const cv::Mat& bgra) {
  const QImage view(bgra.data, bgra.cols, bgra.rows, int(bgra.step), QImage::Format_RGB32);
  IplImage* grey = capture::QImageToGrayIplImage(view);
  if (!grey) throw std::bad_alloc();
  cv::Mat out = cv::cvarrToMat(grey).clone();
  cvReleaseImage(&grey);
  return out;
}

// Evens out the lighting, stretches the contrast and inverts (the printed box
// and the marks turn bright).
void evenOutLighting(cv::Mat& grey, const CardLightingSteps& steps, LightingPath path) {
  if (path == LightingPath::Fast) evenOutLightingFast(grey, steps);
  else evenOutLightingPlain(grey, steps);
}

int scaledHeight(const cv::Mat& picture, int width) {
  return std::max(1, cvRound(double(picture.rows) * width / picture.cols));
}

cv::Mat toNormalWidth(const cv::Mat& picture, int interpolation) {
  cv::Mat out;
  cv::resize(picture, out, cv::Size(kNormalWidth, scaledHeight(picture, kNormalWidth)), 0, 0,
             interpolation);
  return out;
}

using Contours = std::vector<std::vector<cv::Point>>;

Contours contoursIn(const cv::Mat& picture, const cv::Rect& strip) {
  Contours contours;
  const cv::Rect r = strip & cv::Rect(0, 0, picture.cols, picture.rows);
  if (r.empty()) return contours;
  cv::findContours(picture(r), contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE, r.tl());
  return contours;
}

// Mean of the ink picture over the centre of a cell (where a pencil mark lies,
// inside the printed bubble's ring).
int meanInk(const cv::Mat& ink, int x, int y) {
  const cv::Rect r = cv::Rect(x - 7, y - 5, 15, 11) & cv::Rect(0, 0, ink.cols, ink.rows);
  if (r.empty()) return 0;
  return int(cv::mean(ink(r))[0] + 0.5);
}

// Mean of the ink picture over the set pixels of a cell's window (the one
// countSetPixels looks at).
int shapeInkOf(const cv::Mat& ink, const cv::Mat& set, int x, int y) {
  const cv::Rect r = cv::Rect(cv::Point(x - 15, y - 12), cv::Point(x + 15, y + 13)) & cv::Rect(0, 0, ink.cols, ink.rows);
  if (r.empty() || cv::countNonZero(set(r)) == 0) return 0;
  return int(cv::mean(ink(r), set(r))[0] + 0.5);
}

bool isMarkEdgeCount(size_t n) { return n >= 15 && n % 5 == 0; }

// Edge sharpness (edgeSharpness) below which a card is out of focus.
// Generated hard cards as shot (focus blur up to 2.5, noise, JPEG): 0.25 to
// 0.47; blurred further by sigma 5 on the frame: 0.10 to 0.21; a clean card
// blurred until its box is lost: below 0.1.
constexpr double kBlurredSharpness = 0.22;

CardReading& fail(CardReading& reading, CardFailure failure, const QString& detail = QString()) {
  reading.failure = failure;
  reading.detail = detail;
  reading.statusLine = cardFailureCode(failure);
  reading.cardPicture = QImage();
  return reading;
}

// Monotonic milliseconds of the process; the end of the previous reading.
QElapsedTimer& clock() {
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return timer;
}
std::atomic<qint64> previousEnd{-1};

// Appends ", label:ms since the previous label" to the reading's timing text.
class StepTimer {
 public:
  explicit StepTimer(QString& text) : text_(text), last_(clock().elapsed()) {}
  void operator()(const char* label) {
    const qint64 now = clock().elapsed();
    text_ += QStringLiteral(", %1:%2").arg(QLatin1String(label)).arg(now - last_);
    last_ = now;
  }

 private:
  QString& text_;
  qint64 last_;
};

// Turns the pictures upright by the outline's angle (when it is not upright)
// and searches the outline again. Only the part of the turned pictures around
// the outline is made: the crop that follows needs no more. The corners of the
// second search replace the first ones only when it finds an outline.
void straighten(cv::Mat& search, cv::Mat* other, QPoint corners[4], float angle, double threshold) {
  const double turn = uprightRotation(angle);
  if (turn == 0.0) return;
  cv::Size turnedSize;
  cv::Matx23d m = rotationMatrix(search.size(), turn, &turnedSize);
  cv::Point2d turned[4];
  double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
  for (int i = 0; i < 4; ++i) {
    const double x = corners[i].x(), y = corners[i].y();
    turned[i] = cv::Point2d(m(0, 0) * x + m(0, 1) * y + m(0, 2), m(1, 0) * x + m(1, 1) * y + m(1, 2));
    x0 = std::min(x0, turned[i].x);
    x1 = std::max(x1, turned[i].x);
    y0 = std::min(y0, turned[i].y);
    y1 = std::max(y1, turned[i].y);
  }
  const double margin = 0.03 * std::max(x1 - x0, y1 - y0) + 8.0;
  const cv::Rect region =
      cv::Rect(cv::Point(cvFloor(x0 - margin), cvFloor(y0 - margin)),
               cv::Point(cvCeil(x1 + margin) + 1, cvCeil(y1 + margin) + 1)) &
      cv::Rect(cv::Point(0, 0), turnedSize);
  if (region.empty()) return;
  m(0, 2) -= region.x;
  m(1, 2) -= region.y;
  const auto warp = [&](const cv::Mat& picture) {
    cv::Mat out;
    cv::warpAffine(picture, out, cv::Mat(m), region.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   cv::Scalar::all(0));
    return out;
  };
  search = warp(search);
  if (other) *other = warp(*other);
  for (int i = 0; i < 4; ++i)
    corners[i] = QPoint(cvRound(turned[i].x) - region.x, cvRound(turned[i].y) - region.y);
  float again = 0.0f;
  findCardOutline(search, corners, &again, threshold);
}

CardReading& readCard(const QImage& frame, const CardReaderOptions& options, CardReading& reading) {
  StepTimer step(reading.timing);
  if (frame.isNull() || frame.width() < 1 || frame.height() < 1)
    return fail(reading, CardFailure::NoFrame);
  // Shapes no card fits, refused before any copy is made: the card is cut
  // from the frame (so it is never larger), and the frame is scaled to a
  // fixed width (so a tall, narrow one would grow without bound).
  {
    const int longSide = std::max(frame.width(), frame.height());
    const int shortSide = std::min(frame.width(), frame.height());
    const QString shape = QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height());
    if (longSide < 830 || shortSide < 570) return fail(reading, CardFailure::CardTooSmall, shape);
    if (int64_t(frame.height()) > int64_t(kMaxFrameAspect) * frame.width())
      return fail(reading, CardFailure::NoOutline, shape);
  }

  const QImage rgb = (frame.format() == QImage::Format_RGB32 || frame.format() == QImage::Format_ARGB32)
                         ? frame
                         : frame.convertToFormat(QImage::Format_RGB32);
  cv::Mat work(rgb.height(), rgb.width(), CV_8UC4, const_cast<uchar*>(rgb.constBits()),
               size_t(rgb.bytesPerLine()));

  // Card on the frame: straighten, crop, check the size, cut the paper margin.
  QPoint corners[4];
  float angle = 0.0f;
  if (!findCardOutline(work, corners, &angle, 100.0)) return fail(reading, CardFailure::NoOutline);
  {
    // Within two pixels of the outline search's scale (1024 wide) of an edge.
    const cv::Rect found = boundsOf(corners);
    const int near = 2 + 2 * work.cols / 1024;
    reading.atFrameEdge = found.x <= near || found.y <= near || found.x + found.width >= work.cols - near ||
                          found.y + found.height >= work.rows - near;
  }
  straighten(work, nullptr, corners, angle, 100.0);
  work = cropTo(work, boundsOf(corners));
  // Whether the card was out of focus, for the reason of a refusal found
  // after this point.
  const cv::Mat wholeCard = work;
  const auto failOnCard = [&](CardFailure failure, const QString& detail = QString()) -> CardReading& {
    reading.blurred = edgeSharpness(wholeCard) < kBlurredSharpness;
    return fail(reading, failure, detail);
  };
  {
    const int longSide = std::max(work.cols, work.rows), shortSide = std::min(work.cols, work.rows);
    if (longSide < 830 || shortSide < 570)
      return fail(reading, CardFailure::CardTooSmall,
                  QStringLiteral("%1x%2").arg(work.cols).arg(work.rows));
    step("1remove");
    work = insideMargin(work, longSide * 18 / 1380);
    if (work.empty()) return failOnCard(CardFailure::NothingLeft);
  }

  // Even out the lighting of a grey copy and invert it: the printed box turns bright.
  cv::Mat colour = work;
  cv::Mat grey = greyCopy(work);
  evenOutLighting(grey, {capture::LightingSmoothing::Median1, 0.3, 40, false}, options.lighting);
  step("00LightAuto");
  step("2fanse");

  // The box: straighten, crop, check the size, cut the box line away.
  if (!findCardOutline(grey, corners, &angle, 123.0)) return failOnCard(CardFailure::NoBox);
  straighten(grey, &colour, corners, angle, 123.0);
  {
    const cv::Rect box = boundsOf(corners);
    grey = cropTo(grey, box);
    colour = cropTo(colour, box);
    const int longSide = std::max(grey.cols, grey.rows), shortSide = std::min(grey.cols, grey.rows);
    if (longSide < 800 || shortSide < 550) {
      // Cards run from 1.3 (35 rows) to 1.6 (15 rows) times as long as wide.
      reading.cardShapedBox = shortSide >= 275 && longSide * 10 <= shortSide * 22;
      return failOnCard(CardFailure::BoxTooSmall, QStringLiteral("%1x%2").arg(grey.cols).arg(grey.rows));
    }
    step("3fanseRemoveHeiBian");
  }
  const cv::Mat cardCopy = grey;
  {
    const int m = std::max(grey.cols, grey.rows) * 35 / 1380;
    grey = insideMargin(grey, m);
    colour = insideMargin(colour, m);
    if (grey.empty()) return failOnCard(CardFailure::NothingInBox);
    step("4removeBox");
  }

  // Mark image at width 1024.
  cv::Mat marks;
  const cv::Mat normal = toNormalWidth(grey, cv::INTER_NEAREST);
  step("5toGray");
  cv::threshold(normal, marks, 122, 255, cv::THRESH_BINARY);
  step("6Threshold");
  cv::dilate(marks, marks, cv::Mat());
  cv::erode(marks, marks, cv::Mat(), cv::Point(-1, -1), 5);
  step("7removeDirty");

  // The edge carrying the column of marks decides the quarter turn.
  {
    const int w = marks.cols, h = marks.rows;
    const struct {
      cv::Rect strip;
      int rotation;
    } edges[] = {{{w - kStrip, 0, kStrip, h}, 0},
                 {{0, 0, w, kStrip}, 90},
                 {{0, h - kStrip, w, kStrip}, -90},
                 {{0, 0, kStrip, h}, 180}};
    bool found = false;
    for (const auto& e : edges) {
      if (isMarkEdgeCount(contoursIn(marks, e.strip).size())) {
        reading.rotation = e.rotation;
        found = true;
        break;
      }
    }
    if (!found) return failOnCard(CardFailure::NoMarkEdge);
    step("8ParseRotate");
  }
  if (reading.rotation != 0) {
    marks = rotateImage90(marks, reading.rotation);
    step("9rotateOK");
    if (reading.rotation != 180) marks = toNormalWidth(marks, cv::INTER_LINEAR);
  }
  step("99rotateOK_removeDirty");

  // Timing marks: rows from the right edge, columns from the bottom edge.
  const int W = marks.cols, H = marks.rows;
  std::vector<int> rowY, columnX;
  {
    const Contours right = contoursIn(marks, cv::Rect(W - kStrip, 0, kStrip, H));
    const size_t n = right.size();
    step("10GetRight");
    if (n < 15 || n > 35 || n % 5 != 0)
      return failOnCard(CardFailure::RightMarks, QString::number(n));
    for (const auto& c : right) rowY.push_back(int(cv::minAreaRect(c).center.y));
    step("11ParseRight");
    const Contours bottom = contoursIn(marks, cv::Rect(0, H - kBottomStrip, W, kBottomStrip));
    step("12GetBtoom");
    if (bottom.size() != 16)
      return failOnCard(CardFailure::BottomMarks, QString::number(bottom.size()));
    for (const auto& c : bottom) columnX.push_back(int(cv::minAreaRect(c).center.x));
    std::sort(rowY.begin(), rowY.end());
    std::sort(columnX.begin(), columnX.end());
    step("13ParseBtoom");
  }
  reading.rows = int(rowY.size());
  reading.cardQuestions = (reading.rows - 10) / 5 * 20;

  // Cell image: the colour copy upright at the mark image's scale, without the mark strips.
  cv::Mat cells, inkPicture;
  {
    // Scaled and made grey before the quarter turn: the same pixels, fewer to turn.
    const bool sideways = reading.rotation == 90 || reading.rotation == -90;
    const int uprightWidth = sideways ? colour.rows : colour.cols;
    const int uprightHeight = sideways ? colour.cols : colour.rows;
    const int height = std::max(1, cvRound(double(uprightHeight) * kNormalWidth / uprightWidth));
    cv::Mat scaled;
    cv::resize(colour, scaled, sideways ? cv::Size(height, kNormalWidth) : cv::Size(kNormalWidth, height),
               0, 0, cv::INTER_NEAREST);
    cells = greyCopy(scaled);
    if (reading.rotation != 0) cells = rotateImage90(cells, reading.rotation);
    cells = cropTo(cells, cv::Rect(0, 0, cells.cols - 96, cells.rows - 44)).clone();
    if (cells.empty()) return fail(reading, CardFailure::BottomMarks, QStringLiteral("no cells"));
    // The ink before it is made black and white tells how clear a mark is.
    evenOutLighting(cells, {capture::LightingSmoothing::Gaussian101, 0.1, 20, false}, options.lighting);
    inkPicture = cells.clone();
    cv::threshold(cells, cells, 122, 255, cv::THRESH_BINARY);
    step("26Threshold");
    cv::dilate(cells, cells, cv::Mat());
    cv::erode(cells, cells, cv::Mat(), cv::Point(-1, -1), 4);
    removeDirt(cells, 30.0, 1);
    step("27removeDirty");
  }

  // Student number: columns 12..14, digits 0..9 on rows 0..9.
  for (int c = 0; c < 3; ++c) {
    const int x = columnX[size_t(12 + c)];
    for (int r = 0; r < 10; ++r) {
      const int y = rowY[size_t(r)];
      reading.idColumns[size_t(c)].cells[size_t(r)] = QPoint(x, y);
      if (isCellFilled(cells, x, y, 30, 25, 0.0)) {
        reading.idColumns[size_t(c)].digit = QString::number(r);
        ++reading.idColumns[size_t(c)].marks;
        reading.studentId += QString::number(r);
      }
    }
  }
  step("14GetStudentID");
  // One mark in each column: a doubled column beside an empty one also
  // gives three digits, but not the student's number.
  for (const IdColumn& column : reading.idColumns)
    if (column.marks != 1) return fail(reading, CardFailure::StudentNumber, reading.studentId);

  // Answers: groups of five rows from row 10; four blocks of A..D per group.
  static const char* const kLetters[4] = {"A", "B", "C", "D"};
  const int groups = (reading.rows - 10) / 5;
  for (int g = 0; g < groups; ++g)
    for (int b = 0; b < 4; ++b)
      for (int r = 0; r < 5; ++r) {
        QuestionResult& q = reading.questions[size_t(20 * g + 5 * b + r)];
        q.answer.clear();
        const int y = rowY[size_t(10 + 5 * g + r)];
        for (int o = 0; o < 4; ++o) {
          const int x = columnX[size_t(4 * b + o)];
          q.options[size_t(o)] = QPoint(x, y);
          q.setPixels[size_t(o)] = countSetPixels(cells, x - 15, y - 12, x + 14, y + 12);
          q.ink[size_t(o)] = meanInk(inkPicture, x, y);
          q.shapeInk[size_t(o)] = q.setPixels[size_t(o)] > 0 ? shapeInkOf(inkPicture, cells, x, y) : 0;
          if (q.setPixels[size_t(o)] > 0) q.answer += QLatin1String(kLetters[o]);
        }
      }

  step("15GetResult");
  measureAboveBlankPrint(reading, groups * 20);

  if (options.refuseUnclearMarks) {
    const InkLevels levels = inkLevelsOf(reading, groups * 20);
    for (int q = 0; q < groups * 20; ++q) {
      QuestionResult& r = reading.questions[size_t(q)];
      int unclear = -1;
      for (int o = 0; o < 4 && unclear < 0; ++o)
        if (isUnclearCell(r.setPixels[size_t(o)], r.ink[size_t(o)], levels)) unclear = o;
      if (unclear < 0) continue;
      int mark = rowMarkOf(r, levels);
      if (mark < 0) mark = lightMarkOf(r, levels);
      if (mark >= 0) {
        r.answer = QLatin1String(kLetters[mark]);
        continue;
      }
      return fail(reading, CardFailure::UnclearMarks,
                  QStringLiteral("question %1 %2: ink %3")
                      .arg(q + 1)
                      .arg(QLatin1String(kLetters[unclear]))
                      .arg(r.ink[size_t(unclear)]));
    }
    for (int q = 0; q < groups * 20; ++q) {
      const QuestionResult& r = reading.questions[size_t(q)];
      if (!r.answer.isEmpty()) continue;
      const int doubtful = doubtfulEmptyCellOf(r);
      if (doubtful >= 0)
        return fail(reading, CardFailure::UnclearMarks,
                    QStringLiteral("question %1 %2: ink %3, %4 above its blank print")
                        .arg(q + 1)
                        .arg(QLatin1String(kLetters[doubtful]))
                        .arg(r.ink[size_t(doubtful)])
                        .arg(r.aboveBlank[size_t(doubtful)]));
    }
  }

  // The upright lighting-corrected card as the teacher will see it.
  cv::Mat picture = reading.rotation == 0 ? cardCopy.clone() : rotateImage90(cardCopy, reading.rotation);
  cv::bitwise_not(picture, picture);
  IplImage header = cvIplImage(picture);
  reading.cardPicture = capture::IplImageToQImage(&header);
  reading.failure = CardFailure::None;
  return reading;
}

}  // namespace

bool isUnclearCell(int setPixels, int ink) {
  return setPixels > 0 ? ink < kClearMarkInk : ink >= kUnclearPaperInk;
}

InkLevels inkLevelsOf(const CardReading& reading, int questions) {
  std::vector<int> paper, marks;
  for (int q = 0; q < questions && q < kMaxQuestions; ++q)
    for (int o = 0; o < 4; ++o) {
      const QuestionResult& r = reading.questions[size_t(q)];
      (r.setPixels[size_t(o)] > 0 ? marks : paper).push_back(r.ink[size_t(o)]);
    }
  const auto median = [](std::vector<int>& v) {
    if (int(v.size()) < kMinLevelCells) return -1;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  InkLevels levels;
  levels.paper = median(paper);
  levels.mark = median(marks);
  return levels;
}

bool isUnclearCell(int setPixels, int ink, const InkLevels& levels) {
  if (isUnclearCell(setPixels, ink)) return true;
  if (levels.paper < 0 || levels.mark < 0) return false;
  const double span = std::max(1, levels.mark - levels.paper);
  const double share = (ink - levels.paper) / span;
  return setPixels > 0 ? share < kClearMarkShare : share >= kUnclearPaperShare;
}

int rowMarkOf(const QuestionResult& question, const InkLevels& levels) {
  if (levels.paper < 0 || levels.mark < 0) return -1;
  int mark = -1;
  for (int o = 0; o < 4; ++o) {
    if (question.setPixels[size_t(o)] > 0) return -1;
    if (isUnclearCell(0, question.ink[size_t(o)], levels)) {
      if (mark >= 0) return -1;
      mark = o;
    }
  }
  if (mark < 0) return -1;
  const double span = std::max(1, levels.mark - levels.paper);
  for (int o = 0; o < 4; ++o) {
    if (o == mark) continue;
    const int ink = question.ink[size_t(o)];
    if ((ink - levels.paper) / span >= kClearPaperShare) return -1;
    if (question.ink[size_t(mark)] - ink < kRowMarkLead) return -1;
  }
  return mark;
}

int lightMarkOf(const QuestionResult& question, const InkLevels& levels) {
  int mark = -1;
  for (int o = 0; o < 4; ++o) {
    if (question.setPixels[size_t(o)] <= 0) continue;
    if (mark >= 0) return -1;
    mark = o;
  }
  if (mark < 0 || question.shapeInk[size_t(mark)] < kLightMarkShapeInk) return -1;
  for (int o = 0; o < 4; ++o)
    if (o != mark && isUnclearCell(0, question.ink[size_t(o)], levels)) return -1;
  return mark;
}

namespace {

int medianOf(std::vector<int>& v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

}  // namespace

void measureAboveBlankPrint(CardReading& reading, int questions) {
  questions = std::clamp(questions, 0, kMaxQuestions);
  const auto isPaper = [&](int q, int o) { return reading.questions[size_t(q)].setPixels[size_t(o)] == 0; };
  std::array<int, 4> blank{};
  for (int o = 0; o < 4; ++o) {
    std::vector<int> inks;
    for (int q = 0; q < questions; ++q)
      if (isPaper(q, o)) inks.push_back(reading.questions[size_t(q)].ink[size_t(o)]);
    blank[size_t(o)] = inks.empty() ? 0 : medianOf(inks);
  }
  const auto residual = [&](int q, int o) { return reading.questions[size_t(q)].ink[size_t(o)] - blank[size_t(o)]; };
  // Question q sits in block (q % 20) / 5, on row 5 * (q / 20) + q % 5.
  const auto block = [](int q) { return (q % 20) / 5; };
  const auto row = [](int q) { return 5 * (q / 20) + q % 5; };
  for (int q = 0; q < questions; ++q) {
    std::vector<int> around;
    for (int n = 0; n < questions; ++n) {
      if (n == q || block(n) != block(q) || std::abs(row(n) - row(q)) > kBlankPrintRows) continue;
      for (int o = 0; o < 4; ++o)
        if (isPaper(n, o)) around.push_back(residual(n, o));
    }
    const int local = around.size() >= 4 ? medianOf(around) : 0;
    for (int o = 0; o < 4; ++o) reading.questions[size_t(q)].aboveBlank[size_t(o)] = residual(q, o) - local;
  }
}

int doubtfulEmptyCellOf(const QuestionResult& question) {
  int highest = -1;
  for (int o = 0; o < 4; ++o) {
    if (question.setPixels[size_t(o)] > 0) return -1;
    if (highest < 0 || question.aboveBlank[size_t(o)] > question.aboveBlank[size_t(highest)]) highest = o;
  }
  return question.aboveBlank[size_t(highest)] >= kClearlyAboveBlankPrint ? highest : -1;
}

CardReading readAnswerCard(const QImage& frame) { return readAnswerCardWith(frame, CardReaderOptions()); }

CardReading readAnswerCardWith(const QImage& frame, const CardReaderOptions& options) {
  const qint64 start = clock().elapsed();
  qint64 expected = -1;
  previousEnd.compare_exchange_strong(expected, start);  // the first reading starts the count
  CardReading reading;
  try {
    readCard(frame, options, reading);
  } catch (const cv::Exception& e) {
    fail(reading, CardFailure::ImageError, QString::fromStdString(e.what()));
  } catch (const std::bad_alloc&) {
    fail(reading, CardFailure::ImageError, QStringLiteral("out of memory"));
  }
  const qint64 end = clock().elapsed();
  const qint64 before = previousEnd.exchange(end);
  if (reading.read())
    reading.statusLine = QStringLiteral("total time: %1ms,  %2ms").arg(end - start).arg(end - before);
  return reading;
}

}  // namespace quiz
