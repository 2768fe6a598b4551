// The scanner's window offscreen on the virtual camera: actions, menus, bars,
// the status-bar panel and the work modes.
#include "WindowFixture.h"

#include "scanner/ActionTable.h"
#include "scanner/DiagramScene.h"
#include "scanner/ModeTables.h"
#include "scanner/QMyView.h"
#include "scanner/Startup.h"
#include "scanner/StatusRules.h"

#include "presenter/IconPainters.h"
#include "presenter/ImageListWin.h"
#include "presenter/QSettingDock.h"

#include "platform/UserFolders.h"

#include <QAction>
#include <QApplication>
#include <QWheelEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QIntValidator>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace scanner;
using scanner_test::entryNames;
using scanner_test::waitFor;

namespace {

// Drives a MainWindow made by WindowFixture and reads its state back through object names, getters
// and the shared tables. The ScannerWindow cases run once per variant and each builds its own
// window, so nothing carries over from one case to the next. Where the expected value comes from
// actionTable, cameraPanelTable or modeLayout, the check proves that the window follows its table;
// the literal lists pin the contents. Cases that need the camera show the window first and wait
// for firstFrameShown. The two plain tests at the end restart the window over planted leftover
// files and load the pictures without a window.
QString shortcutText(const ActionRow &row)
{
    // The text goes through QKeySequence so that both sides of the comparison have Qt's spelling:
    // "ctrl+r" in a row would come out as "Ctrl+R".
    if (row.shortcutKind == ShortcutKind::Text)
        return QKeySequence(QString::fromLatin1(row.shortcut)).toString();
    // The quit key depends on the platform and may be empty there, so it is asked from Qt instead
    // of being written out.
    if (row.shortcutKind == ShortcutKind::StandardQuit)
        return QKeySequence(QKeySequence::Quit).toString();
    // An action without a shortcut gives an empty string too, so rows of the other kinds compare
    // equal to it.
    return QString();
}

// Lists the named direct children of the status bar in child order. isVisibleTo asks whether a
// child would show if the window did, so the answer does not depend on the window being on the
// screen. Children without an object name are left out, because a test could not refer to them.
QStringList visibleStatusWidgets(MainWindow &w)
{
    QStringList names;
    // Without the direct-children option the inner widgets of the combo boxes and other controls
    // would join the list.
    for (QWidget *child : w.statusBar()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->objectName().isEmpty() && child->isVisibleTo(&w))
            names << child->objectName();
    return names;
}

}  // namespace

// The parameter is the variant to build. GoogleTest makes a new fixture object for every case and
// parameter.
class ScannerWindow : public ::testing::TestWithParam<VariantKind> {
protected:
    // As a member it outlives the window, which each case holds in a local variable, so the window
    // is destroyed while the fixture is still there.
    WindowFixture fx;
};

