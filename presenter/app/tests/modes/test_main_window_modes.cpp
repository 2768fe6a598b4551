// The work modes of Pictor's main window: the bars and the status bar of each
// mode, the guards of the mode slots, the docks of the manage mode, the large
// screen sizes and the two-sided scan switch.
#include "presenter/CaptureCameraSource.h"
#include "pictor/DiagramScene.h"
#include "pictor/MainWindow.h"
#include "pictor/QMyView.h"
#include "presenter/WorkModes.h"

#include "pictor_testsupport/WindowTest.h"

#include "presenter/ImageListWin.h"
#include "presenter/QSettingDock.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QFontComboBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace pictor_test;

// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads must sit in the
// namespace that QString belongs to. The macros open that namespace when Qt is built with one and
// expand to nothing otherwise.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
// Prints a list as one braced line without quotes: "fontCombo" and "boldBtn" give {fontCombo,
// boldBtn}. A failed comparison of two bars can then be read side by side.
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}';
}
QT_END_NAMESPACE

namespace {

// Widgets of the status bar's layout, left to right, each once.
void collectLayout(QLayout *layout, QStringList &out)
{
    // Only reads the layout, depth first. An item that is neither a widget nor a layout, such as a
    // stretch, is skipped. The contains() check works on object names, so several unnamed widgets
    // would leave a single empty entry.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *w = item->widget()) {
            if (!out.contains(w->objectName()))
                out << w->objectName();
        } else if (QLayout *inner = item->layout()) {
            // Recursing at the item's own place, rather than after the loop, keeps the result in
            // left-to-right order across nested layouts.
            collectLayout(inner, out);
        }
    }
}

// Lists what the layout holds without looking at visibility, so a hidden widget is included too.
// Callers that care about one mode's widgets must filter the result.
QStringList statusOrder(QStatusBar *bar)
{
    QStringList all;
    collectLayout(bar->layout(), all);
    return all;
}

// Maps a mode number to its slot. The numbers are those that currentWorkMode() reports afterwards,
// which EachModeBuildsItsBarsAndStatusBar relies on. FAIL() needs a void function and leaves only
// this helper: the calling test is marked failed but runs on.
void enter(MainWindow *w, int mode)
{
    switch (mode) {
    case 0: w->EnterScanMode(); break;
    case 1: w->EnterManageMode(); break;
    case 2: w->EnterEditMode(); break;
    case 4: w->Enter_Projection_whiteBoardMode(); break;
    case 5: w->Enter_Projection_pictureMode(); break;
    case 6: w->Enter_Projection_cameraMode(); break;
    case 9: w->Enter_CompareMode(); break;
    case 10: w->EnterDesktopMode(); break;
    case 11: w->EnterPPT(); break;
    default: FAIL() << "no mode " << mode;
    }
}

// The expected lists are compared whole with what entryNames() returns, so the order matters and
// so do the place and number of the "|" entries.
const QStringList kScanTop = {"colorScanAct", "grayScanAct",  "bwScanAct",   "negativeScanAct", "|", "secondCameraAct",
                              "|",            "selectAreaBtn", "|",          "settingsBtn",     "aboutAct"};
// This set and the next two are expected in the font, tools and pointer bars of every mode from 4
// upwards in the table; modes 0 to 2 expect those three bars to be empty.
const QStringList kFontSet = {"fontCombo", "fontSizeCombo", "textColorBtn", "boldBtn", "italicBtn", "underlineBtn"};
const QStringList kToolsSet = {"lineColorBtn", "fillColorBtn", "lineSizeBtn", "transparencyBtn", "|"};
const QStringList kPointerSet = {"ellipseBtn",  "rectBtn",  "triangleBtn", "freeHandBtn",      "textBtn",
                                 "eraserBtn",   "eraseSizeBtn", "deleteItemAct", "clearBtn",    "moveToolAct",
                                 "|",           "mouseToolAct", "|",         "saveToPictureAct", "folderAct",
                                 "extensionAct"};
// The image list's button leads from the live view to the pictures.
const QStringList kProjectionStatus = {
    "imageListBtn",  "spacerWidgetA", "videoSetBtn", "highSpeedBtn", "outputSizeCombo", "highDefinitionBtn", "zoomOutBtn",
    "zoomSlider",    "zoomInBtn",   "fitViewBtn",   "fullSizeBtn",     "turnLeftBtn",       "rotateSlider",
    "turnRightBtn",  "gapLabelA",   "lockBtn",      "deskewBtn",       "selectAreaBtn",     "captureBtn",
    "gapLabelB",     "pipBtn",      "switchCameraBtn", "fullScreenBtn", "spacerWidgetB"};
// Each name is looked up on its own, so the order here has no meaning, unlike in
// kProjectionStatus. The camera controls are included although modes 4 and 5 hide them; the test
// makes that exception itself.
const QStringList kProjectionShown = {"zoomInBtn",     "zoomOutBtn",   "fitViewBtn",     "fullSizeBtn",
                                      "turnLeftBtn",   "turnRightBtn", "fullScreenBtn",  "zoomSlider",
                                      "rotateSlider",  "outputSizeCombo", "lockBtn",     "captureBtn",
                                      "highDefinitionBtn", "videoSetBtn", "deskewBtn",   "highSpeedBtn",
                                      "spacerWidgetA", "spacerWidgetB", "gapLabelA",     "gapLabelB",
                                      "selectAreaBtn", "imageListBtn"};
// pipBtn and switchCameraBtn were hidden explicitly before and no mode shows them.
const QStringList kProjectionHidden = {"statusInfoLabel", "pipBtn", "switchCameraBtn"};

