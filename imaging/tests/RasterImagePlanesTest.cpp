/*
 * Exercises the two per-pixel planes that accompany a picture, alpha and selection, and the
 * transparency kept in palette entries. Values go in through setters, grey pictures or shapes, and
 * come back through point reads, split pictures, copies or a QRegion. Polygon selection is
 * compared with Qt's own fill rules. Two row orders meet here: stored rows count from the bottom,
 * picture rows from the top, so y becomes height - 1 - y between them.
 */
#include <imaging/RasterImage.h>

#include <gtest/gtest.h>

#include <QPolygonF>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <vector>

using dib::RGBQUAD;

TEST(RasterImageAlphaPlane, ClearCopyBuildFlipMirror)
{
    RasterImage img{5, 3, 24};
    EXPECT_FALSE(img.flipAlpha());
    EXPECT_EQ(img.alphaAddress(0, 0), nullptr);
    ASSERT_TRUE(img.clearAlpha());
    ASSERT_TRUE(img.hasAlpha());
    EXPECT_EQ(img.alphaAt(4, 2), 0);

    // The value 10 * x + 100 * y is different for each pixel and peaks at 40 + 200 = 240, so it
    // fits a byte and exposes any swapped row or column.
    RasterImage grey{5, 3, 8};
    grey.setGreyPalette();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            grey.setIndexAt(x, y, uint8_t(10 * x + 100 * y));
    ASSERT_TRUE(img.alphaFromGrey(grey));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(img.alphaAt(x, y), 10 * x + 100 * y);
    *img.alphaAddress(4, 2) = 7;
    // alphaAddress points into the live plane, so the write through it replaces the 240 that
    // alphaAt would have returned here.
    EXPECT_EQ(img.alphaAt(4, 2), 7);
    EXPECT_EQ(img.alphaAddress(5, 0), nullptr);
    EXPECT_EQ(img.alphaAddress(0, -1), nullptr);

    // Flipping and mirroring work in place. Each copy therefore needs its own alpha plane, while
    // img stays unchanged as the reference.
    RasterImage flipped(img, true, false, true), mirrored(img, true, false, true);
    ASSERT_TRUE(flipped.flipAlpha());
    ASSERT_TRUE(mirrored.mirrorAlpha());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(flipped.alphaAt(x, y), img.alphaAt(x, 2 - y));
            EXPECT_EQ(mirrored.alphaAt(x, y), img.alphaAt(4 - x, y));
        }

    RasterImage other{5, 3, 24};
    ASSERT_TRUE(other.copyAlphaFrom(img));
    EXPECT_EQ(other.alphaAt(3, 1), img.alphaAt(3, 1));
    // One extra row is enough for a refusal, and a refused call must not leave a fresh alpha plane
    // behind.
    RasterImage wrongSize{5, 4, 24};
    EXPECT_FALSE(wrongSize.copyAlphaFrom(img));
    EXPECT_FALSE(wrongSize.alphaFromGrey(grey));
    EXPECT_FALSE(wrongSize.hasAlpha());
    RasterImage noAlpha{5, 3, 24};
    EXPECT_FALSE(other.copyAlphaFrom(noAlpha));
    RasterImage none;
    EXPECT_FALSE(none.clearAlpha());
    EXPECT_FALSE(none.alphaFromGrey(grey));
}

TEST(RasterImageAlphaPlane, PaletteFourthByte)
{
    // Row 1 holds indices 0 to 3 and row 0 stays at index 0, so only pixel (2, 1) uses the entry
    // that gets a fourth byte of 200.
    RasterImage img{4, 2, 4};
    for (int x = 0; x < 4; ++x)
        img.setIndexAt(x, 1, uint8_t(x));
    EXPECT_FALSE(img.hasPaletteAlpha());
    img.setPaletteEntry(2, 1, 2, 3, 200);
    EXPECT_TRUE(img.hasPaletteAlpha());
    RasterImage split;
    ASSERT_TRUE(img.splitPaletteAlpha(split));
    ASSERT_EQ(split.bitsPerPixel(), 8);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(split.indexAt(x, 1), x == 2 ? 200 : 0);
        EXPECT_EQ(split.indexAt(x, 0), 0);
    }
    ASSERT_TRUE(img.clearPaletteAlpha());
    EXPECT_FALSE(img.hasPaletteAlpha());
    // Clearing resets the fourth byte alone. The entry was set as red 1, green 2, blue 3 and reads
    // back blue first.
    EXPECT_EQ(img.paletteEntry(2), (RGBQUAD{3, 2, 1, 0}));
    RasterImage rgb{2, 2, 24};
    EXPECT_FALSE(rgb.clearPaletteAlpha());
    EXPECT_FALSE(rgb.splitPaletteAlpha(split));
}

namespace {

// Smallest distance of a point to any edge of a closed polygon.
double edgeDistance(const std::vector<QPointF>& poly, QPointF p)
{
    // An empty polygon has no edges, so this start value is what the caller gets back.
    double best = 1e9;
    for (size_t i = 0; i < poly.size(); ++i) {
        // The modulo joins the last vertex to the first, which closes the outline.
        const QPointF a = poly[i], b = poly[(i + 1) % poly.size()];
        const QPointF ab = b - a, ap = p - a;
        const double len2 = ab.x() * ab.x() + ab.y() * ab.y();
        // t is the foot of the perpendicular as a fraction of the edge, clamped so that it stays
        // between the end points. For the edge (0,0)-(10,0) and the point (13,4), t is 1.3,
        // clamped to 1, and the distance is 5. A repeated vertex gives len2 of 0 and is measured
        // as a point.
        const double t = len2 > 0 ? std::clamp((ap.x() * ab.x() + ap.y() * ab.y()) / len2, 0.0, 1.0) : 0.0;
        const QPointF q = a + t * ab;
        best = std::min(best, std::hypot(p.x() - q.x(), p.y() - q.y()));
    }
    return best;
}

} // namespace

