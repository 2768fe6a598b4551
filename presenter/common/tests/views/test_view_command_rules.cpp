// Rules of the view and edit commands: quarter turns, the rotation tip, the
// zoom presets, the crop rectangle, and the centred compare window.
#include "presenter/CompareRules.h"
#include "presenter/ViewCommandRules.h"

#include <gtest/gtest.h>

using namespace presenter::viewrules;

TEST(QuarterTurns, Table)
{
    struct Case {
        double from, left, right;
    };
    const Case cases[] = {
        {0, 270, 90},     {90, 0, 180},     {180, 90, 270},  {270, 180, 0},   {45.5, 0.5, 90.5},
        {100, 90, 180},   {33, 0, 90},      {359, 270, 0},   {89.75, 0.75, 90.75},  {270.5, 180.5, 360.5},
        {-30, 0, 90},     {-90, -180, 0},   {0.25, -89.75, 90.25},
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(turnLeftAngle(c.from), c.left) << c.from;
        EXPECT_DOUBLE_EQ(turnRightAngle(c.from), c.right) << c.from;
    }
}

// Whole angles of one turn against a plain reference: off a quarter the
// picture lands on the quarter it passed (left) or the next one (right).
TEST(QuarterTurns, WholeDegreesMatchTheQuarterReference)
{
    for (int a = 0; a < 360; ++a) {
        const int quarter = (a / 90) * 90;
        int left = a % 90 == 0 ? a - 90 : quarter;
        if (left == -90)
            left = 270;
        int right = a % 90 == 0 ? a + 90 : quarter + 90;
        if (right == 360)
            right = 0;
        EXPECT_DOUBLE_EQ(turnLeftAngle(a), left) << a;
        EXPECT_DOUBLE_EQ(turnRightAngle(a), right) << a;
        // Four turns one way come back to a quarter of the start.
        double r = a;
        for (int i = 0; i < 4; ++i)
            r = turnRightAngle(r);
        EXPECT_DOUBLE_EQ(r, a % 90 == 0 ? a : (quarter + 360) % 360) << a;
    }
}

TEST(RotationTip, DegreesAndTheDegreeSign)
{
    EXPECT_EQ(rotationTip(33), QString::fromUtf8("33\xC2\xB0"));
    EXPECT_EQ(rotationTip(0), QString::fromUtf8("0\xC2\xB0"));
    EXPECT_EQ(rotationTip(270).right(1).at(0).unicode(), 0x00B0);
}

TEST(ZoomPresets, Table)
{
    struct Case {
        const char *text;
        bool scales;
        double scale;
    };
    const Case cases[] = {
        {"150%", true, 1.5}, {"125%", true, 1.25}, {"100%", true, 1.0}, {"80%", true, 0.8},
        {"Fit window", false, 0}, {"", false, 0}, {"abc%", false, 0}, {"0%", false, 0},
    };
    for (const Case &c : cases) {
        double scale = -1;
        EXPECT_EQ(presetScale(QString::fromLatin1(c.text), &scale), c.scales) << c.text;
        if (c.scales)
            EXPECT_DOUBLE_EQ(scale, c.scale) << c.text;
        else
            EXPECT_DOUBLE_EQ(scale, -1) << c.text;  // left alone
    }
    EXPECT_EQ(fitWindowText(), QStringLiteral("Fit window"));
}

TEST(CutRect, ClampsToThePictureAndTruncates)
{
    struct Case {
        QRectF selection;
        QSizeF scene;
        QRect cut;
    };
    const Case cases[] = {
        {QRectF(10, 20, 30, 40), QSizeF(200, 100), QRect(10, 20, 30, 40)},
        // Past the right and bottom edges: the last column and row.
        {QRectF(150, 50, 100, 100), QSizeF(200, 100), QRect(QPoint(150, 50), QPoint(199, 99))},
        // Above and left of the picture: from the first column and row.
        {QRectF(-20, -10, 50, 40), QSizeF(200, 100), QRect(QPoint(0, 0), QPoint(29, 29))},
        // Larger than the picture on every side.
        {QRectF(-5, -5, 500, 500), QSizeF(200, 100), QRect(0, 0, 200, 100)},
        // Fractions are cut off before the corners are taken.
        {QRectF(10.9, 20.7, 30.9, 40.2), QSizeF(200.5, 100.5), QRect(10, 20, 30, 40)},
        // Nothing of the picture selected.
        {QRectF(250, 10, 30, 30), QSizeF(200, 100), QRect()},
        {QRectF(-50, 10, 40, 30), QSizeF(200, 100), QRect()},
        {QRectF(10, 10, 0, 30), QSizeF(200, 100), QRect()},
    };
    for (const Case &c : cases) {
        const QRect cut = cutRect(c.selection, c.scene);
        EXPECT_EQ(cut, c.cut) << c.selection.x() << "," << c.selection.y();
    }
}

TEST(CompareWindow, CentredByIntegerHalves)
{
    using presenter::comparerules::centredPosition;
    EXPECT_EQ(centredPosition(QSize(1920, 1080), QSize(640, 480)), QPoint(640, 300));
    EXPECT_EQ(centredPosition(QSize(1001, 601), QSize(100, 100)), QPoint(450, 250));
    EXPECT_EQ(centredPosition(QSize(400, 300), QSize(640, 480)), QPoint(-120, -90));
}