// One row of the table, filled by position. Most neighbouring fields have the same type, so
// swapping two of them still compiles but checks the wrong bar. An empty list in top, side, font,
// tools or pointer demands an empty bar, while an empty list in the later fields checks nothing.
struct ModeCase {
    // A mode to pass through first, for rows whose result depends on where the window came from.
    // With -1 the window goes to the tested mode straight from the state build() leaves it in.
    int from;  // -1: the start mode
    int mode;
    QStringList top, side, font, tools, pointer;
    // Only the relative order of these names is checked; other widgets in the status bar are
    // ignored. A name may also stand in hidden, because being in the layout and being visible are
    // separate things.
    QStringList status;  // the mode's status-bar widgets in their order
    QStringList shown, hidden;
    // Names here may belong to actions or to widgets; the test's isEnabled helper tells them
    // apart.
    QStringList enabled, disabled;
    bool barsShown;  // modeBar and topBar
    bool sideDockShown;
};

// Gives nine rows: modes 0, 1, 2, 4, 5, 6, 9, 10 and 11. A new mode needs a row here and a case in
// enter().
QList<ModeCase> modeCases()
{
    QList<ModeCase> cases;
    cases << ModeCase{-1,
                      0,
                      kScanTop,
                      {"zoomOutBtn", "zoomInBtn", "fitViewBtn", "fullSizeBtn", "turnLeftBtn", "turnRightBtn"},
                      {},
                      {},
                      {},
                      {"statusInfoLabel", "videoSetBtn"},
                      {"videoSetBtn"},
                      // The label was hidden by the start mode: adding it again does not show it.
                      {"statusInfoLabel", "outputSizeCombo", "lockBtn", "captureBtn", "highDefinitionBtn",
                       "highSpeedBtn", "pipBtn", "switchCameraBtn"},
                      {},
                      {"colorScanAct", "grayScanAct", "bwScanAct", "negativeScanAct", "startRecordAct",
                       "twoSidedAct", "secondCameraAct", "switchCameraBtn"},
                      true,
                      true};
    // The side bar must hold restoreAct although its dock stays hidden: the content of a bar and
    // its visibility are checked separately.
    cases << ModeCase{-1,
                      1,
                      {"zoomOutBtn", "zoomInBtn", "fullSizeBtn", "fitViewBtn", "turnLeftBtn", "turnRightBtn", "|",
                       "settingsBtn", "aboutAct"},
                      {"restoreAct"},
                      {},
                      {},
                      {},
                      {"statusInfoLabel"},
                      {"statusInfoLabel"},
                      {"pipBtn", "switchCameraBtn"},
                      {},
                      {"switchCameraBtn"},
                      true,
                      false};
    // Serves both as the expected order and as the list of visible widgets, since the edit mode
    // shows each of these.
    const QStringList editStatus = {"fontCombo",    "fontSizeCombo", "textColorBtn", "boldBtn",     "italicBtn",
                                    "underlineBtn", "lineColorBtn",  "fillColorBtn", "lineSizeBtn", "transparencyBtn"};
    // The font and drawing controls belong to the status bar in this mode. A widget has one parent
    // at a time, so the font and tools bars, which hold them in the projection modes, must be
    // empty here.
    cases << ModeCase{-1,
                      2,
                      {"saveAct", "saveAsAct", "exportAct", "printAct", "|", "deskewAct", "removeFrameAct",
                       "selectAreaBtn", "cropAct", "removeBkg1Act", "removeBkg2Act", "autoProcessAct", "|",
                       "restoreAct", "|", "settingsBtn", "aboutAct"},
                      {"ellipseBtn", "rectBtn", "triangleBtn", "freeHandBtn", "textBtn", "eraserBtn", "eraseSizeBtn",
                       "moveToolAct", "deleteItemAct", "clearBtn", "|", "turnLeftBtn", "turnRightBtn", "fitViewBtn",
                       "fullSizeBtn", "zoomOutBtn", "zoomInBtn", "mirrorHAct", "mirrorVAct"},
                      {},
                      {},
                      {},
                      editStatus,
                      editStatus,
                      {"outputSizeCombo", "highDefinitionBtn", "lockBtn", "captureBtn", "videoSetBtn", "highSpeedBtn",
                       "pipBtn", "switchCameraBtn", "statusInfoLabel"},
                      {},
                      {"switchCameraBtn"},
                      true,
                      true};
    // Both modes share one expectation. Their shown list still names the camera controls, and the
    // test turns the check round for those when the mode is 4 or 5.
    for (int mode : {4, 5}) {
        cases << ModeCase{-1,        mode,           {},     {"restoreAct"},    kFontSet,
                          kToolsSet, kPointerSet,    kProjectionStatus, kProjectionShown, kProjectionHidden,
                          {},        {"switchCameraBtn"}, false, false};
    }
    // From the scan mode: the top bar keeps the scan mode's entries. The
    // camera mode then focuses pane 1, which shows no live camera here: the
    // focus hides the camera controls again.
    const QStringList cameraControls = {"videoSetBtn", "highSpeedBtn", "outputSizeCombo", "highDefinitionBtn",
                                        "deskewBtn",   "lockBtn",      "captureBtn"};
    // Takes the seven camera controls out of the 22 shown names, which leaves 15. The row below
    // adds the same seven to the three hidden names, so each control is still checked, only the
    // other way round.
    QStringList cameraShown = kProjectionShown;
    for (const QString &name : cameraControls)
        cameraShown.removeAll(name);
    cases << ModeCase{0,         6,           kScanTop,          {"restoreAct"}, kFontSet,
                      kToolsSet, kPointerSet, kProjectionStatus, cameraShown,    kProjectionHidden + cameraControls,
                      {},        {"switchCameraBtn"}, false, false};
    // Includes widgets that stay hidden in this mode, such as gapLabelD and the camera controls,
    // because their place in the layout is checked even when they cannot be seen.
    QStringList compareStatus = {"imageListBtn", "spacerWidgetA", "compareImageBtn", "compareCaptureBtn",
                                 "compareCameraBtn", "gapLabelA", "videoSetBtn", "highSpeedBtn", "outputSizeCombo",
                                 "highDefinitionBtn", "zoomOutBtn", "zoomSlider", "zoomInBtn", "fitViewBtn",
                                 "fullSizeBtn", "turnLeftBtn", "rotateSlider", "turnRightBtn", "gapLabelB",
                                 "compare1Btn", "compare2Btn", "compare3Btn", "compare4Btn", "compare8Btn",
                                 "compare16Btn", "gapLabelC", "lockBtn", "captureBtn", "gapLabelD", "pipBtn",
                                 "switchCameraBtn", "fullScreenBtn", "spacerWidgetB"};
    // The only row that requires enabled controls: the three compare source buttons must be usable
    // as soon as the mode is entered.
    cases << ModeCase{-1,
                      9,
                      {},
                      {"restoreAct"},
                      kFontSet,
                      kToolsSet,
                      kPointerSet,
                      compareStatus,
                      {"zoomInBtn", "zoomOutBtn", "fitViewBtn", "fullSizeBtn", "turnLeftBtn", "turnRightBtn",
                       "fullScreenBtn", "imageListBtn", "compareImageBtn", "compareCaptureBtn", "compareCameraBtn",
                       "zoomSlider", "rotateSlider", "compare1Btn", "compare2Btn", "compare3Btn", "compare4Btn",
                       "compare8Btn", "compare16Btn", "spacerWidgetA", "spacerWidgetB", "gapLabelA", "gapLabelB",
                       "gapLabelC"},
                      {"statusInfoLabel", "selectAreaBtn", "outputSizeCombo", "lockBtn", "captureBtn",
                       "highDefinitionBtn", "videoSetBtn", "highSpeedBtn", "gapLabelD", "pipBtn", "switchCameraBtn"},
                      {"compareImageBtn", "compareCaptureBtn", "compareCameraBtn"},
                      {"switchCameraBtn"},
                      false,
                      false};
    // With an empty status list the order check compares two empty lists and passes trivially. The
    // hidden names are what really tests the status bar of these two modes.
    for (int mode : {10, 11}) {
        // The status bar keeps only what the common removals leave.
        cases << ModeCase{-1,
                          mode,
                          {},
                          {"restoreAct"},
                          kFontSet,
                          kToolsSet,
                          kPointerSet,
                          {},
                          {},
                          // The camera controls that the removals show again go with the focus on
                          // pane 1, which shows no live camera here.
                          {"zoomInBtn", "zoomSlider", "compare1Btn", "gapLabelA", "deskewBtn", "statusInfoLabel",
                           "pipBtn", "switchCameraBtn", "outputSizeCombo", "lockBtn", "captureBtn"},
                          {},
                          {"switchCameraBtn"},
                          false,
                          false};
    }
    return cases;
}