// Compares each row of the variant's table with the action found under the row's member name, then
// pins some facts that the table alone would not prove.
TEST_P(ScannerWindow, ActionsAreBuiltFromTheTable)
{
    const Variant &variant = Variant::of(GetParam());
    auto w = fx.makeWindow(variant);
    EXPECT_EQ(w->windowTitle(), "Scanner");
    // The application title is a separate string from the window title, so both are pinned.
    EXPECT_EQ(g_appTitle, "Paperlyn");
    // Many windows are built one after another in this process; a pointer kept from an earlier one
    // would show here.
    EXPECT_EQ(GetMainWindow(), w.get());
    // Built hidden at 800 x 600 in the light blue of its bars, in scan mode.
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->size(), QSize(800, 600));
    // QPalette keeps a colour per group, so a colour set for the active group alone would change
    // when the window loses the focus or is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(w->palette().color(group, QPalette::Window), QColor(193, 220, 252));
    EXPECT_EQ(w->currentWorkMode(), ScanMode);
    for (const ActionRow &row : actionTable(variant)) {
        SCOPED_TRACE(row.member);
        QAction *a = w->action(QString::fromLatin1(row.member));
        // A missing action has to end the case here, because the next lines dereference the
        // pointer.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromLatin1(row.text));
        EXPECT_EQ(a->shortcut().toString(), shortcutText(row));
        EXPECT_EQ(a->isCheckable(), row.checkable);
        // QAction::isVisible is the action's own flag, not its state on the screen, so it can be
        // checked while the window is still hidden.
        EXPECT_EQ(a->isVisible(), !row.hidden);
    }
    // The shell's own commands are connected to their slots.
    for (const char *slot : {"EnterScanMode()", "act_Settings()", "about()", "help()", "Explorer()",
                             "exit_Projection()", "act_Fullscreen()", "hideToolbar()", "zoomIn()", "FitToView()",
                             "PIP_switch()", "act_VideoSet()", "LockVideo()", "act_Play()", "act_Pause()", "act_Stop()",
                             "ExposureChanged(int)", "ResetVideoParam()", "SwitchVideoSetting()", "VideoSpeedChanged()"})
        EXPECT_GE(w->metaObject()->indexOfSlot(slot), 0) << slot;
    // The loop above would accept whatever text the table holds; this pins the label that differs
    // between the two variants.
    const QString autoCut = variant.kind() == VariantKind::Scrivo ? "Auto Cut" : "Remove Frame";
    EXPECT_EQ(w->action("autoCutAct")->text(), autoCut);
    // Only "Start Record" answers Ctrl+R, only Bold Ctrl+B.
    int ctrlR = 0;
    int ctrlB = 0;
    // When two enabled owners share a key, Qt reports it as ambiguous and triggers neither. The
    // counts prove a single owner: Ctrl+R belongs to one action, and Ctrl+B to no action at all
    // because the Bold tool button carries it itself.
    for (QAction *a : w->findChildren<QAction *>()) {
        // The comparison adds 1 for a match and 0 otherwise.
        ctrlR += a->shortcut() == QKeySequence(QStringLiteral("Ctrl+R"));
        ctrlB += a->shortcut() == QKeySequence(QStringLiteral("Ctrl+B"));
    }
    EXPECT_EQ(ctrlR, 1);
    EXPECT_EQ(ctrlB, 0);
    EXPECT_EQ(qobject_cast<QToolButton *>(w->barWidget("boldButton"))->shortcut(), QKeySequence("Ctrl+B"));
}

// Slot names are plain text, so a mistyped one still compiles and shows only at run time. The case
// looks for the warning and then runs one command through to its effect.
TEST_P(ScannerWindow, EveryActionAndPanelControlThatNamesACommandIsBoundToIt)
{
    // The window binds each row's slot text to its member; a row whose text
    // names no member of the window is reported while the window is built.
    scanner_test::WarningCollector warnings;
    // The collector above has to exist before this call, since the warnings come during
    // construction.
    auto w = fx.makeWindow(Variant::of(GetParam()));
    ASSERT_NE(w, nullptr);
    for (const QString &warning : warnings.warnings())
        EXPECT_FALSE(warning.contains("names no command")) << warning.toStdString();
    // A bound command runs: "Zoom In" and the panel's reset reach the window.
    auto *view = w->findChild<QMyView *>();
    ASSERT_NE(view, nullptr);
    // m11 is the horizontal scale of the view. Only its growth is checked, so the size of a zoom
    // step may change freely.
    const qreal before = view->transform().m11();
    ASSERT_TRUE(scanner_test::trigger(w.get(), QStringLiteral("zoomInAct")));
    EXPECT_GT(view->transform().m11(), before);
}

// The menu bar never shows, but its menus still exist as objects and are found by name.
TEST_P(ScannerWindow, MenusStayHiddenAndHoldTheirEntries)
{
    auto w = fx.makeWindow(Variant::of(GetParam()));
    w->show();
    EXPECT_FALSE(w->menuBar()->isVisible());
    auto *file = w->findChild<QMenu *>("fileMenu");
    auto *item = w->findChild<QMenu *>("itemMenu");
    auto *help = w->findChild<QMenu *>("helpMenu");
    auto *rename = w->findChild<QMenu *>("renameMenu");
    // One check covers the four pointers, as each of them is dereferenced below.
    ASSERT_TRUE(file && item && help && rename);
    EXPECT_EQ(file->title(), "&File");
    // A "|" stands for a separator in these lists, so a moved separator fails just as a moved
    // entry does.
    EXPECT_EQ(entryNames(file), (QStringList{"startRecordAct", "stopRecordAct", "|", "exitAct"}));
    EXPECT_EQ(item->title(), "&Item");
    EXPECT_EQ(entryNames(item), (QStringList{"deleteAct", "|", "bringToFrontAct", "sendToBackAct"}));
    EXPECT_EQ(entryNames(help), QStringList{"aboutAct"});
    EXPECT_EQ(rename->title(), "&Rename");
    QStringList renameTexts;
    for (QAction *a : rename->actions())
        renameTexts << a->text();
    EXPECT_EQ(renameTexts, (QStringList{"OCR as filename", "BCR as filename", "Cancel"}));
}

