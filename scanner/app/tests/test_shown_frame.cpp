// The live frame as the view paints it: the shrunk copy against a plain
// area average, where it lands in device pixels, and the painted view against
// a filtered QPainter draw of the whole frame, and the background around it.
#include "scanner/ShownFrame.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

using namespace scanner;

namespace {

// A desk with a turned page, print and soft shading: edges and flat areas.
QImage deskPicture(QSize size, QImage::Format format)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(20 + 60 * x / size.width(), 120 + 80 * y / size.height(), 40));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(size.width() / 2.0, size.height() / 2.0);
    p.rotate(5.0);
    p.fillRect(QRectF(-size.width() * 0.3, -size.height() * 0.4, size.width() * 0.6, size.height() * 0.8),
               QColor(245, 240, 230));
    p.fillRect(QRectF(-size.width() * 0.25, -size.height() * 0.35, size.width() * 0.3, size.height() * 0.06),
               QColor(30, 60, 160));
    p.end();
    return picture.convertToFormat(format);
}

// The plain reference: every output pixel is the exact average of the part
// of the frame it covers (fractional pixels weighted by the part covered).
QImage areaAverage(const QImage &frame, QSize size)
{
    const QImage in = frame.convertToFormat(QImage::Format_RGB32);
    QImage out(size, QImage::Format_RGB32);
    const double fx = double(in.width()) / size.width();
    const double fy = double(in.height()) / size.height();
    for (int Y = 0; Y < size.height(); ++Y) {
        const double y0 = Y * fy, y1 = (Y + 1) * fy;
        for (int X = 0; X < size.width(); ++X) {
            const double x0 = X * fx, x1 = (X + 1) * fx;
            double sum[3] = {0, 0, 0};
            double weight = 0;
            for (int y = int(y0); y < int(std::ceil(y1)) && y < in.height(); ++y) {
                const double wy = std::min(y1, y + 1.0) - std::max(y0, double(y));
                const QRgb *row = reinterpret_cast<const QRgb *>(in.constScanLine(y));
                for (int x = int(x0); x < int(std::ceil(x1)) && x < in.width(); ++x) {
                    const double w = wy * (std::min(x1, x + 1.0) - std::max(x0, double(x)));
                    const QRgb c = row[x];
                    sum[0] += w * qRed(c);
                    sum[1] += w * qGreen(c);
                    sum[2] += w * qBlue(c);
                    weight += w;
                }
            }
            out.setPixel(X, Y, qRgb(int(std::lround(sum[0] / weight)), int(std::lround(sum[1] / weight)),
                                    int(std::lround(sum[2] / weight))));
        }
    }
    return out;
}

struct Difference {
    double mean = 0;  // per channel
    int most = 0;
    double over32 = 0;  // share of pixels with a channel off by more than 32
};

Difference differenceOf(const QImage &a, const QImage &b, QRect area = QRect())
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    if (area.isNull())
        area = x.rect();
    Difference d;
    double total = 0;
    int far = 0;
    for (int j = area.top(); j <= area.bottom(); ++j)
        for (int i = area.left(); i <= area.right(); ++i) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            int most = 0;
            for (int v : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                total += std::abs(v);
                most = std::max(most, std::abs(v));
            }
            d.most = std::max(d.most, most);
            far += most > 32 ? 1 : 0;
        }
    const double pixels = double(area.width()) * area.height();
    d.mean = total / (3.0 * pixels);
    d.over32 = far / pixels;
    return d;
}

}  // namespace

TEST(ShrinkFrame, MatchesTheAreaAverageInEveryFormatAndSize)
{
    struct Row {
        QSize frame, size;
        QImage::Format format, expected;
    } rows[] = {
        {{1296, 972}, {500, 375}, QImage::Format_RGB888, QImage::Format_RGB32},
        {{1296, 972}, {648, 486}, QImage::Format_RGB888, QImage::Format_RGB32},  // exactly half
        {{1280, 960}, {1279, 959}, QImage::Format_RGB888, QImage::Format_RGB32},   // hardly smaller
        {{1280, 960}, {1280, 700}, QImage::Format_RGB888, QImage::Format_RGB32},   // one axis only
        {{1920, 1080}, {640, 360}, QImage::Format_RGB32, QImage::Format_RGB32},
        {{1920, 1080}, {700, 394}, QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32_Premultiplied},
        {{333, 251}, {100, 77}, QImage::Format_Grayscale8, QImage::Format_RGB32},
        {{960, 1280}, {375, 500}, QImage::Format_RGB16, QImage::Format_RGB32},
    };
    for (const Row &r : rows) {
        const QImage frame = deskPicture(r.frame, r.format);
        const QImage shrunk = shrinkFrame(frame, r.size);
        ASSERT_EQ(shrunk.size(), r.size) << r.frame.width() << " to " << r.size.width();
        EXPECT_EQ(shrunk.format(), r.expected) << r.frame.width() << " to " << r.size.width();
        // Block average and linear steps against the exact average: close in
        // flat areas, a few levels on the page's edges.
        const Difference d = differenceOf(shrunk, areaAverage(frame, r.size));
        EXPECT_LT(d.mean, 1.5) << r.frame.width() << " to " << r.size.width();
        EXPECT_LT(d.most, 96) << r.frame.width() << " to " << r.size.width();
    }
}