// Adds lookup by object name to the window fixture. Both helpers search the whole object tree
// below the window and return null for an unknown name, so callers check the result before using
// it.
class ModesTest : public WindowTest {
protected:
    QWidget *named(const QString &name) { return window->findChild<QWidget *>(name); }
    // Needed next to named() because a QAction is a QObject but not a QWidget, so a search for
    // widgets never finds it.
    QObject *object(const QString &name) { return window->findChild<QObject *>(name); }
};

}  // namespace

// Runs each table row on a window of its own, so bars and hidden states left by one mode cannot
// influence the next row. Most checks are EXPECTs, so one run reports all differences of a row; a
// missing widget or an unexposed window ends the whole test.
TEST_F(ModesTest, EachModeBuildsItsBarsAndStatusBar)
{
    for (const ModeCase &c : modeCases()) {
        // Adds the row to every failure message inside the loop body, which would otherwise not
        // tell which mode failed.
        SCOPED_TRACE(QStringLiteral("mode %1 from %2").arg(c.mode).arg(c.from).toStdString());
        MainWindow *w = build();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 30000));
        if (c.from >= 0)
            enter(w, c.from);
        enter(w, c.mode);
        EXPECT_EQ(w->currentWorkMode(), c.mode);

        EXPECT_EQ(entryNames(w->topBar), c.top);
        EXPECT_EQ(entryNames(w->sideBar), c.side);
        EXPECT_EQ(entryNames(w->fontBar), c.font);
        EXPECT_EQ(entryNames(w->toolsBar), c.tools);
        EXPECT_EQ(entryNames(w->pointerBar), c.pointer);

        // The mode's widgets sit in the status bar in the table's order.
        QStringList order;
        // Keeps the layout's order but drops names the row does not mention. If the layout gave
        // statusInfoLabel, zoomInBtn, videoSetBtn, the scan row would compare just the first and
        // the last. A missing widget shows up as well, because the lists then differ.
        for (const QString &name : statusOrder(w->statusBar))
            if (c.status.contains(name))
                order << name;
        EXPECT_EQ(order, c.status);
        for (const QString &name : c.status) {
            QWidget *widget = named(name);
            ASSERT_NE(widget, nullptr) << name.toStdString();
            // The widgets move between bars from mode to mode, so the parent shows that the status
            // bar really owns them now.
            EXPECT_EQ(widget->parentWidget(), w->statusBar) << name.toStdString();
        }
        // The whiteboard and picture modes show no live camera: the focused
        // pane's camera rule hides its controls after the bars are built.
        const QStringList cameraControls{"highSpeedBtn", "highDefinitionBtn", "videoSetBtn", "outputSizeCombo",
                                         "deskewBtn",    "lockBtn",           "captureBtn"};
        // Mode 6 is left out although it has no live camera here either: its row already lists the
        // camera controls as hidden.
        const bool noLiveCamera = c.mode == 4 || c.mode == 5;
        for (const QString &name : c.shown) {
            ASSERT_NE(named(name), nullptr) << name.toStdString();
            // Checks both directions at once. In mode 4 lockBtn must be hidden and zoomInBtn must
            // not; in mode 9 no listed name may be hidden. isHidden() reports the widget's own
            // hide state, so a hidden parent does not make it true.
            EXPECT_EQ(named(name)->isHidden(), noLiveCamera && cameraControls.contains(name)) << name.toStdString();
        }
        for (const QString &name : c.hidden) {
            ASSERT_NE(named(name), nullptr) << name.toStdString();
            EXPECT_TRUE(named(name)->isHidden()) << name.toStdString();
        }
        // Tries the name as an action first, then as a widget. qobject_cast returns null for a
        // null object, so a missing name reaches ADD_FAILURE. That matters for the disabled list,
        // where the returned false alone would look like a pass. An ASSERT cannot be used, because
        // the lambda returns a value.
        const auto isEnabled = [&](const QString &name) {
            QObject *o = object(name);
            if (auto *a = qobject_cast<QAction *>(o))
                return a->isEnabled();
            if (auto *wd = qobject_cast<QWidget *>(o))
                return wd->isEnabled();
            ADD_FAILURE() << "no control " << name.toStdString();
            return false;
        };
        for (const QString &name : c.enabled)
            EXPECT_TRUE(isEnabled(name)) << name.toStdString();
        for (const QString &name : c.disabled)
            EXPECT_FALSE(isEnabled(name)) << name.toStdString();

        // The table says shown and the widget answers hidden, hence the negation. The same holds
        // for the next two checks.
        EXPECT_EQ(w->modeBar->isHidden(), !c.barsShown);
        EXPECT_EQ(w->topBar->isHidden(), !c.barsShown);
        EXPECT_EQ(w->sideBarDock.isHidden(), !c.sideDockShown);
        EXPECT_TRUE(w->fontBarDock.isHidden());
        // Modes 0 to 2 keep the status bar and do without the pointer bar. The modes above them
        // use the pointer bar, so its save action is checked instead.
        if (c.mode <= 2) {
            EXPECT_TRUE(w->pointerBarDock.isHidden());
            EXPECT_TRUE(w->pointerBar->isHidden());
            EXPECT_FALSE(w->statusBar->isHidden());
        } else {
            EXPECT_EQ(w->saveToPictureAct->iconText(), QStringLiteral("Capture to Picture"));
            EXPECT_TRUE(w->saveToPictureAct->isEnabled());
        }
        // Modes 10 and 11 are left out because they hide the main window;
        // DesktopAndPresentationModesHideTheWindowAndUsePaneOne checks their pointer dock.
        if (c.mode == 4 || c.mode == 5 || c.mode == 6 || c.mode == 9) {
            // The floating bars come up once the window settled.
            EXPECT_TRUE(w->projectionBarsDue());
            // The bars must still be due right after the slot returned, so the check above has to
            // come before this wait, which gives pending events the chance to run.
            EXPECT_TRUE(waitFor([&] { return !w->projectionBarsDue(); }));
            EXPECT_TRUE(w->pointerBarDock.isVisible());
        }
        // Destroys the window before the next row builds its own. The pointer w dangles from here
        // on, so nothing may use it after this.
        window.reset();
    }
}

