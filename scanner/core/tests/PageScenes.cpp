/*
 * Draws a synthetic camera picture of a page on a desk and measures how far found corners lie from
 * the drawn ones. drawScene() paints in layers, the desk first, then the page, its print, the hand
 * and the shading, and one transform places the page, its print and the hand. The corners handed
 * back come from that same transform, so they can serve as the truth for worstCornerError().
 */
#include "PageScenes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>

namespace scenes {

namespace {

// Has to cover the whole frame, because the caller's fresh QImage holds undefined pixels. The
// generator starts from the scene's seed, so the same scene gives the same texture.
void paintDesk(QPainter &p, const PageScene &s)
{
    const QRect all(QPoint(0, 0), s.frame);
    QRandomGenerator random(quint32(s.seed));
    switch (s.desk) {
    case Desk::Dark:
        p.fillRect(all, QColor(38, 40, 44));
        for (int i = 0; i < 60; ++i) {  // a little texture
            const int v = 30 + int(random.bounded(25));
            p.fillRect(QRect(int(random.bounded(s.frame.width())), int(random.bounded(s.frame.height())), 40, 3),
                       QColor(v, v, v + 4));
        }
        break;
    case Desk::Wood: {
        p.fillRect(all, QColor(132, 86, 48));
        // The grain is a stripe 3 pixels high every 6 rows, off the ground colour by -15 to 14 in
        // red and by less in green and blue.
        for (int y = 0; y < s.frame.height(); y += 6) {
            const int d = int(random.bounded(30)) - 15;
            p.fillRect(QRect(0, y, s.frame.width(), 3), QColor(132 + d, 86 + d / 2, 48 + d / 3));
        }
        break;
    }
    case Desk::White:
        p.fillRect(all, QColor(236, 236, 232));
        break;
    case Desk::Pattern:
        for (int y = 0; y < s.frame.height(); y += 40)
            for (int x = 0; x < s.frame.width(); x += 40)
                p.fillRect(QRect(x, y, 40, 40), ((x + y) / 40) % 2 ? QColor(230, 230, 230) : QColor(40, 60, 140));
        break;
    }
}

}  // namespace

Drawn drawScene(const PageScene &s)
{
    Drawn out;
    out.image = QImage(s.frame, QImage::Format_RGB32);
    QPainter p(&out.image);
    p.setRenderHint(QPainter::Antialiasing);
    paintDesk(p, s);

    QTransform t;
    // The rotation added after this acts on page coordinates first, so the page turns about its
    // own centre and is then moved to its place.
    t.translate(s.frame.width() / 2.0 + s.centreShift.x(), s.frame.height() / 2.0 + s.centreShift.y());
    t.rotate(s.angle);
    const double hw = s.page.width() / 2.0;
    const double hh = s.page.height() / 2.0;
    const QPointF local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    QPolygonF polygon;
    for (int i = 0; i < 4; ++i) {
        out.corners[size_t(i)] = t.map(local[i]);
        polygon << out.corners[size_t(i)];
    }
    if (s.curl) {
        QPainterPath path;
        path.moveTo(polygon[0]);
        path.lineTo(polygon[1]);
        const QPointF mid = (polygon[1] + polygon[2]) / 2.0;
        // The bow peaks 8 % of the page's width beyond the right edge, 48 pixels for a width of
        // 600. A quadratic curve gets only halfway from its chord to the control point, so the
        // control point lies twice as far out. The reported corners stay those of the straight
        // page.
        const QPointF out2 = t.map(QPointF(hw + s.page.width() * 0.08, 0));
        path.quadTo(out2 + (out2 - mid), polygon[2]);
        path.lineTo(polygon[3]);
        path.closeSubpath();
        p.fillPath(path, QColor(244, 244, 240));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(244, 244, 240));
        p.drawPolygon(polygon);
    }
    // A few lines of print on the page.
    p.setPen(QPen(QColor(40, 40, 40), std::max(1.0, s.page.height() / 300.0)));
    for (int i = 1; i < 10; ++i) {
        const double y = -hh + s.page.height() * i / 11.0;
        p.drawLine(t.map(QPointF(-hw * 0.8, y)), t.map(QPointF(hw * 0.6, y)));
    }
    if (s.hand) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(214, 160, 130));
        const QPointF at = t.map(QPointF(hw, hh * 0.3));
        p.drawEllipse(at, s.page.width() * 0.18, s.page.width() * 0.12);
        // The arm is a full frame width long, so it runs on to the picture's right border, where
        // the painter clips it.
        p.drawRect(QRectF(at.x(), at.y() - s.page.width() * 0.08, s.frame.width(), s.page.width() * 0.16));
    }
    if (s.unevenLight) {
        QLinearGradient shade(0, 0, s.frame.width(), s.frame.height());
        shade.setColorAt(0.0, QColor(0, 0, 0, 0));
        shade.setColorAt(1.0, QColor(0, 0, 0, 70));  // about 27 % darker in the far corner
        p.fillRect(QRect(QPoint(0, 0), s.frame), shade);
    }
    return out;
}

double worstCornerError(const QPoint found[4], const std::array<QPointF, 4> &truth)
{
    double worst = 0.0;
    for (int i = 0; i < 4; ++i) {
        double best = std::numeric_limits<double>::max();
        // The found corners may come in any order, as each is matched to its nearest true corner.
        for (const QPointF &t : truth)
            best = std::min(best, std::hypot(found[i].x() - t.x(), found[i].y() - t.y()));
        worst = std::max(worst, best);
    }
    return worst;
}

double pageDiagonal(const PageScene &scene)
{
    return std::hypot(scene.page.width(), scene.page.height());
}

}  // namespace scenes