TEST(RasterImageSelection, PolygonFillRulesMatchQt)
{
    // A pentagram (self-intersecting): its centre is outside by even-odd, inside by winding.
    std::vector<int32_t> xs, ys;
    for (int k = 0; k < 5; ++k) {
        // Steps of 144 degrees visit every second point of a regular pentagon, which makes the
        // edges cross. The first vertex is (20, 2).
        const double a = -M_PI / 2 + k * 4 * M_PI / 5;
        xs.push_back(int32_t(std::lround(20 + 17 * std::cos(a))));
        ys.push_back(int32_t(std::lround(19 + 17 * std::sin(a))));
    }
    xs.push_back(-9);  // one more vertex outside the image
    ys.push_back(30);
    std::vector<QPointF> poly;
    for (size_t i = 0; i < xs.size(); ++i)
        poly.emplace_back(xs[i], ys[i]);
    const QPolygonF qpoly(QVector<QPointF>(poly.begin(), poly.end()));

    for (bool winding : {false, true}) {
        RasterImage img{40, 37, 24};
        ASSERT_TRUE(img.selectPolygon(xs.data(), ys.data(), uint32_t(xs.size()), winding));
        int checked = 0;
        // These starting values lie beyond the 40 x 37 picture, so the first selected pixel
        // replaces all four.
        int32_t minX = 99, maxX = -1, minY = 99, maxY = -1;
        for (int py = 0; py < 37; ++py)
            for (int x = 0; x < 40; ++x) {
                // The polygon is given in picture rows, isSelected takes stored rows: picture row
                // 0 is stored row 36.
                const int32_t y = 36 - py;
                if (img.isSelected(x, y)) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
                const QPointF centre(x + 0.5, py + 0.5);
                if (edgeDistance(poly, centre) < 1e-6)
                    continue;  // on an edge: rules differ only in tie-breaking
                ++checked;
                const bool inside = qpoly.containsPoint(centre, winding ? Qt::WindingFill : Qt::OddEvenFill);
                ASSERT_EQ(img.isSelected(x, y), inside) << winding << " " << x << "," << py;
            }
        // The picture has 1480 pixels, so this fails if the edge test skips 80 or more and the
        // comparison loses its meaning.
        EXPECT_GT(checked, 1400);
        EXPECT_EQ(img.isSelected(20, 36 - 19), winding);
        const dib::RECT box = img.selectionBox();  // stored rows; right and top exclusive
        EXPECT_EQ((std::vector<int32_t>{box.left, box.right, box.bottom, box.top}),
                  (std::vector<int32_t>{minX, maxX + 1, minY, maxY + 1}));
    }
    RasterImage img{4, 4, 24};
    EXPECT_FALSE(img.selectPolygon(xs.data(), ys.data(), 2));
    EXPECT_FALSE(img.selectPolygon(nullptr, ys.data(), 5));
    RasterImage none;
    EXPECT_FALSE(none.selectPolygon(xs.data(), ys.data(), 5));
}

TEST(RasterImageSelection, CopySplitAndRegion)
{
    RasterImage img{7, 5, 8};
    EXPECT_TRUE(img.isSelected(3, 3));  // no plane: everything selected
    EXPECT_TRUE(img.selectionRegion().isEmpty());
    // selectRect takes picture rows, so this covers stored rows 4 and 3. selectPixel below takes a
    // stored row.
    ASSERT_TRUE(img.selectRect(dib::RECT{1, 0, 3, 2}));
    ASSERT_TRUE(img.selectPixel(6, 0));
    ASSERT_TRUE(img.selectEllipse(dib::RECT{3, 2, 7, 5}));

    const QRegion region = img.selectionRegion();
    for (int py = 0; py < 5; ++py)
        for (int x = 0; x < 7; ++x)
            ASSERT_EQ(region.contains(QPoint(x, py)), img.isSelected(x, 4 - py)) << x << "," << py;
    EXPECT_TRUE(region.contains(QPoint(6, 4)));  // the stored bottom row is the last picture row

    RasterImage split;
    ASSERT_TRUE(img.splitSelection(split));
    // The depth differs from img on purpose: the selection copy needs equal width and height, not
    // equal depth.
    RasterImage copy{7, 5, 24};
    ASSERT_TRUE(copy.copySelectionFrom(img));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(split.indexAt(x, y), img.isSelected(x, y) ? 255 : 0);
            EXPECT_EQ(copy.isSelected(x, y), img.isSelected(x, y));
        }
    EXPECT_EQ(copy.selectionBox().left, img.selectionBox().left);
    RasterImage other{7, 6, 24};
    EXPECT_FALSE(other.copySelectionFrom(img));
    RasterImage noSelection{7, 5, 24};
    EXPECT_FALSE(copy.copySelectionFrom(noSelection));
    EXPECT_FALSE(noSelection.splitSelection(split));
}
