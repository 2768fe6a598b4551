// Rules of the annotation commands: stacking, eraser cursor, font, blank text.
#include "presenter/AnnotationRules.h"

#include "presenter/Arrow.h"
#include "presenter/DiagramItem.h"
#include "presenter/DiagramTextItem.h"

#include <QGraphicsRectItem>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

using namespace pictor;

namespace {

// Shapes, lines and texts take part in stacking; a plain rectangle item stands for the kinds that
// do not.
constexpr int kShape = DiagramItem::Type;
constexpr int kLine = Arrow::Type;
constexpr int kText = DiagramTextItem::Type;
constexpr int kOther = QGraphicsRectItem::Type;

// The stacking rule written out once more, item by item.
double referenceZ(const QVector<Overlap> &overlaps, bool front)
{
    // Starting at 0 means the front value never falls below 0 and the back value never rises above
    // it: a lone item at -3 gives 0 for the front and -3.1 for the back.
    double z = 0;
    for (const Overlap &o : overlaps) {
        if (o.type != kShape && o.type != kLine && o.type != kText)
            continue;
        // Negated comparisons let equal values count too, so an item at 0 gives 0.1 or -0.1. For
        // 0.5 and then 2 the front value goes 0, 0.6, 2.1.
        if (front ? !(o.z < z) : !(o.z > z))
            z = front ? o.z + 0.1 : o.z - 0.1;
    }
    return z;
}

}  // namespace

TEST(AnnotationRules, StackingTable)
{
    struct Case {
        QVector<Overlap> overlaps;
        double front, back;
    };
    const Case cases[] = {
        {{{kShape, 0.5}, {kText, 2}}, 2.1, 0},
        {{{kText, 2}, {kShape, 0.5}}, 2.1, 0},
        {{{kLine, -1}, {kShape, 0}}, 0.1, -1.1},
        {{{kShape, 0}, {kLine, -1}}, 0.1, -1.1},
        {{}, 0, 0},
        {{{kOther, 7}, {kOther, -7}}, 0, 0},  // other kinds are passed over
        {{{kShape, -3}}, 0, -3.1},
        {{{kShape, 4}}, 4.1, 0},
    };
    for (const Case &c : cases) {
        // Compared with a tolerance because 0.1 has no exact binary form.
        EXPECT_NEAR(bringToFrontZ(c.overlaps), c.front, 1e-12);
        EXPECT_NEAR(sendToBackZ(c.overlaps), c.back, 1e-12);
    }
    // Every order of a few z values agrees with the item-by-item reference.
    QVector<Overlap> items = {{kShape, 0.3}, {kText, 1.2}, {kLine, -0.4}, {kOther, 9}, {kShape, 1.25}};
    // next_permutation visits all 120 orders only from a sorted start. Order matters where values
    // lie closer than 0.1: 1.2 then 1.25 gives 1.3, since 1.25 is below 1.3 by then, while 1.25
    // then 1.2 gives 1.35.
    std::sort(items.begin(), items.end(), [](const Overlap &a, const Overlap &b) { return a.z < b.z; });
    do {
        EXPECT_DOUBLE_EQ(bringToFrontZ(items), referenceZ(items, true));
        EXPECT_DOUBLE_EQ(sendToBackZ(items), referenceZ(items, false));
    } while (std::next_permutation(items.begin(), items.end(),
                                   [](const Overlap &a, const Overlap &b) { return a.z < b.z; }));
}

TEST(AnnotationRules, EraserCursorSizeAndHotSpot)
{
    struct Case {
        int size;
        bool edit;
        double zoom;
        int side;
        QPoint hot;
    };
    // Zoom counts only in edit mode, and fractions are cut off: 25 at 0.5 gives 12, and 10 at 1.19
    // gives 11. The hot spot is half the side, again cut off, so 25 gives 12.
    const Case cases[] = {
        {20, true, 1.5, 30, {15, 15}}, {20, false, 1.5, 20, {10, 10}}, {20, true, 1.0, 20, {10, 10}},
        {25, true, 0.5, 12, {6, 6}},   {25, false, 3.0, 25, {12, 12}}, {10, true, 1.19, 11, {5, 5}},
    };
    for (const Case &c : cases) {
        const EraserCursorShape shape = eraserCursorShape(c.size, c.edit, c.zoom);
        EXPECT_EQ(shape.side, c.side) << c.size << " " << c.zoom;
        EXPECT_EQ(shape.hotSpot, c.hot);
        // QRect's corner points are inclusive, so the disc is side - 1 pixels wide and leaves the
        // last row and column free.
        EXPECT_EQ(shape.disc, QRect(QPoint(0, 0), QPoint(c.side - 2, c.side - 2)));
        const QCursor cursor = eraserCursor(shape);
        EXPECT_EQ(cursor.pixmap().size(), QSize(c.side, c.side));
        EXPECT_EQ(cursor.hotSpot(), c.hot);
    }
}

