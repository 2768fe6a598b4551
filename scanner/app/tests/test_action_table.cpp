// The action table against the texts, icons, keys and slots of the window's
// actions, for both builds.
#include "scanner/ActionTable.h"
#include "scanner/ModeTables.h"

#include "presenter/AnnotationRules.h"

#include <QSet>
#include <QString>

#include <gtest/gtest.h>

using namespace scanner;

namespace {

// One expected row, reduced to the columns the first test compares. Its shortcut is a single
// string, while ActionRow splits it into a kind and a text.
struct Expected {
    const char *text;
    const char *icon;
    const char *shortcut;  // "" none, "Quit" the standard quit keys
    bool checkable;
    const char *slot;
};

// In creation order. Keys: "Ctrl+R" only on "Start Record", "Ctrl+B" only on
// the Bold button (one live action per key).
const Expected kRows[] = {
    {"WhiteBoard Mode", ":/images/whiteboard.png", "", true, "Enter_Projection_whiteBoardMode()"},
    {"Picture Mode", ":/images/pic.png", "", true, "Enter_Projection_pictureMode()"},
    {"Video Mode", ":/images/3D.png", "", true, "Enter_Projection_cameraMode()"},
    {"Camera2", ":/images/PIP.png", "", true, "PIP_switch()"},
    {"Two Sided", ":/images/twoSided.png", "", true, "twoSidedMode()"},
    {"Start Record", ":/images/record.png", "Ctrl+R", false, "start_Record()"},
    {"Capture to Picture", ":/images/scan.png", "", false, "snapToPic()"},
    {"Stop Record", ":/images/end.png", "", false, "stop_Record()"},
    {"Bring to &Front", ":/images/bringtofront.png", "Ctrl+F", false, "bringToFront()"},
    {"Send to &Back", ":/images/sendtoback.png", "", false, "sendToBack()"},
    {"&Delete", ":/images/delete.png", "Delete", false, "deleteItem()"},
    {"E&xit", ":/images/exit.png", "Quit", false, "exit_Projection()"},
    {"Color Setting", ":/images/colorset.png", "", false, "ColorSetting()"},
    {"A&bout", ":/images/about.png", "", false, "about()"},
    {"ID Manager", ":/images/ID.png", "Ctrl+Shift+I", false, "ID_Manager()"},
    {"H&elp", ":/images/help.png", "", false, "help()"},
    {"Watermark", ":/images/watermark.png", "", false, "AddWatermark()"},
    {"Move", ":/images/drag.png", "", true, "setToMove()"},
    {"Zoom In", ":/images/zoomout.png", "", false, "zoomIn()"},
    {"Zoom Out", ":/images/zoomin.png", "", false, "zoomOut()"},
    {"Turn Right", ":/images/rr.png", "", false, "turnRight()"},
    {"Turn Left", ":/images/rl.png", "", false, "turnLeft()"},
    {"Fit View", ":/images/FitView.png", "", false, "FitToView()"},
    {"Full Size", ":/images/fullsize.png", "", false, "fullSize()"},
    {"Retract", ":/images/hide.png", "", false, "hideToolbar()"},
    {"Folder", ":/images/folder.png", "", false, "Explorer()"},
    {"Lock Screen", ":/images/Lock.png", "", true, "LockVideo()"},
    {"Auto Cut", ":/images/blk_box.png", "", false, "act_Remove_box()"},
    {"Gray Boost", ":/images/gray.png", "", false, "act_Remove_BK1()"},
    {"Color Boost", ":/images/nomal.png", "", false, "act_Remove_BK2()"},
    {"B/W Boost", ":/images/bw2.png", "", false, "act_Remove_BK3()"},
    {"Auto Process", ":/images/auto_process.png", "", false, "act_Auto_proc()"},
    {"Save", ":/images/save.png", "", false, "act_Save()"},
    {"Save As", ":/images/saveas.png", "", false, "act_SaveAs()"},
    {"Format Convert", ":/images/convert.png", "", false, "act_ConvertTo()"},
    {"Export", ":/images/convert.png", "", false, "act_Export()"},
    {"Print", ":/images/print.png", "", false, "act_Print()"},
    {"Print Preview", ":/images/printview.png", "", false, ""},
    {"E-Mail", ":/images/mail.png", "", false, "act_Sendmail()"},
    {"Fax to", ":/images/sharetoweb.png", "", false, "act_NexFax()"},
    {"Full Screen", ":/images/fs.png", "", false, "act_Fullscreen()"},
    {"Video Set", ":/images/videoset.png", "", false, "act_VideoSet()"},
    {"Select", ":/images/sel.png", "", true, "act_SeletArea()"},
    {"Crop", ":/images/copy.png", "", false, "act_Cut()"},
    {"OCR", ":/images/ocr.png", "", false, "act_Ocr()"},
    {"To PDF", ":/images/topdf.png", "", false, "act_ToPDF()"},
    {"To Multil pages PDF", ":/images/topdf.png", "", false, "act_SelectedToPDF()"},
    {"Color Scan", ":/images/nomal.png", "", false, "act_Color()"},
    {"Negat Scan", ":/images/invert.png", "", false, "act_ColorInvert()"},
    {"Gray Scan", ":/images/gray.png", "", false, "act_ColorGray()"},
    {"B/W Scan", ":/images/bw2.png", "", false, "act_ColorBW()"},
    {"Redo", ":/images/undo.png", "", false, ""},
    {"Undo", ":/images/redo.png", "", false, ""},
    {"Restore", ":/images/reset.png", "", false, "act_Reset()"},
    {"Scan Settings", ":/images/settings.png", "", false, "act_Settings()"},
    {"Mirror H", ":/images/hm.png", "", false, "act_MirrorH()"},
    {"Mirror V", ":/images/vm.png", "", false, "act_MirrorV()"},
    {"Continue", ":/images/continue.png", "", false, "act_Play()"},
    {"Pause", ":/images/pause.png", "", false, "act_Pause()"},
    {"Stop", ":/images/end.png", "", false, "act_Stop()"},
    {"Deskew", ":/images/deskew2.png", "", false, "act_Deskew()"},
};

// Folds a row's shortcut kind and text into one string that can be compared with
// Expected::shortcut.
QString shortcutOf(const ActionRow &row)
{
    switch (row.shortcutKind) {
    case ShortcutKind::None:
        return QString();
    // The row's own shortcut text is not read for this kind. "Quit" is only the word kRows uses
    // for it.
    case ShortcutKind::StandardQuit:
        return QStringLiteral("Quit");
    case ShortcutKind::Text:
        return QString::fromLatin1(row.shortcut);
    }
    // Not reached by the three kinds above; it gives the function a return value on the path after
    // the switch.
    return QString();
}

}  // namespace