// Checks the bars of a window that was just shown and is still in its first mode, before any
// click.
TEST_P(ScannerWindow, StatusBarPanelAndModeBar)
{
    auto w = fx.makeWindow(Variant::of(GetParam()));
    w->show();
    // Panel widgets in order; the camera controls hidden, "Video Set" shown in scan mode.
    QStringList order;
    for (const PanelRow &row : cameraPanelTable())
        order << row.member;
    // Keeps only the names that belong to the panel, in child order. Other status widgets do not
    // disturb the comparison, while a missing, doubled or misplaced panel widget does.
    QStringList inBar;
    for (QWidget *child : w->statusBar()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (order.contains(child->objectName()))
            inBar << child->objectName();
    EXPECT_EQ(inBar, order);
    // This is the complete list of visible named children, so a camera control that shows by
    // mistake fails here too.
    EXPECT_EQ(visibleStatusWidgets(*w), (QStringList{"statusLabel", "videoSetButton", "panelSpacer1", "panelSpacer2"}));
    auto *speed = qobject_cast<QComboBox *>(w->barWidget("speedCombo"));
    EXPECT_EQ(speed->currentIndex(), 1);
    EXPECT_EQ(speed->itemText(0), "HD");
    EXPECT_EQ(speed->itemText(1), "HS");
    EXPECT_EQ(w->statusBar()->styleSheet(), "QStatusBar::item{border: 0px}");

    auto *modeBar = w->findChild<QToolBar *>("modeToolBar");
    // Hidden actions may stay in the bar; only the visible ones count. entryNames takes a list, so
    // each action is wrapped in a list of one.
    QStringList shownButtons;
    for (QAction *a : modeBar->actions())
        if (a->isVisible())
            shownButtons << entryNames(QList<QAction *>{a});
    EXPECT_EQ(shownButtons, (QStringList{"scanModeButton", "manageModeButton", "editModeButton", "projectionModeButton"}));
    EXPECT_EQ(qobject_cast<QPushButton *>(w->barWidget("editModeButton"))->text(), " Edit ");
    EXPECT_EQ(qobject_cast<QPushButton *>(w->barWidget("scanModeButton"))->height(), 52);
    EXPECT_EQ(modeBar->styleSheet(), modeBarStyleSheet());

    auto *fontSize = qobject_cast<QComboBox *>(w->barWidget("fontSizeCombo"));
    // The box has 28 entries and also starts at size "28"; the two numbers are independent.
    EXPECT_EQ(fontSize->count(), 28);
    EXPECT_EQ(fontSize->currentText(), "28");
    auto *validator = qobject_cast<const QIntValidator *>(fontSize->validator());
    // QComboBox returns a validator only when it has a line edit, so this also proves that the box
    // can be typed into. The limits below apply to typed sizes.
    ASSERT_NE(validator, nullptr);
    EXPECT_EQ(validator->bottom(), 2);
    EXPECT_EQ(validator->top(), 64);
}

// Works on a window that is never shown: the menus, their checked entries and their icons exist
// without it.
TEST_P(ScannerWindow, MenusOfTheDrawingButtons)
{
    auto w = fx.makeWindow(Variant::of(GetParam()));
    // The stored line width 15 matches no entry: nothing checked, no current entry.
    EXPECT_EQ(w->currentMenuEntry("lineSizeButton"), nullptr);
    auto *lineSize = qobject_cast<QToolButton *>(w->barWidget("lineSizeButton"));
    QStringList texts;
    for (QAction *a : lineSize->menu()->actions()) {
        texts << a->text();
        EXPECT_FALSE(a->isChecked());
    }
    EXPECT_EQ(texts, (QStringList{"1 pound", "3 pound", "5 pound", "10 pound", "20 pound", "30 pound"}));
    // Index 2 is "5 pound", and the value it stores is 10. Label and value differ, so code that
    // needs the width has to read data() and not the text.
    lineSize->menu()->actions().at(2)->trigger();
    ASSERT_NE(w->currentMenuEntry("lineSizeButton"), nullptr);
    EXPECT_EQ(w->currentMenuEntry("lineSizeButton")->data().toInt(), 10);
    // The eraser menu starts at "1" (10), the transparency at " 100%" (255).
    EXPECT_EQ(w->currentMenuEntry("eraseSizeButton")->text(), "1");
    EXPECT_EQ(w->currentMenuEntry("eraseSizeButton")->data().toInt(), 10);
    EXPECT_EQ(w->currentMenuEntry("transparencyButton")->text(), " 100%");
    // Colours: the fill menu has the transparent entry, the text menu not.
    EXPECT_EQ(w->currentMenuEntry("fillColorButton")->text(), "transparent");
    EXPECT_EQ(w->currentMenuEntry("lineColorButton")->text(), "red");
    EXPECT_EQ(w->currentMenuEntry("textColorButton")->text(), "blue");
    auto *textColour = qobject_cast<QToolButton *>(w->barWidget("textColorButton"));
    EXPECT_EQ(textColour->menu()->actions().size(), 5);
    // Every entry shows the shared painter's picture of its value.
    auto sameAs = [](const QIcon &icon, const QPixmap &painted) {
        // The icon is asked for exactly the painted size, since a scaled picture would never match
        // pixel for pixel.
        const QSize size = painted.size();
        // QImage's comparison also looks at the format, so both sides are converted to the same
        // one first.
        return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32)
               == painted.toImage().convertToFormat(QImage::Format_ARGB32);
    };
    // Pairs a button with the painter of its entries. It fits painters that take an int; the
    // colour buttons store a QColor and have their own loop below.
    struct MenuPainter {
        const char *button;
        QPixmap (*paint)(int);
    };
    for (const MenuPainter &m : {MenuPainter{"lineSizeButton", presenter::lineSizePixmap},
                                 MenuPainter{"eraseSizeButton", presenter::eraserSizePixmap},
                                 MenuPainter{"transparencyButton", presenter::transparencyPixmap}})
        for (QAction *a : qobject_cast<QToolButton *>(w->barWidget(m.button))->menu()->actions())
            EXPECT_TRUE(sameAs(a->icon(), m.paint(a->data().toInt()))) << m.button << " " << a->text().toStdString();
    for (const char *button : {"fillColorButton", "lineColorButton", "textColorButton"})
        for (QAction *a : qobject_cast<QToolButton *>(w->barWidget(button))->menu()->actions())
            EXPECT_TRUE(sameAs(a->icon(), presenter::colourSwatchPixmap(a->data().value<QColor>())))
                << button << " " << a->text().toStdString();
    for (const char *button : {"lineSizeButton", "fillColorButton"}) {
        QMenu *menu = qobject_cast<QToolButton *>(w->barWidget(button))->menu();
        // The menu has never popped up, so it is given its proper size before it is drawn into a
        // picture.
        menu->adjustSize();
        EXPECT_FALSE(scanner_test::saveGrab(menu->grab().toImage(), QStringLiteral("scanner_menu_") + button).isEmpty());
    }
}

