/*
 * Checks the tables and helpers that give the windows their actions, buttons and style sheets. The
 * first tests compare generated style sheet text and render one sheet to catch missing pictures;
 * the next ones cover small rules for icon size, font sizes and the current entry. The last two
 * build actions and buttons from specs for a small window of their own, trigger them, and read
 * from the window which commands ran and in what order.
 */
#include "presenter/ActionTables.h"

#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

using namespace presenter;

// The whole text is compared, so even a changed blank or a different order of rules fails here.
// The checked state uses the same picture as the pressed one.
TEST(ActionTables, PanelStyleSheetText)
{
    EXPECT_EQ(panelStyle(),
              QStringLiteral(
                  "QToolButton{color:white;border-image:url(:/images/btnbkg.png);border-width:0px;padding:0px 0px;"
                  "min-height:34px;min-width:34px;}"
                  "QToolButton:hover{color:lightgray;border-image:url(:/images/btnbkg_active.png);padding-top:0px;"
                  "padding-bottom:0px;}"
                  "QToolButton:pressed{color:lightgray;border-image:url(:/images/btnbkg_pressed.png);padding-top:0px;"
                  "padding-bottom:0px;}"
                  "QToolButton:checked{color:lightgray;border-image:url(:/images/btnbkg_pressed.png);padding-top:0px;"
                  "padding-bottom:0px;}"));
}

TEST(ActionTables, CompareStylesUseTheirPicturesAt14px)
{
    // These are the numbers that have a picture. The normal one serves the plain and hover states,
    // the other one the pressed and checked states, so hovering changes only the text color.
    for (int n : {1, 2, 3, 4, 8, 16}) {
        const QString s = compareStyle(n);
        const QString normal = QStringLiteral(":/images/comp%1.png").arg(n);
        const QString pressed = QStringLiteral(":/images/comp%1_pressed.png").arg(n);
        EXPECT_EQ(s, QStringLiteral("QToolButton{color:white;border-image:url(%1);border-width:0px;padding:0px 0px;"
                                    "min-height:14px;min-width:14px;}"
                                    "QToolButton:hover{color:lightgray;border-image:url(%1);padding-top:0px;"
                                    "padding-bottom:0px;}"
                                    "QToolButton:pressed{color:lightgray;border-image:url(%2);padding-top:0px;"
                                    "padding-bottom:0px;}"
                                    "QToolButton:checked{color:lightgray;border-image:url(%2);padding-top:0px;"
                                    "padding-bottom:0px;}")
                         .arg(normal, pressed))
            << n;
    }
    // A number without a picture gives an empty sheet rather than one naming a file that does not
    // exist.
    for (int n : {0, 5, 6, 7, 9, 32})
        EXPECT_TRUE(compareStyle(n).isEmpty()) << n;
}

// The sheets are checked by their parts: the picture of each state, the 34px size, and whether
// there is a checked rule. The two camera sheets have one; the default and focus sheets must not.
TEST(ActionTables, CameraButtonStylesAndTheirCheckedRule)
{
    const struct {
        QString sheet;
        const char *normal, *hover, *pressed;
        bool checkedRule;
    } cases[] = {
        {secondCameraStyle(), ":/images/2camera.png", ":/images/2camera_active.png", ":/images/2camera_pressed.png", true},
        {switchCameraStyle(), ":/images/2camera1.png", ":/images/2camera1.png", ":/images/2camera2.png", true},
        {defaultButtonStyle(), ":/images/default.png", ":/images/default_active.png", ":/images/default_pressed.png", false},
        {focusButtonStyle(), ":/images/focus.png", ":/images/focus_active.png", ":/images/focus_pressed.png", false},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(c.sheet.startsWith(QStringLiteral("QToolButton{color:white;border-image:url(%1);").arg(c.normal)));
        EXPECT_TRUE(c.sheet.contains(QStringLiteral("QToolButton:hover{color:lightgray;border-image:url(%1);").arg(c.hover)));
        EXPECT_TRUE(c.sheet.contains(QStringLiteral("QToolButton:pressed{color:lightgray;border-image:url(%1);").arg(c.pressed)));
        EXPECT_EQ(c.sheet.contains(QLatin1String(":checked")), c.checkedRule) << c.normal;
        EXPECT_TRUE(c.sheet.contains(QLatin1String("min-height:34px;min-width:34px;")));
    }
}