// Compares by position, so the order of the rows is tested too. A new action must go into kRows at
// the same place; put elsewhere, it makes all rows between the two places fail.
TEST(ActionTable, SixtyOneRowsInCreationOrderForScrivo)
{
    const std::vector<ActionRow> table = actionTable(Variant::scrivo());
    // Must stop the test: the loop below runs to the table's size and uses the same index in
    // kRows, so a longer table would read past its end.
    ASSERT_EQ(table.size(), std::size(kRows));
    for (size_t i = 0; i < table.size(); ++i) {
        // Adds the expected text to each failure in the loop, which otherwise would not show which
        // row was meant.
        SCOPED_TRACE(kRows[i].text);
        // STREQ compares the characters. EXPECT_EQ on two const char pointers would compare
        // addresses.
        EXPECT_STREQ(table[i].text, kRows[i].text);
        EXPECT_STREQ(table[i].icon, kRows[i].icon);
        EXPECT_EQ(shortcutOf(table[i]), QString::fromLatin1(kRows[i].shortcut));
        EXPECT_EQ(table[i].checkable, kRows[i].checkable);
        EXPECT_STREQ(table[i].slot, kRows[i].slot);
    }
}

// Walks both builds' tables side by side: member, icon and slot must agree in each row, and
// differing texts are gathered to be judged together at the end.
TEST(ActionTable, ScrivoXPDiffersInFourTextsOnly)
{
    const std::vector<ActionRow> s = actionTable(Variant::scrivo());
    const std::vector<ActionRow> xp = actionTable(Variant::scrivoXP());
    // Stops the test on a mismatch, since one index is used for both tables below.
    ASSERT_EQ(s.size(), xp.size());
    QStringList changed;
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_STREQ(s[i].member, xp[i].member);
        EXPECT_STREQ(s[i].icon, xp[i].icon);
        EXPECT_STREQ(s[i].slot, xp[i].slot);
        // Unequal texts are noted and not failed at once. The row with "Auto Cut" and "Remove
        // Frame" adds "Auto Cut -> Remove Frame", and equal rows add nothing.
        if (QString::fromLatin1(s[i].text) != QString::fromLatin1(xp[i].text))
            changed << QStringLiteral("%1 -> %2").arg(s[i].text, xp[i].text);
    }
    // Compares the whole list, so a missing, an additional or a reordered difference fails, and
    // the message shows all of them at once.
    EXPECT_EQ(changed, (QStringList{"Auto Cut -> Remove Frame", "Gray Boost -> Remove BKG1",
                                    "Color Boost -> Remove BKG2", "B/W Boost -> Remove BKG3"}));
}