// Every mode's layout sets sizes Qt takes: no "Negative sizes" or "largest
// allowed size" warning on the console, from the start on.
TEST_F(ModesTest, LayoutsAskNoImpossibleSize)
{
    // Has to exist before build(), otherwise warnings raised while the window is constructed would
    // be missed.
    WarningCollector collector;
    MainWindow *w = build();
    // All steps use one window, so sizes left by one mode meet the layout of the next. The last 0
    // and 2 go back from the projection modes to modes already visited, which repeats their layout
    // from a different starting state.
    for (int mode : {0, 1, 2, 6, 9, 4, 5, 0, 2}) {
        SCOPED_TRACE(mode);
        enter(w, mode);
    }
    QStringList sizes;
    // Keeps just the two messages QWidget prints for sizes it cannot take. Other warnings do not
    // fail this test.
    for (const QString &warning : collector.warnings())
        if (warning.contains(QLatin1String("Negative sizes")) || warning.contains(QLatin1String("largest allowed")))
            sizes << warning;
    EXPECT_TRUE(sizes.isEmpty()) << sizes.join('\n').toStdString();
}

// Takes one window through scan, camera, edit and scan mode again. The blocks depend on this
// order: each checks what the latest mode changed and, at the end, what survived.
TEST_F(ModesTest, ModeSpecificLooks)
{
    MainWindow *w = build();
    w->EnterScanMode();
    EXPECT_EQ(w->fullScreenBtn->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    for (QToolButton *b : {w->zoomInBtn, w->zoomOutBtn, w->fitViewBtn, w->fullSizeBtn, w->turnLeftBtn, w->turnRightBtn,
                           w->fullScreenBtn}) {
        // All seven buttons must have lost the bar button picture in the scan mode. The full
        // screen button shares the style sheet but differs in showing text under its icon, so it
        // is left out of the icon-only check.
        EXPECT_TRUE(b->styleSheet().contains(QLatin1String("border-image: url();")));
        if (b != w->fullScreenBtn) {
            EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
        }
    }
    // QIcon has no equality operator, so both icons are rendered at the same size and compared as
    // images.
    EXPECT_EQ(w->colorScanAct->icon().pixmap(24).toImage(),
              QIcon(QStringLiteral(":/images/scan.png")).pixmap(24).toImage());
    EXPECT_EQ(w->negativeScanAct->icon().pixmap(24).toImage(),
              QIcon(QStringLiteral(":/images/scanInvert.png")).pixmap(24).toImage());
    EXPECT_NE(namedChild<ImageListWin>(w, "imageListDock")->titleBarWidget(), nullptr);
    EXPECT_EQ(w->dockWidgetArea(namedChild<ImageListWin>(w, "imageListDock")), Qt::RightDockWidgetArea);
    // Equal minimum and maximum mean a fixed width: the user cannot resize the list here.
    EXPECT_EQ(namedChild<ImageListWin>(w, "imageListDock")->minimumWidth(), 200);
    EXPECT_EQ(namedChild<ImageListWin>(w, "imageListDock")->maximumWidth(), 200);
    EXPECT_EQ(w->centralWidget(), w->activeView());
    EXPECT_EQ(w->activeView()->backgroundRole(), QPalette::Midlight);
    // The window starts frameless, so this proves that entering the scan mode took the hint away.
    EXPECT_FALSE(w->windowFlags() & Qt::FramelessWindowHint);

    w->Enter_Projection_cameraMode();
    // Projection: the bar button look on the view and deskew buttons.
    for (QToolButton *b : {w->deskewBtn, w->zoomInBtn, w->fullScreenBtn, w->selectAreaBtn}) {
        EXPECT_TRUE(b->styleSheet().contains(QLatin1String(":/images/btnbkg.png"))) << b->objectName().toStdString();
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly) << b->objectName().toStdString();
    }
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w->activeScene(), w->paneScene(1));
    EXPECT_EQ(w->activeView(), paneViewOf(w, 1));
    ASSERT_NE(w->centralWidget(), nullptr);
    // In the projection modes the pane's view sits inside a container, so the central widget is
    // only its ancestor. In the scan mode the view itself is the central widget, as checked above
    // and again at the end.
    EXPECT_TRUE(w->centralWidget()->isAncestorOf(paneViewOf(w, 1)));
    EXPECT_TRUE(w->videoModeAct->isChecked());
    EXPECT_FALSE(w->pictureModeAct->isChecked());
    EXPECT_FALSE(w->whiteboardModeAct->isChecked());

    w->EnterEditMode();
    EXPECT_EQ(w->centralWidget(), editViewOf(w));
    EXPECT_EQ(editViewOf(w)->backgroundRole(), QPalette::Shadow);
    EXPECT_TRUE(w->editModeBtn->isChecked());
    EXPECT_FALSE(w->scanModeBtn->isChecked());
    // Views live on between the modes.
    w->EnterScanMode();
    // QMainWindow::setCentralWidget() disposes of the widget it replaces, so a view has to be
    // taken out first to live on. The pane view being back in the centre and the edit view still
    // being a child of the window show that both were kept.
    EXPECT_EQ(w->centralWidget(), paneViewOf(w, 1));
    EXPECT_EQ(editViewOf(w)->parentWidget(), w);
}

