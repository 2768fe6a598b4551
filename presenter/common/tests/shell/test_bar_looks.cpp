#include "presenter/BarLooks.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

using namespace presenter;

TEST(BarLooks, MainBarTakesTheFirstLookThatFits)
{
    const std::vector<BarLook> looks = mainBarLooks();
    ASSERT_EQ(looks.size(), 11u);
    // Texts first: smaller icons, two lines, a smaller font, beside the mode
    // bar and then on a row of their own, before the icons alone.
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_TRUE(looks[i].textUnderIcon) << i;
        EXPECT_EQ(looks[i].ownRow, i >= 4) << i;
        EXPECT_EQ(looks[i].twoLines, i % 4 >= 2 || i == 8) << i;
        if (i > 0) {
            EXPECT_LE(looks[i].fontDelta, looks[i - 1].fontDelta + (i == 4 ? 1 : 0)) << i;
        }
    }
    EXPECT_EQ(looks[0].fontDelta, 1);
    EXPECT_EQ(looks[8].fontDelta, -1);
    EXPECT_GT(looks[0].iconSize, looks[1].iconSize);
    EXPECT_FALSE(looks[9].textUnderIcon);
    EXPECT_GT(looks[9].iconSize, looks[10].iconSize);
    // Needed widths of three looks, narrowing; the available width; the look.
    struct Case {
        std::vector<int> widths;
        int available;
        int look;
    };
    const Case cases[] = {
        {{900, 500, 400}, 1000, 0}, {{900, 500, 400}, 900, 0}, {{900, 500, 400}, 899, 1},
        {{900, 500, 400}, 450, 2},  {{900, 500, 400}, 100, 2}, {{300}, 100, 0},
    };
    for (const Case &c : cases) {
        std::vector<int> asked;
        const int look = firstFittingLook(int(c.widths.size()), [&](int i) {
            asked.push_back(i);
            return c.widths[size_t(i)];
        }, c.available);
        EXPECT_EQ(look, c.look) << c.available;
        // Looks are measured in order and no further than needed.
        for (size_t i = 0; i < asked.size(); ++i)
            EXPECT_EQ(asked[i], int(i));
        EXPECT_LE(int(asked.size()), c.look + 1);
    }
    EXPECT_EQ(firstFittingLook(0, [](int) { return 0; }, 100), -1);
}

TEST(BarLooks, TwoLineTexts)
{
    EXPECT_EQ(twoLineText("Auto Process"), "Auto\nProcess");
    EXPECT_EQ(twoLineText("Convert to other format"), "Convert to\nother format");
    EXPECT_EQ(twoLineText("E&xit"), "Exit");
    EXPECT_EQ(twoLineText("Watermark"), "Watermark");
    EXPECT_EQ(twoLineText("B/W Boost"), "B/W\nBoost");
    EXPECT_EQ(twoLineText(""), "");
}