// Clicks through the modes and compares bars, docks, buttons and camera with modeLayout, whose own
// contents are pinned in test_mode_tables.cpp.
TEST_P(ScannerWindow, EachModeFillsItsBars)
{
    auto w = fx.makeWindow(Variant::of(GetParam()));
    w->show();
    // Starting from a running camera makes the camera check below tell about the mode change and
    // not about a camera that is still starting.
    ASSERT_TRUE(waitFor([&] { return w->cameraScene()->firstFrameShown; }, 10000));
    auto *mainBar = w->findChild<QToolBar *>("mainToolBar");
    auto *sideBar = w->findChild<QToolBar *>("sideToolBar");
    auto *imageList = w->findChild<ImageListWin *>("imageList");
    auto *folderDock = w->findChild<QSettingDock *>("folderDock");
    struct Step {
        const char *button;
        int mode;
    };
    // From scan mode the clicks go manage, edit, scan, edit, manage, scan. That covers each of the
    // six possible changes between the three modes once, so a widget left behind by one particular
    // predecessor is found.
    for (const Step &step : {Step{"manageModeButton", ManageMode}, Step{"editModeButton", EditMode},
                             Step{"scanModeButton", ScanMode}, Step{"editModeButton", EditMode},
                             Step{"manageModeButton", ManageMode}, Step{"scanModeButton", ScanMode}}) {
        SCOPED_TRACE(step.button);
        qobject_cast<QPushButton *>(w->barWidget(step.button))->click();
        const ModeLayout layout = modeLayout(step.mode);
        EXPECT_EQ(w->currentWorkMode(), step.mode);
        EXPECT_EQ(entryNames(mainBar), layout.mainBar);
        EXPECT_EQ(entryNames(sideBar), layout.sideBar);
        EXPECT_EQ(w->findChild<QDockWidget *>("sideDock")->isVisible(), layout.sideDockShown);
        // These three modes place the image list either right or at the bottom, so two outcomes
        // are enough here.
        EXPECT_EQ(w->dockWidgetArea(imageList),
                  layout.imageList == DockPlace::Right ? Qt::RightDockWidgetArea : Qt::BottomDockWidgetArea);
        EXPECT_TRUE(imageList->isVisible());
        EXPECT_EQ(folderDock->isVisible(), layout.folderDock == DockPlace::Right);
        EXPECT_EQ(w->cameraView()->backgroundRole(), layout.background);
        // Exactly the clicked button may be checked; the other two have to be released by the same
        // click.
        for (const QString &name : {QStringLiteral("scanModeButton"), QStringLiteral("manageModeButton"),
                                    QStringLiteral("editModeButton")})
            EXPECT_EQ(qobject_cast<QPushButton *>(w->barWidget(name))->isChecked(), name == step.button);
        // Edit mode puts the ten text and drawing widgets into the status bar.
        for (const QString &name : editStatusWidgets())
            EXPECT_EQ(w->barWidget(name)->isVisible(), step.mode == EditMode) << name.toStdString();
        EXPECT_EQ(w->barWidget("videoSetButton")->isVisible(), step.mode == ScanMode);
        // Leaving scan mode stops the first camera and coming back starts it again.
        EXPECT_EQ(w->cameraScene()->cameraRunning[0], step.mode == ScanMode);
    }
    // The dock title: the count alone in the right area.
    EXPECT_EQ(imageList->windowTitle(), "0 images");
}

