#include "cardgen/CardGenerator.h"

#include <xls/XlsDocument.h>

#include <QJsonArray>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <random>

namespace cardgen {

CardGeometry::CardGeometry(int r) : rows(r) {
  innerHeight = rowY(rows - 1) + 110.0;
  // The recognizer cuts 35/1380 of the box's long side: that lands on the
  // inner edge when m = 35 * inner long side / 1310.
  boxMargin = 35.0 * std::max(innerWidth, innerHeight) / 1310.0;
  boxLine = 0.5 * boxMargin;
  paperMargin = 2.0 * boxMargin;
}

namespace {

constexpr int kShift = 4;  // sub-pixel bits of OpenCV's drawing calls
// Where a question's number ends, before the centre of its A (units): clear
// of the cell the reader looks at (15 units each way).
constexpr double kNumberEnd = 18.0;
constexpr double kOne = 1 << kShift;

struct Canvas {
  cv::Mat image;
  double s;       // pixels per unit
  double origin;  // paper margin + box margin, in units

  cv::Point at(double u, double v) const {
    return cv::Point(cvRound((u + origin) * s * kOne), cvRound((v + origin) * s * kOne));
  }
  cv::Size axes(double a, double b) const { return cv::Size(cvRound(a * s * kOne), cvRound(b * s * kOne)); }
  void rect(double u0, double v0, double u1, double v1, int grey) {
    cv::rectangle(image, at(u0, v0), at(u1, v1), cv::Scalar(grey), cv::FILLED, cv::LINE_AA, kShift);
  }
  void ellipse(double u, double v, double a, double b, double angle, int grey, double thickness) {
    const int t = thickness < 0 ? cv::FILLED : std::max(1, cvRound(thickness * s));
    cv::ellipse(image, at(u, v), axes(a, b), angle, 0, 360, cv::Scalar(grey), t, cv::LINE_AA, kShift);
  }
  // Width in units of a text as text() draws it.
  double textWidth(const std::string& t, double height, double weight) const {
    int baseline = 0;
    return cv::getTextSize(t, cv::FONT_HERSHEY_SIMPLEX, height * s / 22.0, std::max(1, cvRound(weight * s)), &baseline)
               .width / s;
  }
  void text(const std::string& t, double u, double v, double height, int grey, double weight) {
    const double scale = height * s / 22.0;  // FONT_HERSHEY_SIMPLEX is about 22 px tall at scale 1
    const cv::Point p(cvRound((u + origin) * s), cvRound((v + origin) * s));
    cv::putText(image, t, p, cv::FONT_HERSHEY_SIMPLEX, scale, cv::Scalar(grey),
                std::max(1, cvRound(weight * s)), cv::LINE_AA);
  }
};

int uniformInt(std::mt19937& rng, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}
double uniform(std::mt19937& rng, double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(rng);
}

// A light pencil mark: strokes over the bubble's area with paper between
// them, as a lightly pressed pencil leaves them. The graphite lies in grains:
// a light haze along each stroke with darker grains and short streaks in it,
// `grey` being the strokes' mean. Graphite adds to what is printed under it:
// the strokes darken the print, never lighten it. The grains come from their
// own generator, so the card's other draws stay as they were.
void faintPencilMark(Canvas& c, const CardContent& k, double u, double v, double angle, int grey) {
  const double a = 11.0 * k.markScale, b = 8.0 * k.markScale;
  const double cs = std::cos(angle * CV_PI / 180.0), sn = std::sin(angle * CV_PI / 180.0);
  cv::Mat layer(c.image.size(), CV_8UC1, cv::Scalar(0));  // stroke cover, 0..255
  const int t = std::max(1, cvRound(1.3 * c.s));
  for (double y = -b + 1.0; y < b; y += 2.4) {
    const double half = a * std::sqrt(std::max(0.0, 1.0 - (y / b) * (y / b))) - 0.6;
    if (half <= 0) continue;
    const cv::Point p0 = c.at(u - half * cs - y * sn, v - half * sn + y * cs);
    const cv::Point p1 = c.at(u + half * cs - y * sn, v + half * sn + y * cs);
    cv::line(layer, p0, p1, cv::Scalar(255), t, cv::LINE_AA, kShift);
  }
  const cv::Rect around = cv::Rect(cvFloor((u + c.origin - a - 4) * c.s), cvFloor((v + c.origin - a - 4) * c.s),
                                   cvCeil((2 * a + 8) * c.s), cvCeil((2 * a + 8) * c.s)) &
                          cv::Rect(0, 0, c.image.cols, c.image.rows);
  // Darkening of the paper's 235 where a stroke lies: a haze at 0.45 of the
  // mean, one pixel in four a grain at 2.65 of it (mean 1.0), grains drawn in
  // runs of one to three pixels along the stroke's direction (streaks).
  std::mt19937 grains(uint32_t(k.seed * 2654435761u) ^
                      (uint32_t(cvRound(u * 64)) * 40503u + uint32_t(cvRound(v * 64))));
  const double darkening = std::max(0.0, 1.0 - grey / 235.0);
  cv::Mat factor(around.size(), CV_32F, cv::Scalar(0.45f));
  for (int j = 0; j < factor.rows; ++j)
    for (int i = 0; i < factor.cols; ++i) {
      if (uniformInt(grains, 0, 11) >= 3) continue;  // 1 in 4 starts a grain of ~1.5 px mean length
      const int run = uniformInt(grains, 1, 2);
      for (int r = 0; r < run; ++r) {
        const int x = i + cvRound(r * cs), y = j + cvRound(r * sn);
        if (x >= 0 && y >= 0 && x < factor.cols && y < factor.rows) factor.at<float>(y, x) = 2.65f;
      }
    }
  cv::Mat area = c.image(around);
  const cv::Mat cover = layer(around);
  for (int j = 0; j < area.rows; ++j)
    for (int i = 0; i < area.cols; ++i) {
      const double d = std::min(1.0, darkening * factor.at<float>(j, i) * cover.at<uchar>(j, i) / 255.0);
      area.at<uchar>(j, i) = cv::saturate_cast<uchar>(area.at<uchar>(j, i) * (1.0 - d));
    }
}

// A bubble filled only in part: a hurried half-moon of pencil from a chord
// (2.5 to 4 units off the middle unless given) out to one side (left or
// right, drawn by the mark's own generator), reaching past the ring there as
// a quick fill does, in graphite of `grey` darkening the print under it.
void partFilledMark(Canvas& c, const CardContent& k, double u, double v, double angle, int grey, double chordGiven) {
  std::mt19937 own(uint32_t(k.seed * 2246822519u) ^ (uint32_t(cvRound(u * 64)) * 40503u + uint32_t(cvRound(v * 64))));
  const double side = uniformInt(own, 0, 1) == 0 ? -1.0 : 1.0;
  const double drawn = uniform(own, 2.5, 4.0);
  const double chord = chordGiven >= 0 ? chordGiven : drawn;
  const double a = 13.0, b = 10.0;
  const double cs = std::cos(angle * CV_PI / 180.0), sn = std::sin(angle * CV_PI / 180.0);
  cv::Mat layer(c.image.size(), CV_8UC1, cv::Scalar(0));
  cv::ellipse(layer, c.at(u + 2.0 * side * cs, v + 2.0 * side * sn), c.axes(a, b), angle, 0, 360, cv::Scalar(255),
              cv::FILLED, cv::LINE_AA, kShift);
  const cv::Rect around = cv::Rect(cvFloor((u + c.origin - a - 3) * c.s), cvFloor((v + c.origin - a - 3) * c.s),
                                   cvCeil((2 * a + 6) * c.s), cvCeil((2 * a + 6) * c.s)) &
                          cv::Rect(0, 0, c.image.cols, c.image.rows);
  const double darkening = std::max(0.0, 1.0 - grey / 235.0);
  for (int j = around.y; j < around.br().y; ++j)
    for (int i = around.x; i < around.br().x; ++i) {
      // Distance past the chord along the ellipse's long axis, in units; a
      // pixel's edge is shaded by the part of it that lies past the chord.
      const double du = (i + 0.5) / c.s - c.origin - u, dv = (j + 0.5) / c.s - c.origin - v;
      const double along = side * (du * cs + dv * sn) - chord;
      const double past = std::clamp(along * c.s + 0.5, 0.0, 1.0);
      const double d = darkening * past * layer.at<uchar>(j, i) / 255.0;
      c.image.at<uchar>(j, i) = cv::saturate_cast<uchar>(c.image.at<uchar>(j, i) * (1.0 - d));
    }
}

// `faintGrey` >= 0 draws a light pencil mark of that grey instead (the
// random draws still happen).
void pencilMark(Canvas& c, std::mt19937& rng, const CardContent& k, double u, double v, int faintGrey = -1,
                double faintChord = -1) {
  const double du = uniform(rng, -2, 2), dv = uniform(rng, -2, 2);
  const int grey = uniformInt(rng, k.markGreyMin, k.markGreyMax);
  const double angle = uniform(rng, -10, 10);
  if (faintGrey >= 0 && k.faintShape == CardContent::FaintShape::PartFilled)
    partFilledMark(c, k, u + du, v + dv, angle, faintGrey, faintChord);
  else if (faintGrey >= 0)
    faintPencilMark(c, k, u + du, v + dv, angle, faintGrey);
  else c.ellipse(u + du, v + dv, 11.0 * k.markScale, 8.0 * k.markScale, angle, grey, -1);
}

}  // namespace

std::vector<FaintMark> faintMarksOf(const CardContent& k) {
  std::vector<FaintMark> marks;  // every marked answer cell first, in drawing order
  const int questions = std::min(CardGeometry(k.rows).questions(), int(k.answers.size()));
  for (int q = 0; q < questions; ++q)
    for (int o = 0; o < 4; ++o)
      if (k.answers[size_t(q)].find(char('A' + o)) != std::string::npos)
        marks.push_back(FaintMark{marks.size(), q, o, -1});
  if (k.faintMarks <= 0) return {};
  // Only answers of one letter: a faint second mark beside a clear one
  // cannot be told from a rubbed-out one.
  marks.erase(std::remove_if(marks.begin(), marks.end(),
                             [&](const FaintMark& m) { return k.answers[size_t(m.question)].size() != 1; }),
              marks.end());
  std::mt19937 rng(k.seed * 747796405u + 2891336453u);
  std::shuffle(marks.begin(), marks.end(), rng);
  marks.resize(std::min(marks.size(), size_t(k.faintMarks)));
  for (size_t i = 0; i < marks.size(); ++i) {
    marks[i].grey = uniformInt(rng, k.faintGreyMin, k.faintGreyMax);
    if (i < k.faintGreys.size()) marks[i].grey = k.faintGreys[i];
  }
  return marks;
}

cv::Mat renderCard(const CardContent& k, double s) {
  const CardGeometry g(k.rows);
  std::mt19937 rng(k.seed);
  Canvas c;
  c.s = s;
  c.origin = g.paperMargin + g.boxMargin;
  c.image = cv::Mat(cvRound(g.paperHeight() * s), cvRound(g.paperWidth() * s), CV_8UC1,
                    cv::Scalar(235));
  const double m = g.boxMargin, t = g.boxLine, W = g.innerWidth, H = g.innerHeight;
  const int ink = 20;
  // Box: a frame of thickness t at the outside of the margin band.
  c.rect(-m, -m, W + m, H + m, ink);
  c.rect(-m + t, -m + t, W + m - t, H + m - t, 235);
  // Timing marks reach into the box line.
  const double inner = m - t + 0.5 * t;
  for (int r = 0; r < g.rows; ++r) c.rect(984, g.rowY(r) - 8, W + inner, g.rowY(r) + 8, ink);
  for (int j = 0; j < 16; ++j) c.rect(g.columnX(j) - 8, H - 30, g.columnX(j) + 8, H + inner, ink);

  if (k.printed) {
    const int print = 170;
    c.text("ANSWER CARD", 40, 70, 30, 60, 2.5);
    c.text("Name  ______________________", 40, 150, 18, 80, 1.2);
    c.text("Class ______________________", 40, 210, 18, 80, 1.2);
    c.text("Fill one bubble per column of the student number.", 40, 290, 11, 110, 0.8);
    c.text("Student ID", g.columnX(12) - 20, 18, 11, 110, 0.8);
    for (int col = 12; col < 15; ++col)
      for (int r = 0; r < 10; ++r) {
        c.ellipse(g.columnX(col), g.rowY(r), 11, 8, 0, print, 1.0);
        c.text(std::to_string(r), g.columnX(col) - 3.5, g.rowY(r) + 4.5, 9, print, 0.6);
      }
    for (int q = 0; q < g.questions(); ++q) {
      const double y = g.rowY(g.questionRow(q));
      const int a = g.questionColumn(q);
      // The number ends a little before its own A, clear of the previous question's D.
      const std::string number = std::to_string(q + 1);
      c.text(number, g.columnX(a) - kNumberEnd - c.textWidth(number, 7, 0.6), y + 3.5, 7, 120, 0.6);
      for (int o = 0; o < 4; ++o) {
        c.ellipse(g.columnX(a + o), y, 11, 8, 0, print, 1.0);
        c.text(std::string(1, char('A' + o)), g.columnX(a + o) - 3.5, y + 4.5, 9, print, 0.6);
      }
    }
  }

  // Pencil: student number, answers, residue, dirt.
  for (int col = 0; col < 3 && col < int(k.studentId.size()); ++col) {
    const char d = k.studentId[size_t(col)];
    if (d >= '0' && d <= '9') pencilMark(c, rng, k, g.columnX(12 + col), g.rowY(d - '0'));
  }
  if (k.extraIdColumn >= 0 && k.extraIdColumn < 3)
    pencilMark(c, rng, k, g.columnX(12 + k.extraIdColumn), g.rowY(k.extraIdDigit));
  // The faint marks: their own generator, so the other draws stay as they were.
  std::vector<int> faintGrey;  // per marked answer cell in drawing order, -1: as drawn
  std::vector<double> faintChord;
  const std::vector<FaintMark> faint = faintMarksOf(k);
  for (size_t m = 0; m < faint.size(); ++m) {
    const FaintMark& f = faint[m];
    if (f.index >= faintGrey.size()) {
      faintGrey.resize(f.index + 1, -1);
      faintChord.resize(f.index + 1, -1);
    }
    faintGrey[f.index] = f.grey;
    if (m < k.faintChords.size()) faintChord[f.index] = k.faintChords[m];
  }
  size_t markIndex = 0;
  std::vector<std::pair<int, int>> blank;  // (question, option) left unmarked
  for (int q = 0; q < g.questions(); ++q) {
    const std::string a = q < int(k.answers.size()) ? k.answers[size_t(q)] : std::string();
    for (int o = 0; o < 4; ++o) {
      const double x = g.columnX(g.questionColumn(q) + o), y = g.rowY(g.questionRow(q));
      if (a.find(char('A' + o)) != std::string::npos) {
        const size_t i = markIndex++;
        pencilMark(c, rng, k, x, y, i < faintGrey.size() ? faintGrey[i] : -1,
                   i < faintChord.size() ? faintChord[i] : -1);
      } else
        blank.emplace_back(q, o);
    }
  }
  std::shuffle(blank.begin(), blank.end(), rng);
  for (int i = 0; i < k.erasedMarks && i < int(blank.size()); ++i) {
    const auto [q, o] = blank[size_t(i)];
    const int grey = uniformInt(rng, k.erasedGreyMin, k.erasedGreyMax);
    c.ellipse(g.columnX(g.questionColumn(q) + o), g.rowY(g.questionRow(q)), 10, 7,
              uniform(rng, -10, 10), grey, -1);
  }
  for (int i = 0; i < k.dirtSpecks; ++i)
    c.ellipse(uniform(rng, 0, 960), uniform(rng, 0, H - 80), uniform(rng, 0.8, 2.0),
              uniform(rng, 0.8, 2.0), 0, uniformInt(rng, 40, 120), -1);
  return c.image;
}

cv::Mat cameraFrame(const CardContent& content, const CameraShot& shot) {
  const CardGeometry g(content.rows);
  const double theta = (90.0 * shot.quarterTurns + shot.tilt) * CV_PI / 180.0;
  const double cs = std::cos(theta), sn = std::sin(theta);
  const double bw = std::fabs(g.paperWidth() * cs) + std::fabs(g.paperHeight() * sn);
  const double bh = std::fabs(g.paperWidth() * sn) + std::fabs(g.paperHeight() * cs);
  const double s = shot.fill * std::min(shot.frameWidth / bw, shot.frameHeight / bh);
  const cv::Mat card = renderCard(content, s);

  const double cx = shot.frameWidth / 2.0 + shot.offsetX * (shot.frameWidth - bw * s) / 2.0;
  const double cy = shot.frameHeight / 2.0 + shot.offsetY * (shot.frameHeight - bh * s) / 2.0;
  const double hw = card.cols / 2.0, hh = card.rows / 2.0;
  const cv::Point2f from[4] = {{0, 0}, {float(card.cols), 0}, {float(card.cols), float(card.rows)},
                               {0, float(card.rows)}};
  cv::Point2f to[4];
  double top = 1e9, bottom = -1e9;
  for (int i = 0; i < 4; ++i) {
    const double x = from[i].x - hw, y = from[i].y - hh;
    to[i] = cv::Point2f(float(cx + cs * x - sn * y), float(cy + sn * x + cs * y));
    top = std::min(top, double(to[i].y));
    bottom = std::max(bottom, double(to[i].y));
  }
  for (auto& p : to) {  // narrower towards the top of the frame
    const double f = 1.0 - shot.keystone * (bottom - p.y) / std::max(1.0, bottom - top);
    p.x = float(cx + (p.x - cx) * f);
  }
  cv::Mat frame(shot.frameHeight, shot.frameWidth, CV_8UC1, cv::Scalar(shot.platformGrey));
  cv::warpPerspective(card, frame, cv::getPerspectiveTransform(from, to), frame.size(),
                      cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);

  if (shot.lightingGradient > 0) {
    std::vector<int> gain(size_t(shot.frameWidth));  // 1/32768 steps
    for (int x = 0; x < shot.frameWidth; ++x) {
      const double t = double(x) / (shot.frameWidth - 1);
      gain[size_t(x)] = int(32768.0 * (1.0 - shot.lightingGradient * (shot.gradientLeftToRight ? t : 1 - t)));
    }
    for (int y = 0; y < frame.rows; ++y) {
      uchar* p = frame.ptr<uchar>(y);
      for (int x = 0; x < frame.cols; ++x) p[x] = uchar((p[x] * gain[size_t(x)]) >> 15);
    }
  }
  if (shot.blurSigma > 0) cv::GaussianBlur(frame, frame, cv::Size(0, 0), shot.blurSigma);
  return frame;
}

void addCameraNoise(cv::Mat& grey, double sigma, uint32_t seed) {
  CV_Assert(grey.type() == CV_8UC1);
  if (sigma <= 0) return;
  // OpenCV's normal variates, drawn a row at a time in the order a fill of
  // the whole frame draws them, added with saturation.
  cv::RNG rng(seed);
  cv::Mat noise(1, grey.cols, CV_16S);
  const int16_t* n = noise.ptr<int16_t>(0);
  for (int y = 0; y < grey.rows; ++y) {
    rng.fill(noise, cv::RNG::NORMAL, 0.0, sigma);
    uchar* p = grey.ptr<uchar>(y);
    for (int x = 0; x < grey.cols; ++x) p[x] = cv::saturate_cast<uchar>(p[x] + n[x]);
  }
}

cv::Mat photographCardGrey(const CardContent& content, const CameraShot& shot) {
  cv::Mat frame = cameraFrame(content, shot);
  addCameraNoise(frame, shot.noiseSigma, shot.seed);
  if (shot.jpegQuality > 0) {
    std::vector<uchar> jpeg;
    cv::imencode(".jpg", frame, jpeg, {cv::IMWRITE_JPEG_QUALITY, shot.jpegQuality});
    frame = cv::imdecode(jpeg, cv::IMREAD_GRAYSCALE);
  }
  return frame;
}

cv::Mat photographCard(const CardContent& content, const CameraShot& shot) {
  cv::Mat bgr;
  cv::cvtColor(photographCardGrey(content, shot), bgr, cv::COLOR_GRAY2BGR);
  return bgr;
}

cv::Mat photographRuledPage(const CameraShot& shot) {
  cv::Mat frame(shot.frameHeight, shot.frameWidth, CV_8UC1, cv::Scalar(shot.platformGrey));
  const int h = cvRound(shot.frameHeight * shot.fill), w = cvRound(h * 0.75);
  const cv::Rect page((shot.frameWidth - w) / 2, (shot.frameHeight - h) / 2, w, h);
  frame(page).setTo(235);
  const int step = std::max(4, h / 34), line = std::max(1, h / 600);
  for (int y = page.y + 3 * step; y < page.y + h - step / 2; y += step)
    cv::line(frame, {page.x + w / 40, y}, {page.x + w - w / 40, y}, cv::Scalar(160), line, cv::LINE_AA);
  cv::line(frame, {page.x + w / 8, page.y}, {page.x + w / 8, page.y + h - 1}, cv::Scalar(140), line, cv::LINE_AA);
  addCameraNoise(frame, shot.noiseSigma, shot.seed);
  if (shot.jpegQuality > 0) {
    std::vector<uchar> jpeg;
    cv::imencode(".jpg", frame, jpeg, {cv::IMWRITE_JPEG_QUALITY, shot.jpegQuality});
    frame = cv::imdecode(jpeg, cv::IMREAD_GRAYSCALE);
  }
  return frame;
}

QImage toQImage(const cv::Mat& picture) {
  CV_Assert(picture.type() == CV_8UC3 || picture.type() == CV_8UC1);
  QImage out(picture.cols, picture.rows, QImage::Format_RGB32);
  cv::Mat view(out.height(), out.width(), CV_8UC4, out.bits(), size_t(out.bytesPerLine()));
  cv::cvtColor(picture, view, picture.channels() == 1 ? cv::COLOR_GRAY2BGRA : cv::COLOR_BGR2BGRA);
  return out;
}

GeneratedCard randomCard(uint32_t seed, int rows, int quarterTurns, bool hard) {
  std::mt19937 rng(seed * 2654435761u + 17u);
  GeneratedCard card;
  CardContent& k = card.content;
  CameraShot& s = card.shot;
  k.rows = rows;
  k.seed = seed;
  s.seed = seed ^ 0x5bd1e995u;
  k.studentId.clear();
  for (int i = 0; i < 3; ++i) k.studentId += char('0' + uniformInt(rng, 0, 9));
  const int questions = CardGeometry(rows).questions();
  for (int q = 0; q < questions; ++q) {
    const int kind = uniformInt(rng, 0, 9);
    std::string a;
    if (kind == 0) {
      // left empty
    } else if (kind == 1) {
      const int x = uniformInt(rng, 0, 3), y = (x + uniformInt(rng, 1, 3)) % 4;
      a += char('A' + std::min(x, y));
      a += char('A' + std::max(x, y));
    } else {
      a = std::string(1, char('A' + uniformInt(rng, 0, 3)));
    }
    k.answers.push_back(a);
  }
  s.quarterTurns = quarterTurns;
  s.offsetX = uniform(rng, -1, 1);
  s.offsetY = uniform(rng, -1, 1);
  s.platformGrey = std::array<int, 3>{25, 60, 150}[size_t(uniformInt(rng, 0, 2))];
  if (!hard) {
    s.tilt = uniform(rng, -3, 3);
    s.fill = uniform(rng, 0.8, 0.95);
    s.jpegQuality = uniformInt(rng, 85, 95);
    s.noiseSigma = uniform(rng, 0, 3);
    return card;
  }
  s.tilt = uniform(rng, -15, 15);
  s.fill = uniform(rng, 0.75, 0.95);
  s.keystone = uniform(rng, 0, 0.005);
  s.lightingGradient = uniform(rng, 0, 0.45);
  s.gradientLeftToRight = uniformInt(rng, 0, 1) == 1;
  s.blurSigma = uniform(rng, 0, 2.5);
  s.noiseSigma = uniform(rng, 0, 12);
  s.jpegQuality = uniformInt(rng, 40, 95);
  k.markGreyMin = 40;
  k.markGreyMax = uniformInt(rng, 120, 160);
  k.markScale = uniform(rng, 0.85, 1.1);
  k.erasedMarks = uniformInt(rng, 0, 6);
  k.dirtSpecks = uniformInt(rng, 0, 30);
  if (uniformInt(rng, 0, 19) == 0) {  // a second mark in one student-number column
    k.extraIdColumn = uniformInt(rng, 0, 2);
    const int d = k.studentId[size_t(k.extraIdColumn)] - '0';
    k.extraIdDigit = (d + uniformInt(rng, 1, 9)) % 10;
    card.expectRead = false;
  }
  return card;
}

QJsonObject truthOf(const GeneratedCard& card) {
  const CardContent& k = card.content;
  const CameraShot& s = card.shot;
  QJsonArray answers;
  for (const std::string& a : k.answers) answers.append(QString::fromStdString(a));
  return QJsonObject{
      {"rows", k.rows},
      {"studentId", QString::fromStdString(k.studentId)},
      {"answers", answers},
      {"expected", card.expectRead ? "ok" : "fail"},
      {"extraIdColumn", k.extraIdColumn},
      {"extraIdDigit", k.extraIdDigit},
      {"markGrey", QJsonArray{k.markGreyMin, k.markGreyMax}},
      {"markScale", k.markScale},
      {"faintMarks", k.faintMarks},
      {"faintGrey", QJsonArray{k.faintGreyMin, k.faintGreyMax}},
      {"erasedMarks", k.erasedMarks},
      {"dirtSpecks", k.dirtSpecks},
      {"frame", QJsonArray{s.frameWidth, s.frameHeight}},
      {"quarterTurns", s.quarterTurns},
      {"tilt", s.tilt},
      {"fill", s.fill},
      {"keystone", s.keystone},
      {"platformGrey", s.platformGrey},
      {"lightingGradient", s.lightingGradient},
      {"blurSigma", s.blurSigma},
      {"noiseSigma", s.noiseSigma},
      {"jpegQuality", s.jpegQuality},
      {"seed", qint64(k.seed)},
  };
}

namespace {

bool save(XlsDocument& doc, const QString& path, QString* error) {
  if (doc.saveToFile(path.toStdU16String())) return true;
  if (error) *error = QString::fromStdString(doc.lastError());
  return false;
}

}  // namespace

bool writeSampleStudents(const QString& path, int count, QString* error) {
  XlsDocument doc;
  if (!doc.createBlank(1)) {
    if (error) *error = QString::fromStdString(doc.lastError());
    return false;
  }
  XlsSheet* sheet = doc.sheetAt(0);
  sheet->cellAt(0, 0)->setWideText(u"Student ID");
  sheet->cellAt(0, 1)->setWideText(u"Name");
  for (int i = 1; i <= count; ++i) {
    sheet->cellAt(i, 0)->setWideText(QString::asprintf("%03d", i).toStdU16String());
    sheet->cellAt(i, 1)->setWideText(QStringLiteral("Student %1").arg(i).toStdU16String());
  }
  return save(doc, path, error);
}

bool writeSampleAnswers(const QString& path, const std::vector<std::string>& answers, QString* error) {
  XlsDocument doc;
  if (!doc.createBlank(1)) {
    if (error) *error = QString::fromStdString(doc.lastError());
    return false;
  }
  XlsSheet* sheet = doc.sheetAt(0);
  sheet->cellAt(0, 0)->setWideText(u"Question");
  sheet->cellAt(0, 1)->setWideText(u"Answer");
  sheet->cellAt(0, 2)->setWideText(u"Value");
  for (size_t i = 0; i < answers.size(); ++i) {
    const int row = int(i) + 1;
    sheet->cellAt(row, 0)->setInt(row);
    sheet->cellAt(row, 1)->setWideText(QString::fromStdString(answers[i]).toStdU16String());
    sheet->cellAt(row, 2)->setInt(1);
  }
  return save(doc, path, error);
}

}  // namespace cardgen