TEST(AnnotationRules, EraserCursorPictureIsAnOutlinedDisc)
{
    // Side 20 puts the disc on pixels 0 to 18, with its centre at (9, 9) and a radius of 9; the
    // points checked below follow from that.
    const EraserCursorShape shape = eraserCursorShape(20, false, 1.0);
    const QImage image = eraserCursorPixmap(shape).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(20, 20));
    // Black inside, white on the rim, transparent outside the disc and in the
    // last row and column.
    EXPECT_EQ(image.pixelColor(9, 9), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(9, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(0, 9), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(18, 9), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(image.pixelColor(19, i).alpha(), 0) << i;
        EXPECT_EQ(image.pixelColor(i, 19).alpha(), 0) << i;
    }
    // Every painted pixel lies within the inscribed circle (with half a pixel
    // of slack for the outline).
    const double c = 9.0, r = 9.0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (image.pixelColor(x, y).alpha() > 0) {
                // The corner (0, 0) lies about 12.7 from the centre and would fail if painted,
                // while the rim pixel (0, 9) lies at exactly 9.
                EXPECT_LE(std::hypot(x - c, y - c), r + 0.75) << x << "," << y;
            }
}

TEST(AnnotationRules, PenTipIsTheLowerLeftCorner)
{
    // The hot spot depends on the size alone, so the pixmap needs no content. The last row of 24
    // is 23.
    EXPECT_EQ(penHotSpot(QPixmap(32, 24)), QPoint(0, 23));
}

TEST(AnnotationRules, ToolFont)
{
    QFont box(QStringLiteral("DejaVu Sans"));
    box.setPointSize(12);
    // The three flags are bold, italic and underline, in that order; bold shows up as weight 75
    // and normal as 50.
    const QFont a = toolFont(box, QStringLiteral("30"), true, true, false);
    EXPECT_EQ(a.family(), box.family());
    EXPECT_EQ(a.pointSize(), 30);
    EXPECT_EQ(a.weight(), 75);
    EXPECT_TRUE(a.italic());
    EXPECT_FALSE(a.underline());
    const QFont b = toolFont(box, QStringLiteral("abc"), false, false, true);
    EXPECT_EQ(b.pointSize(), 12);  // not a number: the box's size stays
    EXPECT_EQ(b.weight(), 50);
    EXPECT_FALSE(b.italic());
    EXPECT_TRUE(b.underline());
    // Zero parses as a number but is no usable point size, so the box's 12 stays here too.
    EXPECT_EQ(toolFont(box, QStringLiteral("0"), false, false, false).pointSize(), 12);
    EXPECT_EQ(toolFont(box, QStringLiteral("0x10"), false, false, false).pointSize(), 12);  // decimal only
}

TEST(AnnotationRules, BackgroundPictures)
{
    EXPECT_EQ(backgroundPicture(QStringLiteral("Blue Grid")), QStringLiteral(":/images/background1.png"));
    EXPECT_EQ(backgroundPicture(QStringLiteral("White Grid")), QStringLiteral(":/images/background2.png"));
    EXPECT_EQ(backgroundPicture(QStringLiteral("Gray Grid")), QStringLiteral(":/images/background3.png"));
    // Names match by exact case; an unknown or empty name falls back to the fourth picture.
    EXPECT_EQ(backgroundPicture(QStringLiteral("blue grid")), QStringLiteral(":/images/background4.png"));
    EXPECT_EQ(backgroundPicture(QString()), QStringLiteral(":/images/background4.png"));
}

TEST(AnnotationRules, BlankTexts)
{
    // Spaces, tabs and line ends alone are blank, as is the empty text; one visible character
    // among them is enough to make a text count.
    for (const char *text : {"", "     ", " \n \n", "\t\r\n "})
        EXPECT_TRUE(isBlankText(QString::fromLatin1(text))) << text;
    for (const char *text : {"a", "  .  ", "\n x"})
        EXPECT_FALSE(isBlankText(QString::fromLatin1(text))) << text;
}
