/*
 * Fills the inside or the outside of a polygon in a binary or 8-bit grey image. The public
 * functions go through paintBinary or paintGrey, which check the image and hand ScanConverter a
 * callback that paints one run of pixels. The converter's constructor clips the polygon to the
 * image and cuts its edges into slices between neighbouring vertex heights. Its run method then
 * takes each row, finds the slices crossing the row's centre, sorts them by x and turns the gaps
 * between them into runs.
 */
#include "imageproc/PolygonRasterizer.h"

#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "PolygonTools.h"

namespace imageproc {

namespace {

struct PolygonEdge {
  QPointF top;
  QPointF bottom;
  double dx;
  double invHeight;
  int direction;  // +1 downwards, -1 upwards, 0 for a frame side
};

struct EdgeSlice {
  double topY;
  double bottomY;
  double x;
  const PolygonEdge* edge;
};

// Scan conversion of one polygon over an image rectangle.
class ScanConverter {
 public:
  ScanConverter(const QRect& imageRect, const QPolygonF& poly, Qt::FillRule rule, bool outside)
      : m_imageRect(imageRect), m_rule(rule), m_outside(outside) {
    QPainterPath a;
    a.addRect(QRectF(0, 0, imageRect.width(), imageRect.height()));
    a.setFillRule(rule);
    QPainterPath b;
    b.addPolygon(PolygonTools::roundToGrid(poly));
    b.closeSubpath();
    b.setFillRule(rule);
    m_clipped = a.intersected(b).toFillPolygon(QTransform());
    // m_box only limits the rows to visit. For outside painting it bounds the uncovered part,
    // although the polygon edges still come from the intersection; if the polygon covers the whole
    // image it is empty and nothing is painted.
    m_box = outside ? a.subtracted(b).boundingRect() : m_clipped.boundingRect();
    if (!m_box.isEmpty()) buildSlices();
  }

  // span(row, from, to) paints columns from .. to - 1 of the row.
  template <typename Span>
  void run(Span span) {
    if (m_box.isEmpty() || m_slices.empty()) return;
    const int w = m_imageRect.width(), h = m_imageRect.height();
    const int r0 = std::max(0, qRound(m_box.top()));
    const int r1 = std::min(h, qRound(m_box.top() + m_box.height()));
    std::vector<EdgeSlice*> active;
    for (int r = r0; r < r1; ++r) {
      const double y = r + 0.5;
      // Slices of the last group whose top is at or above y.
      auto it = std::upper_bound(m_slices.begin(), m_slices.end(), y,
                                 [](double v, const EdgeSlice& s) { return v < s.topY; });
      active.clear();
      if (it != m_slices.begin()) {
        // Slices join neighbouring stops, so those crossing y all share the greatest topY not
        // above y, and searching one group is enough.
        const double top = std::prev(it)->topY;
        for (auto s = std::prev(it);; --s) {
          if (s->topY != top) break;
          if (y < s->bottomY) active.push_back(&*s);
          if (s == m_slices.begin()) break;
        }
      }
      for (EdgeSlice* s : active) {
        const PolygonEdge& e = *s->edge;
        // The edge's own top is used, not the slice's, because dx and invHeight belong to the
        // whole edge. From (0, 0) to (10, 4), row 1 has y = 1.5 and x = 1.5 * 0.25 * 10 = 3.75.
        s->x = e.top.x() + (y - e.top.y()) * e.invHeight * e.dx;
      }
      std::sort(active.begin(), active.end(),
                [](const EdgeSlice* a, const EdgeSlice* b) { return a->x < b->x; });
      auto paint = [&](double xa, double xb) {
        // Both ends round the same way, so two runs meeting at one x neither overlap nor leave a
        // gap. A left end of 3.75 becomes 4, as the centre of pixel 3 lies at 3.5, before the
        // edge.
        const int from = std::max(0, qRound(xa)), to = std::min(w, qRound(xb));
        if (from < to) span(r, from, to);
      };
      if (m_rule == Qt::OddEvenFill) {
        // The frame sides make pairing work for the outside too: frame sides at 0 and 100 with
        // crossings at 30 and 60 give the runs 0-30 and 60-100.
        for (size_t k = 0; k + 1 < active.size(); k += 2) paint(active[k]->x, active[k + 1]->x);
      } else {
        int sum = 0;
        for (size_t k = 0; k + 1 < active.size(); ++k) {
          // sum is the winding number just right of crossing k. Frame sides count 0, so it stays 0
          // between the frame and the polygon, which is where outside painting applies.
          sum += active[k]->edge->direction;
          if ((sum != 0) != m_outside) paint(active[k]->x, active[k + 1]->x);
        }
      }
    }
  }