// No mode slot is called before the first checks: they describe the window exactly as build()
// leaves it.
TEST_F(ModesTest, TheProgramStartsInTheProjectionCameraMode)
{
    MainWindow *w = build();
    EXPECT_EQ(w->currentWorkMode(), presenter::CameraMode);
    EXPECT_TRUE(w->videoModeAct->isChecked());
    EXPECT_EQ(w->focusedPane(), 1);
    EXPECT_TRUE(w->modeBar->isHidden());
    EXPECT_EQ(entryNames(w->pointerBar), kPointerSet);
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(w->isVisible());  // main shows it
    EXPECT_TRUE(w->sideBarDock.isHidden());
    // The camera is not reopened during construction but by a timer, which must still be waiting
    // at this point with its 100 ms interval.
    EXPECT_TRUE(w->cameraReopening().pending);
    EXPECT_EQ(w->cameraReopening().intervalMs, 100);
    EXPECT_EQ(w->activeScene(), w->paneScene(1));
    // The compare mode's empty-pane tool bars do not stay behind.
    for (int pane = 1; pane <= 16; ++pane)
        EXPECT_TRUE(w->paneScene(pane)->paneToolBar()->isHidden()) << pane;
    // Entering the compare mode makes the tool bar of pane 2 appear, so the second loop tests a
    // real change and not just the state from the start.
    w->Enter_CompareMode();
    EXPECT_FALSE(w->paneScene(2)->paneToolBar()->isHidden());
    w->EnterScanMode();
    for (int pane = 1; pane <= 16; ++pane)
        EXPECT_TRUE(w->paneScene(pane)->paneToolBar()->isHidden()) << pane;
}

// The camera mode's delayed reopening does not reach into a mode the user
// chose before it ran: the compare pane's camera stays as the mode left it.
TEST_F(ModesTest, AModeChosenBeforeTheDelayedReopeningKeepsItsPanes)
{
    qputenv("SUITE_CAMERA", "virtual");
    presenter::CaptureCameraSource camera;
    // Must be set before build() so that the window starts with this camera source. The source is
    // a local object, which is why the window is destroyed before the end of the test.
    services->cameraOverride = &camera;
    MainWindow *w = build();
    // Without a camera assigned to pane 1, comparing its open state before and after would prove
    // nothing.
    ASSERT_GE(w->paneScene(1)->mainIndex(), 0);
    ASSERT_TRUE(w->cameraReopening().pending);
    w->Enter_CompareMode();
    ASSERT_EQ(w->currentWorkMode(), presenter::CompareMode);
    // Recorded after the mode was entered. Whether the camera is open or closed does not matter,
    // only that the late reopening leaves it as it is.
    const bool open = w->paneScene(1)->isCamera0Open();
    // Calling the slot by hand stands in for the timer's tick, so the result does not depend on
    // timing. The call has to clear the pending state without touching the pane.
    w->DoubleOpenCam0();  // the timer's next tick
    EXPECT_FALSE(w->cameraReopening().pending);
    EXPECT_EQ(w->paneScene(1)->isCamera0Open(), open);
    // 300 ms spans three of the 100 ms intervals, so a timer that kept running would have had time
    // to tick.
    QTest::qWait(300);
    EXPECT_EQ(w->paneScene(1)->isCamera0Open(), open);
    window.reset();  // before the camera listing it uses
}