TEST(ActionTables, ModeBarStyleSheetIsExact)
{
    EXPECT_EQ(modeBarStyleSheet(),
              QStringLiteral("QPushButton{margin:0px 0px 0px 0px;border:1px solid silver;border-style: outset;"
                             "border-radius: 0px;padding:5px;background-color:rgb(54, 54, 54);"
                             "background-position:top right;"
                             "background-origin:content;background-repeat:none;}QPushButton:pressed "
                             "{background-color: rgb(166, 166, 166);border-style: inset;}QPushButton:checked "
                             "{background-color: rgb(166, 166, 166);border-style: inset;}"));
}

// Painting the mode bar's buttons loads every picture its style sheet names:
// Qt says so on the console when one is missing.
TEST(ActionTables, ModeBarStyleSheetNamesNoMissingPicture)
{
    // A Qt message handler is a plain function pointer, so the lambda cannot capture the local
    // list and reaches it through this static pointer instead.
    static QStringList *warnings = nullptr;
    QStringList seen;
    warnings = &seen;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &, const QString &text) {
            // Debug messages are skipped; a message of any other type makes the test fail.
            if (type != QtDebugMsg && warnings)
                *warnings << text;
        });
    {
        // The block destroys the widgets while the handler is still installed, so messages from
        // their destruction are caught too.
        QWidget bar;
        bar.setStyleSheet(modeBarStyleSheet());
        auto *button = new QPushButton(QStringLiteral("Manage"), &bar);
        // Without this, setChecked below would have no effect and the second grab would not paint
        // the checked rule.
        button->setCheckable(true);
        button->resize(120, 52);
        bar.resize(200, 60);
        // Grabbing renders the widgets without showing a window, which makes Qt apply the sheet.
        bar.grab();
        button->setChecked(true);
        bar.grab();
    }
    // The old handler comes back before the pointer is cleared and the list goes out of scope, so
    // no later message can reach a list that is gone.
    qInstallMessageHandler(previous);
    warnings = nullptr;
    EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('\n')).toStdString();
}

// The limit belongs to the larger size: a width of 2999 gives 36 and 3000 gives 72.
TEST(ActionTables, IconSideSwitchesAt3000)
{
    const struct {
        int width, side;
    } cases[] = {{1280, 36}, {2999, 36}, {3000, 72}, {3840, 72}};
    for (const auto &c : cases)
        EXPECT_EQ(toolIconSide(c.width), c.side) << c.width;
}

TEST(ActionTables, FontSizeItems)
{
    const QStringList items = fontSizeItems();
    // Steps of 2 from 8 over 28 entries end at 8 + 27 * 2 = 62, which fits the first two and the
    // last entry checked here.
    ASSERT_EQ(items.size(), 28);
    EXPECT_EQ(items.first(), "8");
    EXPECT_EQ(items[1], "10");
    EXPECT_EQ(items.last(), "62");
}

// The entry is an int and the current value a double. Cutting 10.5 down to 10 before comparing
// would wrongly mark the entry 10 as current.
TEST(ActionTables, CurrentEntryComparesAsDouble)
{
    EXPECT_TRUE(isCurrentEntry(10, 10.0));
    EXPECT_FALSE(isCurrentEntry(10, 10.5));
    EXPECT_FALSE(isCurrentEntry(10, 0.0));
}

namespace {

// A window of the test's own: the table machinery is generic over the window.
struct TableWindow : QWidget {
    // The commands add their names here, so the list shows both which ones ran and in what order.
    QStringList ran;
};

}  // namespace