TEST(ShrinkFrame, KeepsColoursAndPlaces)
{
    // Four coloured quarters: a channel mix-up or a mirror shows at once.
    QImage frame(2000, 1500, QImage::Format_RGB888);
    QPainter p(&frame);
    p.fillRect(0, 0, 1000, 750, QColor(255, 0, 0));
    p.fillRect(1000, 0, 1000, 750, QColor(0, 255, 0));
    p.fillRect(0, 750, 1000, 750, QColor(0, 0, 255));
    p.fillRect(1000, 750, 1000, 750, QColor(250, 250, 250));
    p.end();
    // A third (whole blocks, then linear) and two fifths (pairs of pixels).
    for (const QSize size : {QSize(600, 450), QSize(800, 600)}) {
        const QImage shrunk = shrinkFrame(frame, size);
        ASSERT_EQ(shrunk.size(), size);
        const int w = size.width(), h = size.height();
        EXPECT_EQ(shrunk.pixel(w / 4, h / 4), qRgb(255, 0, 0)) << w;
        EXPECT_EQ(shrunk.pixel(3 * w / 4, h / 4), qRgb(0, 255, 0)) << w;
        EXPECT_EQ(shrunk.pixel(w / 4, 3 * h / 4), qRgb(0, 0, 255)) << w;
        EXPECT_EQ(shrunk.pixel(3 * w / 4, 3 * h / 4), qRgb(250, 250, 250)) << w;
        // The border between the quarters stays where it was, at half the width.
        EXPECT_EQ(shrunk.pixel(w / 2 - 2, h / 4), qRgb(255, 0, 0)) << w;
        EXPECT_EQ(shrunk.pixel(w / 2 + 1, h / 4), qRgb(0, 255, 0)) << w;
        EXPECT_EQ(shrunk.pixel(w / 4, h / 2 - 2), qRgb(255, 0, 0)) << w;
        EXPECT_EQ(shrunk.pixel(w / 4, h / 2 + 1), qRgb(0, 0, 255)) << w;
    }
}

TEST(ShrinkFrame, RefusesWhatIsNoShrink)
{
    const QImage frame = deskPicture(QSize(640, 480), QImage::Format_RGB888);
    EXPECT_TRUE(shrinkFrame(QImage(), QSize(10, 10)).isNull());
    EXPECT_TRUE(shrinkFrame(frame, QSize()).isNull());
    EXPECT_TRUE(shrinkFrame(frame, QSize(0, 100)).isNull());
    EXPECT_TRUE(shrinkFrame(frame, QSize(641, 100)).isNull());
    EXPECT_TRUE(shrinkFrame(frame, QSize(100, 481)).isNull());
    EXPECT_EQ(shrinkFrame(frame, QSize(640, 480)).size(), QSize(640, 480));
}

TEST(ShrunkFrameRect, OnlyAShrinkWithoutTurnOrMirrorCounts)
{
    const QSize frame(2592, 1944);
    struct Row {
        QTransform transform;
        QRect expected;
    } rows[] = {
        {QTransform::fromTranslate(10.4, 20.6).scale(0.5, 0.5), QRect(10, 21, 1296, 972)},
        {QTransform::fromScale(0.38, 0.38), QRect(0, 0, 985, 739)},
        {QTransform::fromTranslate(-100.2, 0).scale(0.25, 0.25), QRect(-100, 0, 648, 486)},
        {QTransform::fromScale(1.0, 0.5), QRect(0, 0, 2592, 972)},
        {QTransform(), QRect()},                           // no shrink
        {QTransform::fromTranslate(5, 5), QRect()},        // a move only
        {QTransform::fromScale(2.0, 2.0), QRect()},        // zoomed in
        {QTransform::fromScale(0.5, 2.0), QRect()},        // grows one way
        {QTransform::fromScale(-0.5, 0.5), QRect()},       // mirrored
        {QTransform().rotate(90).scale(0.5, 0.5), QRect()},  // turned
        {QTransform().shear(0.1, 0).scale(0.5, 0.5), QRect()},
        {QTransform::fromScale(0.00001, 0.00001), QRect()},  // nothing left
    };
    for (const Row &r : rows)
        EXPECT_EQ(shrunkFrameRect(r.transform, frame), r.expected) << r.transform.m11() << " " << r.transform.m12();
    EXPECT_EQ(shrunkFrameRect(QTransform::fromScale(0.5, 0.5), QSize()), QRect());
}