namespace cardgen {

bool writeBlankCardPdf(const QString& path, int rows, QString* error) {
  auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  CardContent blank;
  blank.rows = rows;
  blank.studentId = "   ";
  cv::Mat grey = renderCard(blank, 3.0);
  // White paper: the rendering's paper grey (235) becomes 255.
  grey.convertTo(grey, CV_8U, 255.0 / 235.0);
  const QImage card(grey.data, grey.cols, grey.rows, int(grey.step), QImage::Format_Grayscale8);

  // Written beside the target and renamed over it when complete.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return fail(QStringLiteral("cannot write ") + path);
  {
    QPdfWriter pdf(&file);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    pdf.setResolution(300);
    pdf.setTitle(QStringLiteral("Answer card, %1 questions").arg(CardGeometry(rows).questions()));
    pdf.setCreator(QStringLiteral("card-generator"));
    QPainter painter;
    if (!painter.begin(&pdf)) return fail(QStringLiteral("cannot draw into ") + path);
    const QRect area = painter.viewport();
    const QSize size = card.size().scaled(area.size(), Qt::KeepAspectRatio);
    const QRect target(area.left() + (area.width() - size.width()) / 2, area.top(), size.width(), size.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, card);
    if (!painter.end()) return fail(QStringLiteral("cannot finish ") + path);
  }
  if (!file.commit()) return fail(QStringLiteral("cannot write ") + path);
  return true;
}

}  // namespace cardgen