// Tells an early return from a rebuild with a marker action: one added to a bar by hand survives
// when the slot returns early and is gone when the bar is filled again.
TEST_F(ModesTest, ScanModeRunsOnceAndPictureModeEveryTime)
{
    MainWindow *w = build();
    w->EnterScanMode();
    // Owned by the window and not by a bar, so it survives being dropped from one bar and can be
    // added to another.
    auto *marker = new QAction(QStringLiteral("marker"), w);
    marker->setObjectName(QStringLiteral("marker"));
    w->topBar->addAction(marker);
    // Unchecked by hand to show that the second call still sets the button marks, although it does
    // not rebuild the bars.
    w->scanModeBtn->setChecked(false);
    w->EnterScanMode();
    EXPECT_TRUE(entryNames(w->topBar).contains(QStringLiteral("marker")));  // not rebuilt
    EXPECT_TRUE(w->scanModeBtn->isChecked());                                // the marks are set again

    w->Enter_Projection_pictureMode();
    EXPECT_EQ(w->currentWorkMode(), presenter::PictureMode);
    // The first entry may already have asked for a file, so the number of requests is taken as a
    // base and only the increase is compared.
    const int asked = services->prompter.fileRequests().size();
    w->pointerBar->addAction(marker);
    w->Enter_Projection_pictureMode();
    EXPECT_FALSE(entryNames(w->pointerBar).contains(QStringLiteral("marker")));  // rebuilt
    EXPECT_EQ(services->prompter.fileRequests().size(), asked + 1);             // the scene asked again

    // The whiteboard mode has a guard.
    w->Enter_Projection_whiteBoardMode();
    // The switch from the picture mode rebuilt this bar, so the marker has to be added again
    // before the guard is tried.
    w->pointerBar->addAction(marker);
    w->Enter_Projection_whiteBoardMode();
    EXPECT_TRUE(entryNames(w->pointerBar).contains(QStringLiteral("marker")));
    EXPECT_TRUE(w->whiteboardModeAct->isChecked());
}

// Every mode slot reached from the edit mode must ask about unsaved changes first. On Cancel
// nothing may change: not the mode, the central view or the checked button.
TEST_F(ModesTest, CancelledSaveKeepsTheModeAndLeavesTheButtonUnchecked)
{
    MainWindow *w = build();
    w->EnterEditMode();
    const QString picture = w->workFolder + QStringLiteral("/a.jpg");
    QImage page(64, 48, QImage::Format_RGB32);
    page.fill(Qt::white);
    // DisplayImage() gets a real file. Its name, a.jpg, has to come back in the text of the
    // question at the end.
    ASSERT_TRUE(page.save(picture));
    w->DisplayImage(picture);
    ASSERT_EQ(w->currentFilePath, picture);
    // The enabled save action stands for unsaved changes here; no picture is really edited.
    w->saveAct->setEnabled(true);  // an edit was made

    // The button is null for slots without one to check. For the others, a click has already
    // checked the button before the slot runs, so a refused switch must uncheck it again.
    const struct {
        QAbstractButton *button;
        std::function<void()> enter;
    } guarded[] = {{w->scanModeBtn, [w] { w->EnterScanMode(); }},
                   {w->manageModeBtn, [w] { w->EnterManageMode(); }},
                   {w->projectionModeBtn, [w] { w->Enter_Projection_cameraMode(); }},
                   {nullptr, [w] { w->Enter_CompareMode(); }},
                   {nullptr, [w] { w->EnterDesktopMode(); }},
                   {nullptr, [w] { w->EnterPPT(); }},
                   {nullptr, [w] { w->Enter_Projection_pictureMode(); }},
                   {nullptr, [w] { w->Enter_Projection_whiteBoardMode(); }}};
    int questions = 0;
    for (const auto &g : guarded) {
        // The answer has to be given before the slot runs, because the slot asks its question
        // while it is being called.
        services->prompter.answerMessage(QMessageBox::Cancel);
        if (g.button)
            g.button->setChecked(true);  // as the click left it
        g.enter();
        ++questions;
        EXPECT_EQ(w->currentWorkMode(), presenter::EditMode);
        if (g.button) {
            EXPECT_FALSE(g.button->isChecked());
        }
        EXPECT_TRUE(w->editModeBtn->isChecked());
        EXPECT_EQ(w->centralWidget(), editViewOf(w));
    }
    // Exactly one question for each of the eight slots: neither a slot that skips it nor one that
    // asks twice would pass.
    ASSERT_EQ(services->prompter.messages().size(), questions);
    const platform::MessageRequest asked = services->prompter.messages().last();
    EXPECT_EQ(asked.title, QStringLiteral("Warnning"));
    // Compared character for character, including the double space, the line break and the blanks
    // inside the quotes. A change to the wording in the program must be made here as well.
    EXPECT_EQ(asked.text, QStringLiteral("Image was modified! Save the image?  \n' a.jpg '"));
    EXPECT_EQ(asked.buttons, QMessageBox::Save | QMessageBox::Cancel | QMessageBox::Discard);
    EXPECT_EQ(asked.defaultButton, QMessageBox::Cancel);

    // Discard leaves.
    services->prompter.answerMessage(QMessageBox::Discard);
    w->EnterScanMode();
    EXPECT_EQ(w->currentWorkMode(), presenter::ScanMode);
    EXPECT_TRUE(w->scanModeBtn->isChecked());
    EXPECT_FALSE(w->editModeBtn->isChecked());
}

