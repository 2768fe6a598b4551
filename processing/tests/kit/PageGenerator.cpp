/*
 * Paints a synthetic page together with the masks that say which pixels are ink, speck or paper.
 * The layout is computed for an upright page and turned by the painter's transform, then read back
 * into bit masks. The illumination plane and the specks follow, and the last loop combines all of
 * them into the picture. One random engine, seeded from the spec, feeds every stage in turn, so
 * adding, dropping or moving a draw changes what comes after it for the same seed.
 */
#include "PageGenerator.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <random>

namespace testkit {

using imageproc::BinaryImage;
using imageproc::GreyPlane;

namespace {

// Draws one pseudo-glyph with its body in [top, top + h); returns its width.
int drawGlyph(QPainter& p, std::mt19937& rng, int x, int top, int h) {
  const int stroke = std::max(1, h / 5);
  // The max() calls keep each lower bound at or below its upper one for small h. For h = 10 the
  // stroke is 2 and the width 5 to 10.
  std::uniform_int_distribution<int> kindDist(0, 6), wDist(std::max(2, h / 2), std::max(3, h));
  const int kind = kindDist(rng);
  // Drawn for every kind, even those that ignore it and return a narrower width, so that the
  // caller packs thin glyphs closely.
  const int w = wDist(rng);
  switch (kind) {
    case 0:  // stem with ascender
      p.drawRect(QRect(x, top - h / 2, stroke, h + h / 2));
      return stroke;
    case 1:  // i: stem and a detached dot
      p.drawRect(QRect(x, top + h / 4, stroke, h - h / 4));
      // Stays clear of the stem: for h = 10 the dot fills rows top - 3 and top - 2, and the stem
      // starts at top + 2.
      p.drawRect(QRect(x, top - stroke - 1, stroke, stroke));
      return stroke;
    case 2:  // bowl
      p.drawRect(QRect(x, top + h / 4, w, stroke));
      p.drawRect(QRect(x, top + h - stroke, w, stroke));
      p.drawRect(QRect(x, top + h / 4, stroke, h - h / 4));
      p.drawRect(QRect(x + w - stroke, top + h / 4, stroke, h - h / 4));
      return w;
    case 3:  // n-like arch
      p.drawRect(QRect(x, top + h / 4, w, stroke));
      p.drawRect(QRect(x, top + h / 4, stroke, h - h / 4));
      p.drawRect(QRect(x + w - stroke, top + h / 4, stroke, h - h / 4));
      return w;
    case 4:  // descender
      // Runs below the baseline: for h = 10 it covers top + 2 to top + 14, five rows past the
      // body.
      p.drawRect(QRect(x, top + h / 4, stroke, h + h / 3));
      p.drawRect(QRect(x, top + h / 4, w, stroke));
      return w;
    case 5:  // z-like: two bars and a step
      p.drawRect(QRect(x, top + h / 4, w, stroke));
      p.drawRect(QRect(x, top + h - stroke, w, stroke));
      p.drawRect(QRect(x + w / 2, top + h / 4, stroke, h - h / 4));
      return w;
    default:  // comma-like dot on the baseline
      p.drawRect(QRect(x, top + h - stroke - 1, stroke + 1, stroke + 1));
      return stroke + 1;
  }
}

// Turns light paint into black mask bits, so callers paint white on black. The leftmost pixel is
// the top bit of a word: x = 33 sets 0x40000000 in word 1. The image must have 32-bit pixels.
BinaryImage maskFrom(const QImage& img) {
  BinaryImage out(img.size(), imageproc::WHITE);
  for (int y = 0; y < img.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    uint32_t* words = out.data() + static_cast<size_t>(y) * out.wordsPerLine();
    for (int x = 0; x < img.width(); ++x) {
      if (qRed(line[x]) > 127) words[x >> 5] |= 0x80000000u >> (x & 31);
    }
  }
  return out;
}

}  // namespace

GeneratedPage generatePage(const PageSpec& spec) {
  GeneratedPage out;
  out.angle = spec.angle;
  const int W = spec.size.width(), H = spec.size.height();
  // An empty size gives a page with nothing but its angle set; the distributions further down need
  // W and H of at least 1.
  if (W < 1 || H < 1) return out;
  std::mt19937 rng(spec.seed);

  // Unturned page rectangle; the turn is about the picture centre.
  const double mx = spec.onTable ? W * spec.tableMargin : 0.0;
  const double my = spec.onTable ? H * spec.tableMargin : 0.0;
  const QRectF pageRect(mx, my, W - 2 * mx, H - 2 * my);
  QTransform turn;
  // Qt applies the last call to a point first: move the centre to the origin, rotate, move back.
  turn.translate(W / 2.0, H / 2.0);
  turn.rotate(spec.angle);
  turn.translate(-W / 2.0, -H / 2.0);
  // Without a table the page fills the picture and only the print is turned.
  out.page = spec.onTable ? turn.map(QPolygonF(pageRect)) : QPolygonF(pageRect);

  QImage ink(W, H, QImage::Format_RGB32);
  ink.fill(Qt::black);
  QImage pageImg(W, H, QImage::Format_RGB32);
  pageImg.fill(Qt::black);
  {
    // The inner block ends the painter before the picture is read back by maskFrom.
    QPainter pp(&pageImg);
    pp.setRenderHint(QPainter::Antialiasing, false);
    pp.setPen(Qt::NoPen);
    pp.setBrush(Qt::white);
    pp.drawPolygon(out.page);
  }
  {
    QPainter p(&ink);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.setTransform(turn);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const int h = std::max(3, spec.glyphHeight);
    const int left = static_cast<int>(pageRect.left() + pageRect.width() * 0.1);
    const int right = static_cast<int>(pageRect.right() - pageRect.width() * 0.1);
    const int firstTop = static_cast<int>(pageRect.top() + pageRect.height() * 0.08);
    // The two glyph heights left free hold the body of the last line and its descenders.
    const int lastTop = static_cast<int>(pageRect.bottom() - pageRect.height() * 0.08) - 2 * h;
    int lineNo = 0;
    // A step of at least h + 2 keeps the loop moving even if the line spacing is zero or negative.
    for (int top = firstTop; top <= lastTop; top += std::max(h + 2, spec.lineSpacing), ++lineNo) {
      if (spec.heading && lineNo == 0) {
        // Bold letters run together under a solid band: a dark bar with
        // letter holes in its lower part.
        const int bh = h * 3, x0 = left, x1 = left + (right - left) * 2 / 3;
        // For h = 10 the bar covers top - 10 to top + 19 and the holes top + 8 to top + 15, so
        // solid ink is left above and below them.
        const int holeTop = top - h + bh * 6 / 10, holeHeight = std::max(2, h * 8 / 10);
        p.drawRect(QRect(x0, top - h, x1 - x0, bh));
        p.setBrush(Qt::black);
        for (int x = x0 + 3; x + 4 < x1; x += 9) p.drawRect(QRect(x, holeTop, 3, holeHeight));
        p.setBrush(Qt::white);
        // The loop still adds its normal step after continue, so with h = 10 and spacing 22 the
        // next line starts 32 px down, 12 below the bar.
        top += h;  // room below the bar
        continue;
      }
      // Short last lines of paragraphs.
      const int end = lineNo % 6 == 5 ? left + (right - left) / 2 : right;
      int x = left;
      // A glyph is at most h wide, so one that starts here cannot pass the end of the line.
      while (x < end - h) {
        if (u(rng) < 0.16) {  // word gap
          x += h;
          continue;
        }
        // u is never below 0, so density 0 draws no glyph at all; x still moves on in each branch,
        // which ends the loop.
        if (u(rng) < spec.density) {
          x += drawGlyph(p, rng, x, top, h) + std::max(2, h / 4);
        } else {
          x += h / 2 + 2;
        }
      }
    }
  }
  out.glyphs = maskFrom(ink);
  out.pageMask = maskFrom(pageImg);
  out.textBounds = out.glyphs.boundingBoxOf(imageproc::BLACK);

  // Illumination: brightest near the upper middle, falling off outwards.
  out.paper = GreyPlane(QSize(W, H));
  const double cx = W * 0.55, cy = H * 0.4;
  // Squared distance from the brightest point to the top left corner, where the full drop applies.
  // The bottom corners lie further away: with the default spec d2 is about 1.6 at the bottom left,
  // which takes 235 down to about 122.
  const double r2 = cx * cx + cy * cy;
  for (int y = 0; y < H; ++y) {
    uchar* line = out.paper.scanLine(y);
    for (int x = 0; x < W; ++x) {
      const double d2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r2;
      line[x] = static_cast<uchar>(std::lround(spec.paperLevel * (1.0 - spec.vignetting * d2)));
    }
  }

  // Specks on the paper, away from the glyphs.
  out.specks = BinaryImage(W, H, imageproc::WHITE);
  std::uniform_int_distribution<int> ux(0, W - 1), uy(0, H - 1), us(1, 2);
  // The cap on tries ends the loop on crowded or small pages, so fewer specks than asked for may
  // be placed.
  for (int i = 0, tries = 0; i < spec.specks && tries < spec.specks * 50; ++tries) {
    const int x = ux(rng), y = uy(rng), s = us(rng);
    // The speck with 8 px of free room on each side; this whole window must lie in the picture, on
    // the page and off the glyphs.
    const QRect r(x - 8, y - 8, s + 16, s + 16);
    if (!QRect(0, 0, W, H).contains(r)) continue;
    if (out.glyphs.blackPixelCount(r) > 0 || out.pageMask.whitePixelCount(r) > 0) continue;
    out.specks.fill(QRect(x, y, s, s), imageproc::BLACK);
    ++i;
  }

  // Compose: table, paper times illumination, ink times illumination, noise.
  out.image = QImage(W, H, QImage::Format_RGB32);
  // The amplitude must not be negative, or the bounds would be reversed.
  std::uniform_int_distribution<int> noise(-spec.noise, spec.noise);
  const BinaryImage& g = out.glyphs;
  const BinaryImage& sp = out.specks;
  const BinaryImage& pm = out.pageMask;
  // The three masks have the same width, so one line length serves them all.
  const int wpl = g.wordsPerLine();
  for (int y = 0; y < H; ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.image.scanLine(y));
    const uchar* paper = out.paper.scanLine(y);
    const uint32_t* gw = g.data() + static_cast<size_t>(y) * wpl;
    const uint32_t* sw = sp.data() + static_cast<size_t>(y) * wpl;
    const uint32_t* pw = pm.data() + static_cast<size_t>(y) * wpl;
    for (int x = 0; x < W; ++x) {
      const uint32_t bit = 0x80000000u >> (x & 31);
      int v;
      // Tested first, so the table keeps its flat level whatever the other masks hold there.
      if (!(pw[x >> 5] & bit)) {
        v = spec.tableLevel;
      } else if ((gw[x >> 5] & bit) || (sw[x >> 5] & bit)) {
        // Ink darkens with the paper around it: level 40 on paper 235 gives 36.
        v = spec.inkLevel * paper[x] / 255;
      } else {
        v = paper[x];
      }
      v = std::clamp(v + noise(rng), 0, 255);
      line[x] = qRgb(v, v, v);
    }
  }
  return out;
}

}  // namespace testkit