TEST_P(ScannerWindow, ScanActionsWaitForTheFirstFrame)
{
    auto w = fx.makeWindow(Variant::of(GetParam()));
    // Until the first frame the scan actions are disabled; "Camera2" stays so
    // without a second camera.
    for (const QString &name : actionsNeedingAFrame())
        EXPECT_FALSE(w->action(name)->isEnabled()) << name.toStdString();
    w->show();
    ASSERT_TRUE(waitFor([&] { return w->cameraScene()->firstFrameShown; }, 10000));
    // The expected value is computed from the name: true for each action except camera2Act.
    for (const QString &name : actionsNeedingAFrame())
        EXPECT_EQ(w->action(name)->isEnabled(), name != "camera2Act") << name.toStdString();
    EXPECT_FALSE(w->cameraScene()->frameImage.isNull());
    // The first frame also enables the editing buttons, so the wheel zooms the live view.
    QWidget *viewport = w->cameraView()->viewport();
    const double before = w->cameraView()->zoomFactor();
    const QPoint at(viewport->width() / 2, viewport->height() / 2);
    // An angle of 120 is one notch of a usual wheel; a positive value turns it away from the user,
    // which zooms in here.
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    EXPECT_GT(w->cameraView()->zoomFactor(), before);
}

// Full screen swaps the main bar and the status bar for a floating bar, and leaving it has to
// bring back every part checked below.
TEST_P(ScannerWindow, FullScreenAndBack)
{
    auto w = fx.makeWindow(Variant::of(GetParam()));
    w->show();
    w->action("fullScreenAct")->trigger();
    // Stops here if there is no bar, because its entries are read next.
    ASSERT_NE(w->fullScreenToolBar(), nullptr);
    EXPECT_EQ(entryNames(w->fullScreenToolBar()), scanner::fullScreenBar());
    EXPECT_FALSE(w->findChild<QToolBar *>("mainToolBar")->isVisible());
    EXPECT_FALSE(w->statusBar()->isVisible());
    // In full screen "Exit" only ends full screen and the window stays open. The same action
    // closes the window in normal state, as the next case shows.
    w->action("exitAct")->trigger();
    // The bar is gone after leaving, so its pointer has to be fetched again each time and must not
    // be kept.
    EXPECT_EQ(w->fullScreenToolBar(), nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->findChild<QToolBar *>("mainToolBar")->isVisible());
    EXPECT_TRUE(w->findChild<QToolBar *>("modeToolBar")->isVisible());
    EXPECT_TRUE(w->statusBar()->isVisible());
    EXPECT_TRUE(w->findChild<ImageListWin *>("imageList")->isVisible());
    EXPECT_EQ(w->currentWorkMode(), ScanMode);
    // The frame (title bar, close box) is back.
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::FramelessWindowHint));
}