// Changing the number of panes must not count as a change of mode. A marker in the pointer bar and
// the recorded status bar order show that no bar was rebuilt.
TEST_F(ModesTest, PaneCountsKeepTheCompareModeAndItsBars)
{
    MainWindow *w = build();
    w->Enter_CompareMode();
    ASSERT_EQ(w->currentWorkMode(), presenter::CompareMode);
    auto *marker = new QAction(QStringLiteral("marker"), w);
    marker->setObjectName(QStringLiteral("marker"));
    w->pointerBar->addAction(marker);
    // The whole order is recorded, not a filtered one, so any widget added, removed or moved by a
    // pane count is noticed.
    const QStringList status = statusOrder(w->statusBar);
    for (const auto &enter :
         std::initializer_list<std::function<void()>>{[w] { w->Enter_CompareMode_8(); }, [w] { w->Enter_CompareMode_1(); },
                                                      [w] { w->Enter_CompareMode_16(); }}) {
        // This is the loop's function object, which shadows the free function enter() inside the
        // loop.
        enter();
        EXPECT_EQ(w->currentWorkMode(), presenter::CompareMode);
        EXPECT_TRUE(entryNames(w->pointerBar).contains(QStringLiteral("marker")));
        EXPECT_EQ(statusOrder(w->statusBar), status);
    }
    // Entering the compare mode again changes nothing either.
    w->Enter_CompareMode();
    EXPECT_TRUE(entryNames(w->pointerBar).contains(QStringLiteral("marker")));
}

TEST_F(ModesTest, ManageModeDocksTheListBelowAndTheFoldersRight)
{
    MainWindow *w = build();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 30000));
    ASSERT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    // Derived from the current flags instead of being written out, so the later comparison allows
    // no change except the removed frameless hint.
    const Qt::WindowFlags framed = w->windowFlags() & ~Qt::FramelessWindowHint;
    w->EnterManageMode();
    EXPECT_EQ(w->currentWorkMode(), presenter::ManageMode);
    // The frame comes back and the window goes to the task bar.
    EXPECT_EQ(w->windowFlags(), framed);
    EXPECT_TRUE(w->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(w->dockWidgetArea(namedChild<ImageListWin>(w, "imageListDock")), Qt::BottomDockWidgetArea);
    // The list must be docked, not just assigned to the bottom area. Below, equal minimum and
    // maximum heights pin it at 136, and the bottom is the only area it may be dragged to.
    EXPECT_FALSE(namedChild<ImageListWin>(w, "imageListDock")->isFloating());
    EXPECT_EQ(namedChild<ImageListWin>(w, "imageListDock")->minimumHeight(), 136);
    EXPECT_EQ(namedChild<ImageListWin>(w, "imageListDock")->maximumHeight(), 136);
    EXPECT_EQ(namedChild<ImageListWin>(w, "imageListDock")->allowedAreas(), Qt::BottomDockWidgetArea);
    EXPECT_EQ(namedChild<ImageListWin>(w, "imageListDock")->layoutMode, 1);
    EXPECT_EQ(w->dockWidgetArea(namedChild<QSettingDock>(w, "folderDock")), Qt::RightDockWidgetArea);
    EXPECT_EQ(namedChild<QSettingDock>(w, "folderDock")->minimumWidth(), 200);
    EXPECT_EQ(namedChild<QSettingDock>(w, "folderDock")->maximumWidth(), 200);
    EXPECT_FALSE(namedChild<ImageListWin>(w, "imageListDock")->isHidden());
    EXPECT_FALSE(namedChild<QSettingDock>(w, "folderDock")->isHidden());
    EXPECT_EQ(w->activeView()->backgroundRole(), QPalette::Dark);
    EXPECT_TRUE(w->manageModeBtn->isChecked());
    // An empty list cleared the view.
    EXPECT_TRUE(w->currentFilePath.isEmpty());

    // The scan mode puts the list back on the right and keeps the window shown.
    w->showNormal();
    // Continues from the manage mode on purpose: the fixed height of 136 has to be lifted again,
    // and the folder dock has to leave the window's layout, which dockWidgetArea() reports as
    // NoDockWidgetArea.
    w->EnterScanMode();
    EXPECT_EQ(w->dockWidgetArea(namedChild<ImageListWin>(w, "imageListDock")), Qt::RightDockWidgetArea);
    EXPECT_EQ(namedChild<ImageListWin>(w, "imageListDock")->minimumWidth(), 200);
    EXPECT_EQ(namedChild<ImageListWin>(w, "imageListDock")->maximumHeight(), 10000);
    EXPECT_EQ(w->dockWidgetArea(namedChild<QSettingDock>(w, "folderDock")), Qt::NoDockWidgetArea);
    EXPECT_TRUE(w->isVisible());
}

// Qt hides a top-level window when its window flags change, so each switch between framed and
// frameless must show it again. The steps alternate: the frameless start, framed scan mode,
// frameless camera mode, framed edit mode.
TEST_F(ModesTest, LeavingAFramelessModeKeepsTheWindowShown)
{
    MainWindow *w = build();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 30000));
    for (const auto &enter : std::initializer_list<std::function<void()>>{[w] { w->EnterScanMode(); },
                                                                          [w] { w->Enter_Projection_cameraMode(); },
                                                                          [w] { w->EnterEditMode(); }}) {
        enter();
        EXPECT_TRUE(w->isVisible()) << w->currentWorkMode();
    }
}

