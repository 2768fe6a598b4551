/*
 * Paints icon pixmaps, converts them to images and probes chosen pixels for colour and alpha, so
 * sizes, outlines and fills are checked without stored reference pictures. The tests share no
 * state; the line size test gets its black row width from a common pixel counter. QPixmap needs a
 * QGuiApplication, so one has to exist before these tests run.
 */
#include "presenter/IconPainters.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace presenter;

namespace {

// Opaque black pixels along row y.
int blackRun(const QImage &img, int y, int *first)
{
    // The count spans the whole row, gaps included, so it is a shape's width only when the row
    // holds one unbroken stretch. Without a black pixel first stays -1.
    int count = 0;
    *first = -1;
    for (int x = 0; x < img.width(); ++x) {
        const QRgb p = img.pixel(x, y);
        if (qAlpha(p) == 255 && qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 0) {
            if (*first < 0)
                *first = x;
            ++count;
        }
    }
    return count;
}

}  // namespace

TEST(IconPainters, TransparentSwatchIsGreyWithABlackOutline)
{
    const QImage img = colourSwatchPixmap(Qt::transparent).toImage();
    ASSERT_EQ(img.size(), QSize(20, 20));
    EXPECT_EQ(QColor(img.pixel(10, 10)), QColor(96, 106, 116));
    for (const QPoint p : {QPoint(0, 0), QPoint(19, 0), QPoint(0, 19), QPoint(19, 19), QPoint(10, 0), QPoint(0, 10)})
        EXPECT_EQ(QColor(img.pixel(p)), QColor(Qt::black)) << p.x() << "," << p.y();
    // A real colour gets no outline: its corners are the colour itself.
    const QImage red = colourSwatchPixmap(Qt::red).toImage();
    EXPECT_EQ(QColor(red.pixel(0, 0)), QColor(Qt::red));
    EXPECT_EQ(QColor(red.pixel(19, 19)), QColor(Qt::red));
}

TEST(IconPainters, LineSizeDiscOfWidth40Is48Across)
{
    const QImage img = lineSizePixmap(40).toImage();
    ASSERT_EQ(img.size(), QSize(103, 103));
    int first = -1;
    // The disc starts at 30 and is 48 across, so row 30 + 48 / 2 = 54 cuts it at its widest.
    const int centre = 30 + 24;
    const int run = blackRun(img, centre, &first);
    EXPECT_EQ(first, 30);
    EXPECT_GE(run, 48);
    EXPECT_LE(run, 49);  // the pen's outer pixel
    EXPECT_EQ(qAlpha(img.pixel(29, centre)), 0);
    EXPECT_EQ(qAlpha(img.pixel(10, 10)), 0);
}

TEST(IconPainters, EraserOfSize10IsARingWithA4PixelWhiteCentre)
{
    const QImage img = eraserSizePixmap(10).toImage();
    const int o = 45;
    int whites = 0;
    for (int x = o; x < o + 10; ++x) {
        const QColor c(img.pixel(x, o + 5));
        // A QColor built from a QRgb ignores the alpha, hence the separate opacity test.
        if (qAlpha(img.pixel(x, o + 5)) == 255 && c == QColor(Qt::white))
            ++whites;
    }
    EXPECT_GE(whites, 4);
    EXPECT_LE(whites, 5);
    EXPECT_EQ(QColor(img.pixel(o, o + 5)), QColor(Qt::black));
    EXPECT_EQ(QColor(img.pixel(o + 1, o + 5)), QColor(Qt::black));
    EXPECT_EQ(qAlpha(img.pixel(o - 1, o + 5)), 0);
}

TEST(IconPainters, ColourButtonBarFillsRows60To79)
{
    const QImage img = colourButtonPixmap(QStringLiteral(":/images/linecolor.png"), Qt::blue).toImage();
    ASSERT_EQ(img.size(), QSize(50, 80));
    for (int y : {60, 70, 79})
        EXPECT_EQ(QColor(img.pixel(20, y)), QColor(Qt::blue)) << y;
    EXPECT_EQ(qAlpha(img.pixel(45, 70)), 0);  // the bar is 40 wide
    EXPECT_EQ(qAlpha(img.pixel(20, 59)), 0);

    const QImage framed = colourButtonPixmap(QStringLiteral(":/images/floodfill.png"), Qt::transparent).toImage();
    EXPECT_EQ(QColor(framed.pixel(0, 60)), QColor(Qt::black));
    EXPECT_EQ(QColor(framed.pixel(39, 70)), QColor(Qt::black));
    EXPECT_EQ(QColor(framed.pixel(20, 78)), QColor(Qt::black));
    EXPECT_EQ(qAlpha(framed.pixel(20, 70)), 0);
}

TEST(IconPainters, TransparencyIconUsesTheAlpha)
{
    const QImage img = transparencyPixmap(70).toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb p = img.pixel(50, 50);
    EXPECT_EQ(qAlpha(p), 70);
    // Premultiplied storage rounds colours at low alpha: 200 * 70 / 255 is kept as 55 and comes
    // back as about 200.4, so blue gets a margin of 2.
    EXPECT_NEAR(qBlue(p), 200, 2);
    EXPECT_EQ(qRed(p), 0);
}