TEST(ShownFrame, ShrinksOncePerFrameAndSizeAndLooksLikeTheFilteredDraw)
{
    QImage frame = deskPicture(QSize(2592, 1944), QImage::Format_RGB888);
    const QTransform fit = QTransform::fromTranslate(12.3, 7.8).scale(0.38, 0.38);
    auto paint = [&](ShownFrame *shown, const QTransform &transform) {
        QImage target(1024, 768, QImage::Format_RGB32);
        target.fill(Qt::black);
        QPainter p(&target);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setTransform(transform);
        if (shown)
            shown->paint(&p, frame);
        else
            p.drawImage(QPointF(0, 0), frame);
        return target;
    };
    ShownFrame shown;
    const QImage ours = paint(&shown, fit);
    EXPECT_EQ(shown.scalings(), 1);
    const QImage plain = paint(nullptr, fit);
    // Inside the frame's place (its outermost row and column are only partly
    // covered by the filtered draw).
    const QRect inside = fit.mapRect(QRectF(0, 0, 2592, 1944)).toAlignedRect().adjusted(2, 2, -2, -2);
    // The filtered draw samples four pixels where the shrink averages them
    // all: they part only on sharp edges.
    const Difference d = differenceOf(ours, plain, inside);
    EXPECT_LT(d.mean, 2.0);
    EXPECT_LT(d.over32, 0.01);
    // Outside it the painter left the target alone.
    EXPECT_EQ(ours.pixel(5, 3), qRgb(0, 0, 0));
    EXPECT_EQ(ours.pixel(1020, 764), qRgb(0, 0, 0));

    // The same frame again: no new shrink, the same picture.
    EXPECT_EQ(paint(&shown, fit), ours);
    EXPECT_EQ(shown.scalings(), 1);
    // A new frame, then another view size: one shrink each.
    frame.bits();
    paint(&shown, fit);
    EXPECT_EQ(shown.scalings(), 2);
    paint(&shown, QTransform::fromScale(0.3, 0.3));
    EXPECT_EQ(shown.scalings(), 3);
    shown.clear();
    paint(&shown, QTransform::fromScale(0.3, 0.3));
    EXPECT_EQ(shown.scalings(), 4);
}

TEST(ShownFrame, OtherViewsPaintTheFrameAsItIs)
{
    const QImage frame = deskPicture(QSize(640, 480), QImage::Format_RGB888);
    struct Row {
        QTransform transform;
        bool smooth;
    } rows[] = {
        {QTransform::fromScale(2.0, 2.0), true},
        {QTransform::fromTranslate(-30, -20), true},
        {QTransform().rotate(90).scale(0.5, 0.5) * QTransform::fromTranslate(300, 0), true},
        {QTransform::fromScale(0.5, 0.5), false},
    };
    for (const Row &r : rows) {
        auto paint = [&](ShownFrame *shown) {
            QImage target(400, 400, QImage::Format_RGB32);
            target.fill(Qt::black);
            QPainter p(&target);
            p.setRenderHint(QPainter::SmoothPixmapTransform, r.smooth);
            p.setTransform(r.transform);
            if (shown)
                shown->paint(&p, frame);
            else
                p.drawImage(QPointF(0, 0), frame);
            return target;
        };
        ShownFrame shown;
        EXPECT_EQ(paint(&shown), paint(nullptr)) << r.transform.m11() << " " << r.smooth;
        EXPECT_EQ(shown.scalings(), 0);
    }
}

TEST(ShownFrame, AWidgetPainterWithADeviceScaleLandsOnTheSamePixels)
{
    // A painter on a picture of device pixel ratio 2: the world transform
    // is in logical pixels, the shrunk copy in device pixels.
    const QImage frame = deskPicture(QSize(1600, 1200), QImage::Format_RGB888);
    QImage target(800, 600, QImage::Format_RGB32);
    target.setDevicePixelRatio(2.0);
    target.fill(Qt::black);
    ShownFrame shown;
    {
        QPainter p(&target);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setTransform(QTransform::fromScale(0.2, 0.2));  // 0.4 in device pixels
        shown.paint(&p, frame);
    }
    EXPECT_EQ(shown.scalings(), 1);
    target.setDevicePixelRatio(1.0);
    const QImage reference = areaAverage(frame, QSize(640, 480));
    EXPECT_LT(differenceOf(target, reference.copy(0, 0, 640, 480), QRect(0, 0, 640, 480)).mean, 2.0);
    EXPECT_EQ(target.pixel(645, 300), qRgb(0, 0, 0));
    EXPECT_EQ(target.pixel(300, 485), qRgb(0, 0, 0));
}

