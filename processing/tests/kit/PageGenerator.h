// Deterministic photographed-page generator with ground truth, for the page
// stages' tests and benchmarks. No fonts: glyphs are strokes, bowls, dots
// and bars drawn with QPainter (antialiasing off), so the glyph mask is exact.
#ifndef IMAGEPROC_TESTKIT_PAGEGENERATOR_H_
#define IMAGEPROC_TESTKIT_PAGEGENERATOR_H_

#include <QImage>
#include <QPolygonF>
#include <QRect>
#include <QSize>
#include <cstdint>

#include "imageproc/BinaryImage.h"
#include "imageproc/GreyPlane.h"

namespace testkit {

struct PageSpec {
  QSize size{600, 800};      // picture size
  double angle = 0.0;        // page turn in degrees, clockwise on screen
  double density = 0.8;      // chance that a glyph slot holds a glyph; 0 = blank
  int glyphHeight = 10;      // height of a glyph body in pixels
  int lineSpacing = 22;      // baseline to baseline
  bool onTable = false;      // page lies on a dark table
  double tableMargin = 0.1;  // table strip on each side, fraction of the side
  int tableLevel = 35;       // grey of the table
  double vignetting = 0.3;   // paper level drop towards the corners (0..1)
  int paperLevel = 235;      // paper grey at the brightest point
  int inkLevel = 40;         // glyph grey before illumination
  int noise = 6;             // uniform noise amplitude (+-)
  int specks = 12;           // isolated 1-2 px specks on the paper
  bool heading = false;      // line 1: a 3-line-high dark bar, letter holes in its lower part
  uint32_t seed = 1;
};

struct GeneratedPage {
  QImage image;                // RGB32 picture (grey colours)
  imageproc::BinaryImage glyphs;  // black = ink of the glyphs
  imageproc::BinaryImage specks;  // black = the isolated specks
  imageproc::BinaryImage pageMask;  // black = inside the page polygon
  imageproc::GreyPlane paper;  // noiseless paper level: the illumination field
  QPolygonF page;              // page outline in picture coordinates
  QRect textBounds;            // bounding box of the glyph mask (null if none)
  double angle = 0.0;          // page angle in degrees, clockwise on screen
};

// The skew finder reports angle for a page generated with angle (lines that
// rise to the right have a negative angle).
GeneratedPage generatePage(const PageSpec& spec);

}  // namespace testkit

#endif