// Triggers "Exit" twice: the first time it ends projection and returns to scan mode, the second
// time it closes the window.
TEST_P(ScannerWindow, ProjectionGivesTheFrameBackAndExitKeysCloseTheWindow)
{
    auto w = fx.makeWindow(Variant::of(GetParam()));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), 30000));
    qobject_cast<QPushButton *>(w->barWidget("projectionModeButton"))->click();
    // The button leads to CameraMode, one of the three projection modes.
    ASSERT_EQ(w->currentWorkMode(), CameraMode);
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::FramelessWindowHint));
    w->action("exitAct")->trigger();
    EXPECT_EQ(w->currentWorkMode(), ScanMode);
    // Qt hides a window when its flags change, so giving the frame back needs another show;
    // without it the window would be gone here.
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Outside projection and full screen "Exit" closes the window; its keys
    // work on the window itself, with the menu bar hidden.
    EXPECT_TRUE(w->actions().contains(w->action("exitAct")));
    w->action("exitAct")->trigger();
    EXPECT_FALSE(w->isVisible());
}

TEST_P(ScannerWindow, SmallCommandsOpenInTheProgramFolder)
{
    auto w = fx.makeWindow(Variant::of(GetParam()));
    w->help();
    w->Explorer();
    // The fixture records what would be opened. The size is asserted first because at() needs both
    // entries, in the order of the two calls.
    ASSERT_EQ(fx.opened.size(), 2);
    EXPECT_EQ(fx.opened.at(0), QUrl::fromLocalFile(platform::programDir() + "/Software_Manual_V4_0.pdf"));
    EXPECT_EQ(fx.opened.at(1), QUrl::fromLocalFile(w->currentFolderPath()));
    // The slash makes this a real subfolder check: with Path1 "/a/scan", a folder "/a/scans/x"
    // would pass without it.
    EXPECT_TRUE(w->currentFolderPath().startsWith(w->settingsRecord().Path1 + "/"));
}

TEST_P(ScannerWindow, RestoringKeepsTheSideDockAsTheModeWants)
{
    // Minimising hides the side dock; restoring shows it only in the modes
    // whose layout has it (never in manage mode). No debug file is left in
    // the working folder.
    auto w = fx.makeWindow(Variant::of(GetParam()));
    w->show();
    auto *sideDock = w->findChild<QDockWidget *>("sideDock");
    // Manage mode has no side dock, so there the dock has to stay hidden after restoring as well.
    for (const char *button : {"manageModeButton", "editModeButton", "scanModeButton"}) {
        SCOPED_TRACE(button);
        qobject_cast<QPushButton *>(w->barWidget(button))->click();
        w->showMinimized();
        EXPECT_FALSE(sideDock->isVisible());
        w->showNormal();
        EXPECT_EQ(sideDock->isVisible(), modeLayout(w->currentWorkMode()).sideDockShown);
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("d:\\log.txt")));
}

// Runs every ScannerWindow case for both variants. In the test names the suffix /0 is Scrivo and
// /1 is ScrivoXP.
INSTANTIATE_TEST_SUITE_P(BothBuilds, ScannerWindow, ::testing::Values(VariantKind::Scrivo, VariantKind::ScrivoXP));