TEST(AreaAround, BandsCoverTheAreaOutsideTheHoleOnly)
{
    const QRectF area(0, 0, 100, 80);
    struct Row {
        QRectF hole;
        int bands;
    } rows[] = {
        {QRectF(10, 20, 50, 30), 4},
        {QRectF(-10, -10, 50, 200), 1},   // covers the left part
        {QRectF(0, 0, 100, 40), 1},       // the upper half
        {QRectF(-1, -1, 102, 82), 0},     // all of it
        {QRectF(200, 200, 10, 10), 1},    // apart: the whole area
        {QRectF(), 1},
    };
    for (const Row &r : rows) {
        const QVector<QRectF> bands = areaAround(area, r.hole);
        EXPECT_EQ(bands.size(), r.bands) << r.hole.x() << " " << r.hole.width();
        double covered = 0;
        for (const QRectF &b : bands) {
            EXPECT_TRUE(area.contains(b)) << r.hole.x();
            EXPECT_TRUE(b.intersected(r.hole).isEmpty()) << r.hole.x();
            covered += b.width() * b.height();
        }
        const QRectF inside = area.intersected(r.hole);
        EXPECT_DOUBLE_EQ(covered, 8000.0 - inside.width() * inside.height()) << r.hole.x();
    }
    EXPECT_TRUE(areaAround(QRectF(), QRectF(0, 0, 5, 5)).isEmpty());
}

TEST(FillAroundFrame, NoSeamBetweenTheBackgroundAndTheShownFrame)
{
    // A white frame on a red background, black where neither painted.
    const QImage frame = [] {
        QImage f(900, 700, QImage::Format_RGB888);
        f.fill(Qt::white);
        return f;
    }();
    const QTransform views[] = {
        QTransform::fromTranslate(10.3, 7.7).scale(0.37, 0.37),
        QTransform::fromTranslate(0.5, 0.5).scale(0.5, 0.5),
        QTransform::fromTranslate(33.9, 12.1).scale(0.613, 0.613),
        QTransform::fromTranslate(300.4, 200.2).scale(2.0, 2.0),  // zoomed in: painted as it is
    };
    for (const QTransform &view : views) {
        QImage target(500, 400, QImage::Format_RGB32);
        target.fill(Qt::black);
        ShownFrame shown;
        {
            QPainter p(&target);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setTransform(view);
            const QRectF everything = view.inverted().mapRect(QRectF(target.rect()));
            fillAroundFrame(&p, everything, QBrush(Qt::red), frame.size(), true);
            shown.paint(&p, frame);
        }
        int black = 0, red = 0, white = 0;
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x) {
                const QRgb c = target.pixel(x, y);
                black += c == qRgb(0, 0, 0) ? 1 : 0;
                red += c == qRgb(255, 0, 0) ? 1 : 0;
                white += c == qRgb(255, 255, 255) ? 1 : 0;
            }
        EXPECT_EQ(black, 0) << view.m11();
        EXPECT_GT(red, 0) << view.m11();
        EXPECT_GT(white, 0) << view.m11();
    }
}

TEST(FillAroundFrame, LeavesOutTheOpaqueFrameOnly)
{
    auto fill = [](bool opaque) {
        QImage target(100, 100, QImage::Format_RGB32);
        target.fill(Qt::black);
        QPainter p(&target);
        p.setTransform(QTransform::fromScale(0.5, 0.5));
        fillAroundFrame(&p, QRectF(0, 0, 200, 200), QBrush(Qt::red), QSize(100, 120), opaque);
        return target;
    };
    const QImage opaque = fill(true);
    EXPECT_EQ(opaque.pixel(25, 30), qRgb(0, 0, 0));   // under the frame: left for it
    EXPECT_EQ(opaque.pixel(75, 30), qRgb(255, 0, 0));
    EXPECT_EQ(opaque.pixel(25, 80), qRgb(255, 0, 0));
    // The bands reach a pixel under the frame's edges.
    EXPECT_EQ(opaque.pixel(49, 30), qRgb(255, 0, 0));
    EXPECT_EQ(opaque.pixel(25, 59), qRgb(255, 0, 0));
    const QImage see = fill(false);
    EXPECT_EQ(see.pixel(25, 30), qRgb(255, 0, 0));
}