TEST_F(ModesTest, LargeScreensGetLargeStatusBarControls)
{
    // A width of 2999 must give normal controls and 3840 large ones. The cases do not settle where
    // between them the change happens.
    const struct {
        int width;
        bool large;
    } cases[] = {{2999, false}, {3840, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        // The screen sizes must be in place before build(), so that the window already sees them
        // while it is constructed.
        services->screen.screen = QRect(0, 0, c.width, 2160);
        services->screen.available = QRect(0, 0, c.width, 2100);
        MainWindow *w = build();
        // The window's own navigation panel, moved away from its place.
        auto *panel = w->findChild<QWidget *>(QStringLiteral("navigationPanel"));
        ASSERT_NE(panel, nullptr);
        // Gives the panel a known size and a place it would not choose itself, so the position
        // check at the end can tell a moved panel from an untouched one.
        panel->resize(300, 200);
        panel->move(5, 5);
        w->Enter_CompareMode();
        int buttons = 0, combos = 0, sliders = 0;
        for (QWidget *child : w->statusBar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            // A control has a fixed size when its minimum equals its maximum. Otherwise an invalid
            // QSize is used, which equals none of the expected sizes.
            const QSize fixed = child->minimumSize() == child->maximumSize() ? child->minimumSize() : QSize();
            // Comparing the class name takes plain tool buttons only; qobject_cast would let
            // subclasses in as well.
            if (child->metaObject()->className() == QByteArray("QToolButton")) {
                ++buttons;
                // On the small screen this only demands that the size is not fixed at 64 by 64;
                // any other size passes.
                EXPECT_EQ(fixed == QSize(64, 64), c.large) << child->objectName().toStdString();
            } else if (auto *combo = qobject_cast<QComboBox *>(child)) {
                ++combos;
                EXPECT_EQ(fixed == QSize(164, 36), c.large) << child->objectName().toStdString();
                EXPECT_EQ(combo->styleSheet().count(QStringLiteral("font-size : 24px")), c.large ? 1 : 0);
            } else if (qobject_cast<QSlider *>(child)) {
                ++sliders;
                EXPECT_EQ(fixed == QSize(128, 40), c.large) << child->objectName().toStdString();
            }
        }
        // The counts keep the loop honest: with no matching children all size checks would pass
        // without having run.
        EXPECT_GT(buttons, 10);
        EXPECT_GE(combos, 1);
        EXPECT_EQ(sliders, 2);
        // Mode after mode the style sheet takes the size once.
        w->Enter_Projection_cameraMode();
        // The compare mode has already styled this combo box. A mode that appended the font size
        // without checking would bring the count to 2.
        EXPECT_EQ(w->outputSizeCombo->styleSheet().count(QStringLiteral("font-size : 24px")), c.large ? 1 : 0);
        // On the large screen the panel goes to the right edge, 30 above the bottom of the
        // available area: 3840 - 300 = 3540 and 2100 - 200 - 30 = 1870. It uses the available
        // height of 2100, not the full 2160. On the small screen it stays at (5, 5).
        EXPECT_EQ(panel->pos(), c.large ? QPoint(c.width - 300, 2100 - 200 - 30) : QPoint(5, 5));
        EXPECT_TRUE(panel->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(panel->windowFlags() & Qt::FramelessWindowHint);
        window.reset();
    }
}

TEST_F(ModesTest, TwoSidedScanDisablesElevenControlsAndEndsTheAreaSelection)
{
    MainWindow *w = build();
    w->EnterScanMode();
    // Mixes actions and buttons, so QObject is their common type. The helper below depends on the
    // list holding nothing but these two kinds.
    const QList<QObject *> controls = {w->startRecordAct,   w->grayScanAct,      w->bwScanAct,     w->negativeScanAct,
                                       w->turnLeftBarAct,   w->turnRightBarAct,  w->selectAreaBarAct,
                                       w->fullScreenBarAct, w->manageModeBtn,    w->editModeBtn,   w->settingsBarAct};
    const auto enabled = [](QObject *o) {
        if (auto *a = qobject_cast<QAction *>(o))
            return a->isEnabled();
        // Valid only because whatever is not an action in this list is a widget; another kind of
        // object would make the cast undefined.
        return static_cast<QWidget *>(o)->isEnabled();
    };
    // The scan mode leaves several of these actions disabled without a camera, so they are enabled
    // first. Otherwise the check after the switch could pass without the slot doing anything.
    for (QObject *o : controls)
        if (auto *a = qobject_cast<QAction *>(o))
            a->setEnabled(true);
    w->selectAreaBtn->setChecked(true);
    ASSERT_TRUE(w->twoSidedAct->isCheckable());
    w->twoSidedAct->setChecked(true);
    // setChecked() does not emit triggered() as a click does, so the slot is called directly. It
    // has to come after the check mark is set.
    w->twoSidedMode();
    for (QObject *o : controls)
        EXPECT_FALSE(enabled(o)) << o->objectName().toStdString();
    EXPECT_FALSE(w->selectAreaBtn->isChecked());
    EXPECT_TRUE(w->activeScene()->isTwoSided());

    // Switching off must restore all eleven controls and end the scene's two-sided state.
    w->twoSidedAct->setChecked(false);
    w->twoSidedMode();
    for (QObject *o : controls)
        EXPECT_TRUE(enabled(o)) << o->objectName().toStdString();
    EXPECT_FALSE(w->activeScene()->isTwoSided());
}

TEST_F(ModesTest, DesktopAndPresentationModesHideTheWindowAndUsePaneOne)
{
    for (int mode : {10, 11}) {
        SCOPED_TRACE(mode);
        MainWindow *w = build();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 30000));
        // Pane 4 is chosen first so that ending on pane 1 proves the mode made the switch.
        w->workOnPane(4);
        enter(w, mode);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->activeScene(), w->paneScene(1));
        EXPECT_EQ(w->activeView(), paneViewOf(w, 1));
        // The presentation program keeps the drawing tools at hand.
        EXPECT_EQ(w->pointerBarDock.isHidden(), mode == 10);
        // No guard: a second call rebuilds the bars.
        auto *marker = new QAction(w);
        marker->setObjectName(QStringLiteral("marker"));
        w->pointerBar->addAction(marker);
        // The marker disappears because these modes rebuild their bars on every call, unlike the
        // scan, whiteboard and compare modes, which return early.
        enter(w, mode);
        EXPECT_FALSE(entryNames(w->pointerBar).contains(QStringLiteral("marker")));
        window.reset();
    }
}