TEST(BarLooks, LookPutOnABarChangesItsButtonsOnly)
{
    QToolBar bar;
    QAction *process = bar.addAction(QStringLiteral("Auto &Process"));
    bar.addSeparator();
    QAction *label = bar.addWidget(new QLabel(QStringLiteral("not a button")));
    QAction *own = bar.addAction(QStringLiteral("Capture"));
    own->setIconText(QStringLiteral("Capture to Picture"));
    QFont base = bar.font();
    base.setPointSize(10);
    const std::vector<BarLook> looks = mainBarLooks();
    struct Case {
        size_t look;
        Qt::ToolButtonStyle style;
        int icon;
        const char *buttonText;
        int points;
        const char *ownText;
    };
    const Case cases[] = {
        {0, Qt::ToolButtonTextUnderIcon, 24, "Auto Process", 11, "Capture to Picture"},
        {3, Qt::ToolButtonTextUnderIcon, 16, "Auto\nProcess", 10, "Capture to\nPicture"},
        {8, Qt::ToolButtonTextUnderIcon, 16, "Auto\nProcess", 9, "Capture to\nPicture"},
        {10, Qt::ToolButtonIconOnly, 16, "Auto Process", 11, "Capture to Picture"},
    };
    for (const Case &c : cases) {
        applyBarLook(&bar, looks[c.look], base);
        EXPECT_EQ(bar.toolButtonStyle(), c.style) << c.look;
        EXPECT_EQ(bar.iconSize(), QSize(c.icon, c.icon)) << c.look;
        auto *button = qobject_cast<QToolButton *>(bar.widgetForAction(process));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(c.buttonText)) << c.look;
        // The action keeps its own text for menus and tips.
        EXPECT_EQ(process->text(), "Auto &Process");
        EXPECT_EQ(bar.font().pointSize(), c.points) << c.look;
        EXPECT_EQ(own->iconText(), QString::fromUtf8(c.ownText)) << c.look;
        EXPECT_EQ(label->iconText(), QString());
    }
    applyBarLook(nullptr, looks[0], base);  // no bar: nothing to do
}

// A button whose action changes its text (a record button that turns into a
// stop button) shows the new text in every look, also after the bar went
// from a two-line look back to one line; an icon text of the action's own
// stays its own.
TEST(BarLooks, ButtonsShowTextsTheirActionsChangeToInEveryLook)
{
    QToolBar bar;
    QAction *record = bar.addAction(QStringLiteral("Start Record"));
    QAction *own = bar.addAction(QStringLiteral("Capture"));
    own->setIconText(QStringLiteral("Capture to Picture"));
    auto *button = qobject_cast<QToolButton *>(bar.widgetForAction(record));
    ASSERT_NE(button, nullptr);
    const QFont base = bar.font();
    const std::vector<BarLook> looks = mainBarLooks();
    // Every look after every other: the looks a window goes through as it
    // measures them, and back.
    std::vector<size_t> order;
    for (size_t i = 0; i < looks.size(); ++i)
        order.push_back(i);
    for (size_t i = looks.size(); i-- > 0;)
        order.push_back(i);
    for (size_t k : {size_t(3), size_t(0), size_t(8), size_t(5), size_t(2), size_t(9)})
        order.push_back(k);
    const char *const texts[] = {"Stop Record", "Recording", "Start &Record", "Start Record"};
    for (size_t step = 0; step < order.size(); ++step) {
        const BarLook &look = looks[order[step]];
        applyBarLook(&bar, look, base);
        for (const char *text : texts) {
            record->setText(QString::fromUtf8(text));
            QString want = QString::fromUtf8(text).remove(QLatin1Char('&'));
            if (look.twoLines)
                want = twoLineText(want);
            EXPECT_EQ(button->text(), want) << "look " << order[step] << " step " << step << " " << text;
            EXPECT_EQ(record->iconText(), want) << "look " << order[step] << " step " << step << " " << text;
        }
        EXPECT_EQ(own->iconText(), look.twoLines ? QStringLiteral("Capture to\nPicture") : QStringLiteral("Capture to Picture"))
            << order[step];
        // The owner's own icon text, set while a look is on, is the one broken.
        own->setIconText(QStringLiteral("Capture to Picture"));
        EXPECT_EQ(own->iconText(), look.twoLines ? QStringLiteral("Capture to\nPicture") : QStringLiteral("Capture to Picture"))
            << order[step];
    }
    // The action keeps its own text for menus and tips.
    EXPECT_EQ(record->text(), "Start Record");
    // Off a two-line bar, the text follows the action as it always did.
    QToolBar other;
    applyBarLook(&bar, looks[2], base);
    bar.removeAction(record);
    other.addAction(record);
    record->setText(QStringLiteral("Stop Record"));
    EXPECT_EQ(record->iconText(), "Stop Record");
    record->setText(QStringLiteral("Start Record"));
    EXPECT_EQ(record->iconText(), "Start Record");
}