TEST(ActionTable, OnlyVideoModeStartsCheckedAndEmptySlotsAreHidden)
{
    for (const ActionRow &row : actionTable(Variant::scrivo())) {
        // Compares two bools, so it fails both when videoModeAct starts unchecked and when any
        // other row starts checked.
        EXPECT_EQ(row.checked, QString::fromLatin1(row.member) == "videoModeAct") << row.member;
        // Works in one direction only: an action without a slot must be hidden, but a hidden
        // action may well have a slot.
        if (QString::fromLatin1(row.slot).isEmpty()) {
            EXPECT_TRUE(row.hidden) << row.member;
        }
    }
    const auto t = actionTable(Variant::scrivo());
    // The result is dereferenced at once, so both names must be in the table. An unknown name
    // yields null, as the last check of this test demands.
    EXPECT_TRUE(findAction(t, "helpAct")->hidden);
    EXPECT_TRUE(findAction(t, "aboutAct")->hidden);
    EXPECT_EQ(findAction(t, "nothing"), nullptr);
}

TEST(ActionTable, MemberNamesAreUnique)
{
    // A set drops duplicates, so its size counts distinct names: 61 rows with two sharing a member
    // would give 60.
    QSet<QString> names;
    for (const ActionRow &row : actionTable(Variant::scrivo()))
        names.insert(QString::fromLatin1(row.member));
    EXPECT_EQ(names.size(), 61);
    for (const ActionRow &row : extraActionTable())
        names.insert(QString::fromLatin1(row.member));
    // The extra table's one row goes into the same set, so 62 also shows that its name does not
    // clash with one in the main table.
    EXPECT_EQ(names.size(), 62);
}

TEST(ActionTable, ScreenPictureAndWhiteboardBackgrounds)
{
    const std::vector<ActionRow> extra = extraActionTable();
    // Fatal on purpose, because extra[0] is read right after it; the same goes for the four
    // buttons below.
    ASSERT_EQ(extra.size(), 1u);
    EXPECT_STREQ(extra[0].text, "Save to Picture");
    EXPECT_STREQ(extra[0].icon, ":/images/save.png");
    EXPECT_EQ(extra[0].shortcutKind, ShortcutKind::None);  // "Ctrl+R" stays the recorder's
    EXPECT_STREQ(extra[0].slot, "saveScreenToPicture()");
    const auto buttons = backgroundButtonTable();
    ASSERT_EQ(buttons.size(), 4u);
    QStringList members;
    for (const BackgroundButtonRow &b : buttons)
        members << QString::fromLatin1(b.member);
    // List comparison is sensitive to order, so the button table must name its members in the same
    // sequence as whiteboardBackgroundButtons().
    EXPECT_EQ(members, whiteboardBackgroundButtons());
    // Each button's text picks its own picture, the one it shows.
    EXPECT_STREQ(buttons[0].text, "Blue Grid");
    EXPECT_STREQ(buttons[1].text, "White Grid");
    EXPECT_STREQ(buttons[2].text, "Gray Grid");
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Pictures are numbered from 1 and the buttons from 0: button 0 needs background1.png and
        // button 3 needs background4.png.
        EXPECT_EQ(QString::fromLatin1(buttons[i].icon), QStringLiteral(":/images/background%1.png").arg(i + 1));
        // The button's text is the key for finding the picture. Changing a text in the table
        // without changing backgroundPicture() fails here.
        EXPECT_EQ(pictor::backgroundPicture(QString::fromLatin1(buttons[i].text)), QString::fromLatin1(buttons[i].icon));
    }
}