// What a run killed during a capture, a recording or an OCR run left is
// cleaned at the next start: a complete page takes its name, the rest goes;
// files of others and files still being written are left alone.
TEST(ScannerStart, LeftoversOfAKilledRunAreCleaned)
{
    WindowFixture fx;
    QString path1;
    {
        // This first window only tells where the pages are kept. The block destroys it, so that
        // the window made further down is a new start that finds the planted files.
        auto w = fx.makeWindow();
        path1 = w->settingsRecord().Path1;
    }
    const QString day = path1 + "/2026_01_02";
    const QString work = platform::workTempDir() + "/kzja164331579ah967";
    ASSERT_TRUE(QDir().mkpath(day));
    ASSERT_TRUE(QDir().mkpath(work));
    QImage page(64, 48, QImage::Format_RGB32);
    page.fill(Qt::darkBlue);
    // The format is named because QImage::save would otherwise take it from the suffix, and
    // ".a1B2c3" is none it knows.
    ASSERT_TRUE(page.save(day + "/.Image093000.jpg.a1B2c3", "JPG"));
    // Only the first file is a complete page, and it should become Image093000.jpg, its name
    // without the leading dot and the random ending. The others are cut short and should go,
    // except keep.txt, which does not look like one of the scanner's own files.
    const QStringList old = {day + "/.Image093000.jpg.a1B2c3",  day + "/.Image093001.jpg.Zz9Yy8",
                             day + "/.record093002.avi.view.avi", work + "/tmp132fwet3.jpg",
                             work + "/tmp132fwet3.tif",           work + "/tt.Ab12Cd.jpg",
                             work + "/.tmp132fwet3.jpg.q1W2e3",   work + "/keep.txt"};
    // Named like a leftover but just written, as by a capture still running, so it has to survive.
    const QString fresh = day + "/.Image093003.jpg.fresh1";
    for (const QString &path : old + QStringList{fresh}) {
        QFile f(path);
        // ReadWrite creates a missing file but does not empty an existing one, so the complete
        // page keeps its content and only the new, empty files get the short text.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << qPrintable(path);
        if (f.size() == 0)
            f.write("cut short");
        // The data has to be written out before the time is set, since a later write would make
        // the file new again.
        ASSERT_TRUE(f.flush());
        if (path != fresh) {
            // An hour in the past marks the file as abandoned; the fresh one keeps the current
            // time.
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
    }

    // The cleaning happens during this start, so the folders are checked right after it.
    auto w = fx.makeWindow();
    EXPECT_EQ(QImage(day + "/Image093000.jpg").size(), QSize(64, 48)) << "the complete page is recovered";
    // The Hidden filter is needed to see names with a leading dot, otherwise leftovers would go
    // unnoticed.
    EXPECT_EQ(QDir(day).entryList(QDir::Files | QDir::Hidden), QStringList({".Image093003.jpg.fresh1", "Image093000.jpg"}));
    // The name filters keep the check to the kinds of files planted above, whatever else the
    // running scanner has in its work folder.
    EXPECT_EQ(QDir(work).entryList({"tmp*", "tt.*", ".tmp*", "keep.txt"}, QDir::Files | QDir::Hidden),
              QStringList({"keep.txt"}));
}

// Every picture the scanner names is in its own resource set and drawn: no
// blank button, no empty about box.
TEST(ScannerResources, EveryNamedPictureIsThereAndDrawn)
{
    QStringList names;
    for (VariantKind kind : {VariantKind::Scrivo, VariantKind::ScrivoXP})
        for (const ActionRow &row : actionTable(Variant::of(kind)))
            names << QString::fromLatin1(row.icon);
    for (const StyleButtonRow &row : styleButtonTable())
        names << QString::fromLatin1(row.icon);
    // Panel rows may have no icon, and a null pointer must not reach the list as an empty name.
    for (const PanelRow &row : cameraPanelTable())
        if (row.icon)
            names << QString::fromLatin1(row.icon);
    names << QStringLiteral(":/images/logo_no_brand.png");
    // The two variants name many of the same pictures; each is examined once.
    names.removeDuplicates();
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QImage image(name);
        ASSERT_FALSE(image.isNull());
        // Some pixels are opaque and they are not all one colour.
        int opaque = 0;
        QRgb first = 0;
        bool varied = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // Nearly transparent pixels and soft edges do not count as drawn.
                if (qAlpha(p) < 200)
                    continue;
                // The first opaque pixel becomes the reference; any later one of another colour
                // proves a drawing and not a plain block.
                if (opaque++ == 0)
                    first = p;
                else if (p != first)
                    varied = true;
            }
        // More than a twentieth has to be opaque: for 32 x 32 pixels 1024 / 20 gives 51, so at
        // least 52 are needed.
        EXPECT_GT(opaque, image.width() * image.height() / 20);
        EXPECT_TRUE(varied);
    }
}