TEST(ActionTables, TableActionsRunTheirCommandOnTheWindow)
{
    // The commands capture nothing and receive the window as an argument, so a table does not
    // depend on any one window. The quit row has no shortcut text, because its kind takes the keys
    // from Qt.
    const ActionSpecOf<TableWindow> specs[] = {
        {"fooAct", "Foo", ":/images/none.png", ShortcutKind::Text, "Ctrl+K", true, true,
         [](TableWindow &w) { w.ran << QStringLiteral("foo"); }},
        {"quitAct", "Quit", ":/images/none.png", ShortcutKind::StandardQuit, nullptr, false, false,
         [](TableWindow &w) { w.ran << QStringLiteral("quit"); }},
    };
    TableWindow window;
    QAction *foo = makeTableAction(window, specs[0]);
    QAction *quit = makeTableAction(window, specs[1]);
    // The window is the parent and so owns the action; the plain pointers here are valid only as
    // long as the window lives.
    EXPECT_EQ(foo->parent(), &window);
    EXPECT_EQ(foo->objectName(), QStringLiteral("fooAct"));
    EXPECT_EQ(foo->text(), QStringLiteral("Foo"));
    EXPECT_EQ(foo->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
    EXPECT_TRUE(foo->isCheckable());
    EXPECT_TRUE(foo->isChecked());
    // The platform decides the quit keys and may have several or none, so the whole list is
    // compared.
    EXPECT_EQ(quit->shortcuts(), QKeySequence::keyBindings(QKeySequence::Quit));
    EXPECT_FALSE(quit->isCheckable());
    // Triggered in the reverse of table order, so the list below shows that each action runs its
    // own command.
    quit->trigger();
    foo->trigger();
    EXPECT_EQ(window.ran, (QStringList{"quit", "foo"}));
}

TEST(ActionTables, TableButtonsTakeTheirLookAndRunTheirCommand)
{
    const ButtonSpecOf<TableWindow> compare = {"compare4Btn", ButtonKind::Tool, nullptr, "Four", "Four panes",
                                               "Ctrl+4", true, ButtonLook::Compare, 4, ButtonStyle::IconOnly,
                                               [](TableWindow &w) { w.ran << QStringLiteral("compare"); }};
    const ButtonSpecOf<TableWindow> panel = {"zoomBtn", ButtonKind::Tool, ":/images/none.png", nullptr, nullptr,
                                             nullptr, false, ButtonLook::Panel, 0, ButtonStyle::TextUnderIcon,
                                             [](TableWindow &w) { w.ran << QStringLiteral("zoom"); }};
    TableWindow window;
    // The buttons are on the stack and also children of the window. Declared after it, they are
    // destroyed first and leave its child list; the other way round, the window would delete them
    // itself.
    QToolButton four(&window), zoom(&window);
    applyToolButtonStyle(four, compare.style);
    applyButtonSpec(four, window, compare);
    applyToolButtonStyle(zoom, panel.style);
    applyButtonSpec(zoom, window, panel);
    EXPECT_EQ(four.objectName(), QStringLiteral("compare4Btn"));
    EXPECT_EQ(four.text(), QStringLiteral("Four"));
    EXPECT_EQ(four.toolTip(), QStringLiteral("Four panes"));
    EXPECT_EQ(four.shortcut(), QKeySequence(QStringLiteral("Ctrl+4")));
    EXPECT_TRUE(four.isCheckable());
    // The look selects the sheet: Compare passes its number 4 to compareStyle, and Panel uses the
    // common panel sheet.
    EXPECT_EQ(four.styleSheet(), compareStyle(4));
    EXPECT_EQ(four.toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(zoom.styleSheet(), panelStyle());
    EXPECT_EQ(zoom.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // The panel spec has no text, tooltip or shortcut; a null text must leave the button's text
    // empty.
    EXPECT_TRUE(zoom.text().isEmpty());
    EXPECT_FALSE(zoom.isCheckable());
    four.click();
    zoom.click();
    EXPECT_EQ(window.ran, (QStringList{"compare", "zoom"}));
}