// Every action a mode bar, the full-screen bar or a projection bar holds
// carries that placement, and the other way round.
TEST(ActionTable, PlacementsAgreeWithTheModeBars)
{
    // The extra action is added to the copy so that its placement is checked against the bars like
    // that of the others.
    std::vector<ActionRow> table = actionTable(Variant::scrivo());
    for (const ActionRow &row : extraActionTable())
        table.push_back(row);
    // Pairs one placement bit with the names of the actions that should carry it.
    struct Bar {
        unsigned flag;
        QStringList entries;
    };
    // The drawing bar and the pointer bar are joined because a single flag, OnProjection, covers
    // both. Checked separately, each would miss the actions of the other.
    const QStringList projection = projectionDrawBarFor(WhiteboardMode) + projectionPointerBar();
    const Bar bars[] = {
        {OnScanBar, modeLayout(ScanMode).mainBar},
        {OnEditBar, modeLayout(EditMode).mainBar},
        {OnManageBar, modeLayout(ManageMode).mainBar},
        {OnScanSide, modeLayout(ScanMode).sideBar},
        {OnEditSide, modeLayout(EditMode).sideBar},
        {OnProjection, projection},
        {OnFullScreen, fullScreenBar()},
        {OnScanRunBar, scanRunBar()},
    };
    // Tests each row against each bar, eight bars in all. Only rows are walked, so a bar entry
    // that is not an action's member name, such as a separator, plays no part.
    for (const Bar &bar : bars) {
        for (const ActionRow &row : table) {
            const bool listed = bar.entries.contains(QString::fromLatin1(row.member));
            // Fails in both directions: for an action listed without the flag and for a flag
            // without the listing. The comparison with 0 is needed because the masked value is the
            // bit itself, for example 4 and not 1.
            EXPECT_EQ(listed, (row.placement & bar.flag) != 0) << row.member << " flag " << bar.flag;
        }
    }
}

TEST(ActionTable, MenusAndStyleButtons)
{
    const std::vector<MenuRow> menus = menuTable();
    ASSERT_EQ(menus.size(), 4u);
    EXPECT_STREQ(menus[0].title, "&File");
    // The "|" entries are separators and count in the comparison, so moving one fails the test
    // just as moving an action does.
    EXPECT_EQ(menus[0].entries, (QStringList{"startRecordAct", "stopRecordAct", "|", "exitAct"}));
    EXPECT_STREQ(menus[1].title, "&Item");
    EXPECT_EQ(menus[1].entries, (QStringList{"deleteAct", "|", "bringToFrontAct", "sendToBackAct"}));
    EXPECT_STREQ(menus[2].title, "&Help");
    EXPECT_EQ(menus[2].entries, QStringList{"aboutAct"});
    EXPECT_STREQ(menus[3].title, "&Rename");
    const std::vector<ActionRow> table = actionTable(Variant::scrivo());
    for (const MenuRow &menu : menus) {
        // Finds the placement bit for a menu by its member name. Menus other than these three get
        // 0, which skips the check below; the Rename menu is tested by title only.
        const unsigned flag = QString::fromLatin1(menu.member) == "fileMenu"   ? InFileMenu
                              : QString::fromLatin1(menu.member) == "itemMenu" ? InItemMenu
                              : QString::fromLatin1(menu.member) == "helpMenu" ? InHelpMenu
                                                                                : 0u;
        for (const ActionRow &row : table)
            if (flag) {
                // The same two-way rule as for the bars: an action is in the menu exactly when its
                // placement has the menu's bit. The order of the entries is covered by the list
                // comparisons above.
                EXPECT_EQ(menu.entries.contains(QString::fromLatin1(row.member)), (row.placement & flag) != 0)
                    << row.member;
            }
    }
    const auto buttons = styleButtonTable();
    // Stops the test before the three fixed indexes below are used.
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_STREQ(buttons[0].tip, "Bold");
    EXPECT_STREQ(buttons[0].shortcut, "Ctrl+B");
    EXPECT_STREQ(buttons[1].tip, "Italic");
    // A different key sequence from the "Ctrl+Shift+I" of the ID Manager action in kRows, so the
    // two do not compete.
    EXPECT_STREQ(buttons[1].shortcut, "Ctrl+I");
    EXPECT_STREQ(buttons[2].tip, "Underline");
    EXPECT_STREQ(buttons[2].shortcut, "Ctrl+U");
}