 private:
  void buildSlices() {
    const int n = m_clipped.size();
    for (int i = 0; i + 1 < n; ++i) {
      const QPointF p = m_clipped[i], q = m_clipped[i + 1];
      // A horizontal edge adds no crossing, and its zero height would make addEdge divide by zero.
      if (p.y() == q.y()) continue;
      const bool down = q.y() > p.y();
      addEdge(down ? p : q, down ? q : p, down ? 1 : -1);
    }
    std::vector<double> stops;
    for (const QPointF& p : m_clipped) stops.push_back(p.y());
    if (m_outside) {
      const double h = m_imageRect.height(), w = m_imageRect.width();
      addEdge(QPointF(0, 0), QPointF(0, h), 0);
      addEdge(QPointF(w, 0), QPointF(w, h), 0);
      stops.push_back(0);
      stops.push_back(h);
    }
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    for (const PolygonEdge& e : m_edges) {
      auto it = std::lower_bound(stops.begin(), stops.end(), e.top.y());
      for (; it != stops.end() && std::next(it) != stops.end() && *it < e.bottom.y(); ++it) {
        // The slice points into m_edges, so all addEdge calls must come before this loop; later
        // growth could move the edges and leave the pointers dangling. With stops 0, 4 and 10, an
        // edge from 0 to 10 gives slices 0-4 and 4-10.
        m_slices.push_back(EdgeSlice{*it, *std::next(it), 0.0, &e});
      }
    }
    std::stable_sort(m_slices.begin(), m_slices.end(),
                     [](const EdgeSlice& a, const EdgeSlice& b) { return a.topY < b.topY; });
  }

  void addEdge(const QPointF& top, const QPointF& bottom, int direction) {
    m_edges.push_back(PolygonEdge{top, bottom, bottom.x() - top.x(), 1.0 / (bottom.y() - top.y()), direction});
  }

  std::vector<PolygonEdge> m_edges;
  std::vector<EdgeSlice> m_slices;
  QPolygonF m_clipped;
  QRect m_imageRect;
  QRectF m_box;
  Qt::FillRule m_rule;
  bool m_outside;
};

void paintBinary(BinaryImage& image, BitColour colour, const QPolygonF& poly, Qt::FillRule rule,
                 bool outside) {
  if (image.isNull()) throw std::invalid_argument("PolygonRasterizer: target image is null");
  ScanConverter conv(image.rect(), poly, rule, outside);
  uint32_t* words = nullptr;
  const int wpl = image.wordsPerLine();
  const bool black = colour == BLACK;
  conv.run([&](int row, int a, int b) {
    if (!words) words = image.data();
    uint32_t* line = words + static_cast<size_t>(row) * wpl;
    const int ka = a >> 5, kb = (b - 1) >> 5;
    uint32_t first = ~uint32_t(0) >> (a & 31);
    // b is exclusive; when it is a multiple of 32 the shift is 0 and the mask full. A run with a =
    // 30 and b = 34 gives first = 0x3 and last = 0xC0000000.
    const uint32_t last = ~uint32_t(0) << ((32 - (b & 31)) & 31);
    auto put = [&](uint32_t& word, uint32_t mask) { word = black ? word | mask : word & ~mask; };
    if (ka == kb) {
      put(line[ka], first & last);
      return;
    }
    put(line[ka], first);
    for (int k = ka + 1; k < kb; ++k) line[k] = black ? ~uint32_t(0) : 0;
    put(line[kb], last);
  });
}

void paintGrey(QImage& image, uint8_t value, const QPolygonF& poly, Qt::FillRule rule, bool outside) {
  if (image.isNull()) throw std::invalid_argument("PolygonRasterizer: target image is null");
  // The painter writes value straight into the pixel bytes, which is a grey level only if colour
  // table entry i is grey i; isGrayscale checks that for indexed images.
  if (image.format() != QImage::Format_Indexed8 || !image.isGrayscale()) {
    throw std::invalid_argument("PolygonRasterizer: target image is not grayscale");
  }
  ScanConverter conv(image.rect(), poly, rule, outside);
  conv.run([&](int row, int a, int b) {
    std::memset(image.scanLine(row) + a, value, static_cast<size_t>(b - a));
  });
}

}  // namespace

void PolygonRasterizer::fill(BinaryImage& image, BitColour colour, const QPolygonF& poly,
                             Qt::FillRule fillRule) {
  paintBinary(image, colour, poly, fillRule, false);
}

// If the polygon misses the image altogether, the frame sides are the only edges and the whole
// image is painted.
void PolygonRasterizer::fillOutside(BinaryImage& image, BitColour colour, const QPolygonF& poly,
                                    Qt::FillRule fillRule) {
  paintBinary(image, colour, poly, fillRule, true);
}

void PolygonRasterizer::grayFill(QImage& image, uint8_t value, const QPolygonF& poly,
                                 Qt::FillRule fillRule) {
  paintGrey(image, value, poly, fillRule, false);
}

void PolygonRasterizer::grayFillOutside(QImage& image, uint8_t value, const QPolygonF& poly,
                                        Qt::FillRule fillRule) {
  paintGrey(image, value, poly, fillRule, true);
}

}  // namespace imageproc
