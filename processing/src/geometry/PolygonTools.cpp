/*
 * Rounds points to a grid of 1/4096 pixel, builds closed convex hulls and compares outlines. The
 * comparison splits both polygons into sides, puts the ends of a side and then the sides
 * themselves into a fixed order, and checks the two lists pair by pair within the grid tolerance.
 */
#include "PolygonTools.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace imageproc {

namespace {

const double kClosedTolerance = 1e-12;

double cross(const QPointF& u, const QPointF& v) { return u.x() * v.y() - u.y() * v.x(); }

// Sign of the larger component of d (x when |dx| > |dy|).
int dominantSign(const QPointF& d) {
  const double v = std::fabs(d.x()) > std::fabs(d.y()) ? d.x() : d.y();
  return v < 0 ? -1 : v > 0 ? 1 : 0;
}

bool differs(const QPointF& a, const QPointF& b, double tol) {
  return std::fabs(a.x() - b.x()) > tol || std::fabs(a.y() - b.y()) > tol;
}

using Side = std::pair<QPointF, QPointF>;

// The end that is smaller along the dominant axis goes first, so a side and its reverse give the
// same pair: (5,0)-(0,1) and (0,1)-(5,0) both become (0,1), (5,0).
Side orderedSide(const QPointF& a, const QPointF& b) {
  return dominantSign(a - b) < 0 ? Side(a, b) : Side(b, a);
}

// Works on a copy because it may append the closing vertex. The polygon must not be empty, since
// back() and front() are read at once.
std::vector<Side> sidesOf(QPolygonF poly) {
  if (differs(poly.back(), poly.front(), kClosedTolerance)) poly.push_back(poly.front());
  std::vector<Side> sides;
  for (int i = 0; i + 1 < poly.size(); ++i) {
    if (differs(poly[i], poly[i + 1], PolygonTools::kGrid)) sides.push_back(orderedSide(poly[i], poly[i + 1]));
  }
  if (differs(poly.back(), poly.front(), PolygonTools::kGrid)) {
    sides.push_back(orderedSide(poly.back(), poly.front()));
  }
  return sides;
}

bool sideBefore(const Side& a, const Side& b) {
  const int first = dominantSign(a.first - b.first);
  if (first != 0) return first < 0;
  return dominantSign(a.second - b.second) < 0;
}

// Insertion sort: the ordering need not be transitive, which std::sort
// would not tolerate.
void sortSides(std::vector<Side>& sides) {
  for (size_t i = 1; i < sides.size(); ++i) {
    for (size_t j = i; j > 0 && sideBefore(sides[j], sides[j - 1]); --j) std::swap(sides[j], sides[j - 1]);
  }
}

}  // namespace

QPointF PolygonTools::roundToGrid(const QPointF& p) {
  return QPointF(std::floor(p.x() * 4096.0 + 0.5) / 4096.0, std::floor(p.y() * 4096.0 + 0.5) / 4096.0);
}

QPolygonF PolygonTools::roundToGrid(const QPolygonF& poly) {
  QPolygonF out;
  out.reserve(poly.size());
  for (const QPointF& p : poly) out.push_back(roundToGrid(p));
  return out;
}

QPolygonF PolygonTools::convexHull(QVector<QPointF> points) {
  std::sort(points.begin(), points.end(), [](const QPointF& a, const QPointF& b) {
    return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
  });
  QPolygonF hull;
  const int n = points.size();
  for (int i = 0; i < n; ++i) {
    // A turn that is not strictly to the left removes the middle point. For (0,0), (1,0), (2,0)
    // the cross product is 0, so (1,0) goes.
    while (hull.size() >= 2 &&
           cross(hull[hull.size() - 1] - hull[hull.size() - 2], points[i] - hull[hull.size() - 2]) <= 0) {
      hull.pop_back();
    }
    hull.push_back(points[i]);
  }
  const int lower = hull.size();
  // The upper chain runs back from the last point of the lower one. The size limit protects the
  // lower chain from being popped, and ending at points[0] closes the hull.
  for (int i = n - 2; i >= 0; --i) {
    while (hull.size() >= lower + 1 &&
           cross(hull[hull.size() - 1] - hull[hull.size() - 2], points[i] - hull[hull.size() - 2]) <= 0) {
      hull.pop_back();
    }
    hull.push_back(points[i]);
  }
  return hull;
}

bool PolygonTools::nearlyEqual(const QPolygonF& a, const QPolygonF& b) {
  if (a.size() < 2) return b.size() < 2;
  if (b.size() < 2) return false;
  std::vector<Side> sa = sidesOf(a), sb = sidesOf(b);
  if (sa.size() != sb.size()) return false;
  sortSides(sa);
  sortSides(sb);
  for (size_t i = 0; i < sa.size(); ++i) {
    if (differs(sa[i].first, sb[i].first, kGrid) || differs(sa[i].second, sb[i].second, kGrid)) return false;
  }
  return true;
}

}  // namespace imageproc
