/*
 * Builds the whole main window on fake services and compares it with tables of what it must
 * contain: actions, buttons, bars, menus, the status bar and the camera panel. Later tests change
 * a control and follow the value into the settings and the fake camera. The services and stored
 * settings have to be prepared before build(), because the window takes them in while it is
 * constructed. The last tests run complete passes without a camera and through a restart, where
 * the settings must outlive the window that changed them.
 */
#include "pictor/MainWindow.h"
#include "pictor/Startup.h"
#include "pictor/VideoSettingDialog.h"

#include "pictor_testsupport/WindowTest.h"
#include "presenter/WorkModes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QFontComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QTextCodec>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace pictor_test;

namespace {

// The window's tool button with this object name.
QToolButton *toolButton(MainWindow *window, const char *name)
{
    return namedChild<QToolButton>(window, name);
}

// The current entry of a style menu button: its menu's default action.
QAction *currentEntry(MainWindow *window, const char *button)
{
    // Null when the button or its menu is missing, but also when the menu has no default action;
    // the test with stored values outside the menu relies on the last case.
    QToolButton *b = toolButton(window, button);
    return b && b->menu() ? b->menu()->defaultAction() : nullptr;
}

// The helpers read back what the window has written to the fake camera. A control is found by
// family and property together, as the same property number occurs in both families.
class MainWindowTest : public WindowTest {
protected:
    long cameraValue(presenter::CameraSource::Family family, long prop)
    {
        // at() does not invent an entry, so asking for a control the fake does not have cannot
        // pass for a value of 0.
        return services->camera.controls.at({int(family), prop}).value;
    }
    long cameraFlags(presenter::CameraSource::Family family, long prop)
    {
        // In these tests 1 goes with automatic exposure and 2 with a value set by hand.
        return services->camera.controls.at({int(family), prop}).flags;
    }
};

// QIcon has no comparison, so icons are compared as pixels. The common size and format keep two
// copies of the same picture equal however each was loaded.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(QSize(36, 36)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// One row of the action table. An empty shortcut means none, and QUIT stands for the platform's
// own quit keys, which cannot be written as one fixed text.
struct ExpectedAction {
    const char *name, *text, *icon, *shortcut;
    // The state after the window has started, not the one the action was created with; the start
    // mode changes some of them.
    bool checkable, checked;
};

// The action table the window must build.
const ExpectedAction kActions[] = {
    {"whiteboardModeAct", "WhiteBoard Mode", "whiteboard.png", "", true, false},
    {"pictureModeAct", "Picture Mode", "pic.png", "", true, false},
    {"videoModeAct", "Video Mode", "3D.png", "", true, true},
    {"secondCameraAct", "2Camera", "PIP.png", "", true, false},
    {"twoSidedAct", "Two Sided", "twoSided.png", "", true, false},
    {"startRecordAct", "Start Record", "record.png", "Ctrl+R", false, false},
    {"saveToPictureAct", "Save to Picture", "save.png", "Ctrl+R", false, false},
    {"stopRecordAct", "Stop Record", "end.png", "Ctrl+R", false, false},
    {"bringToFrontAct", "Bring to &Front", "bringtofront.png", "Ctrl+F", false, false},
    {"sendToBackAct", "Send to &Back", "sendtoback.png", "Ctrl+B", false, false},
    {"deleteItemAct", "&Delete", "delete.png", "Delete", false, false},
    {"exitAct", "E&xit", "exit.png", "QUIT", false, false},
    {"aboutAct", "A&bout", "about.png", "Ctrl+B", false, false},
    // The start shows the (empty) picture list, which selects the move tool.
    // Made checked; the start closes the drawing layer, which goes back to the mouse.
    {"moveToolAct", "Move", "drag.png", "Ctrl+M", true, false},
    {"mouseToolAct", "Back", "mouse.png", "", true, true},
    {"extensionAct", "Extension", "Extension.png", "", false, false},
    {"folderAct", "Folder", "folder.png", "", false, false},
    {"removeFrameAct", "Remove Frame", "blk_box.png", "", false, false},
    {"removeBkg1Act", "Remove BKG1", "gray.png", "", false, false},
    {"removeBkg2Act", "Remove BKG2", "nomal.png", "", false, false},
    {"removeBkg3Act", "Remove BKG3", "bw2.png", "", false, false},
    {"autoProcessAct", "Auto Process", "auto_process.png", "", false, false},
    {"saveAct", "Save", "save.png", "", false, false},
    {"saveAsAct", "Save As", "saveas.png", "", false, false},
    {"formatConvertAct", "Format Convert", "convert.png", "", false, false},
    {"exportAct", "Export", "convert.png", "", false, false},
    {"printAct", "Print", "print.png", "", false, false},
    {"printPreviewAct", "Print Preview", "printview.png", "", false, false},
    {"emailAct", "E-Mail", "mail.png", "", false, false},
    {"faxToAct", "Fax to", "sharetoweb.png", "", false, false},
    {"videoSetAct", "Video Set", "videoset.png", "", false, false},
    {"cropAct", "Crop", "copy.png", "", false, false},
    {"ocrAct", "OCR", "ocr.png", "", false, false},
    {"toPdfAct", "To PDF", "topdf.png", "", false, false},
    {"colorScanAct", "Color Scan", "nomal.png", "", false, false},
    {"negativeScanAct", "Negat Scan", "invert.png", "", false, false},
    {"grayScanAct", "Gray Scan", "gray.png", "", false, false},
    {"bwScanAct", "B/W Scan", "bw2.png", "", false, false},
    {"redoAct", "Redo", "undo.png", "", false, false},
    {"undoAct", "Undo", "redo.png", "", false, false},
    {"restoreAct", "Restore", "reset.png", "", false, false},
    {"mirrorHAct", "Mirror H", "hm.png", "", false, false},
    {"mirrorVAct", "Mirror V", "vm.png", "", false, false},
    {"continueAct", "Continue", "continue.png", "", false, false},
    {"pauseAct", "Pause", "pause.png", "", false, false},
    {"stopAct", "Stop", "end.png", "", false, false},
    {"deskewAct", "Deskew", "deskew2.png", "", false, false},
};

// One row of the button table. The rows have to stay in the order of the list in
// ButtonTableTipsTextsStylesAndSheets, which pairs them by position.
struct ExpectedButton {
    const char *name, *icon, *text, *tip, *shortcut;
    bool checkable;
    const char *look;  // "", "panel", "compareN"
    Qt::ToolButtonStyle style;
};

const Qt::ToolButtonStyle kDef = Qt::ToolButtonIconOnly;  // QToolButton's own default
const ExpectedButton kButtons[] = {
    {"boldBtn", "bold.png", "", "Bold", "Ctrl+B", true, "", kDef},
    {"italicBtn", "italic.png", "", "Italic", "Ctrl+I", true, "", kDef},
    {"underlineBtn", "underline.png", "", "Underline", "Ctrl+U", true, "", kDef},
    {"zoomInBtn", "zoomout.png", "Zoom In", "Zoom In", "", false, "panel", kDef},
    {"zoomOutBtn", "zoomin.png", "Zoom Out", "Zoom Out", "", false, "panel", kDef},
    // The start mode gives it the bar button look.
    {"deskewBtn", "deskew2.png", "Deskew", "Deskew", "", false, "panel", kDef},
    {"turnRightBtn", "rr.png", "Turn Right", "Turn Right", "", false, "panel", kDef},
    {"turnLeftBtn", "rl.png", "Turn Left", "Turn Left", "", false, "panel", kDef},
    {"fitViewBtn", "FitView.png", "Fit View", "Fit View", "", false, "panel", kDef},
    {"fullSizeBtn", "fullsize.png", "Full Size", "Full Size", "", false, "panel", kDef},
    {"selectAreaBtn", "sel.png", "Select", "Select", "", true, "panel", kDef},
    {"fullScreenBtn", "fs.png", "Full Screen", "Full Screen", "", false, "panel", kDef},
    {"settingsBtn", "settings.png", "Settings", "Settings", "", false, "", Qt::ToolButtonTextUnderIcon},
    {"lockBtn", "Lock.png", "", "Lock Screen", "", true, "panel", Qt::ToolButtonIconOnly},
    {"captureBtn", "scan.png", "", "Capture to Picture", "", false, "panel", Qt::ToolButtonIconOnly},
    {"highSpeedBtn", "HS.png", "", "High Speed", "", true, "panel", Qt::ToolButtonIconOnly},
    {"highDefinitionBtn", "HD.png", "", "High Definition", "", true, "panel", Qt::ToolButtonIconOnly},
    {"compare1Btn", "", "", "", "", true, "compare1", Qt::ToolButtonIconOnly},
    {"compare2Btn", "", "", "", "", true, "compare2", Qt::ToolButtonIconOnly},
    {"compare3Btn", "", "", "", "", true, "compare3", Qt::ToolButtonIconOnly},
    {"compare4Btn", "", "", "", "", true, "compare4", Qt::ToolButtonIconOnly},
    {"compare8Btn", "", "", "", "", true, "compare8", Qt::ToolButtonIconOnly},
    {"compare16Btn", "", "", "", "", true, "compare16", Qt::ToolButtonIconOnly},
    {"imageListBtn", "image_list.png", "", "Image List", "", true, "panel", Qt::ToolButtonIconOnly},
    {"compareCaptureBtn", "capture.png", "", "Capture a Picture", "", false, "panel", Qt::ToolButtonIconOnly},
    {"compareImageBtn", "load.png", "", "Local Picture", "", false, "panel", Qt::ToolButtonIconOnly},
    {"compareCameraBtn", "movie.png", "", "Slidora", "", false, "panel", Qt::ToolButtonIconOnly},
};

// Writes the expected sheet out again from the picture names instead of asking the code under
// test, so an error there cannot cancel itself out.
QString expectedSheet(const QString &look)
{
    QString n, h, p, size;
    if (look == QLatin1String("panel")) {
        n = QStringLiteral(":/images/btnbkg.png");
        h = QStringLiteral(":/images/btnbkg_active.png");
        p = QStringLiteral(":/images/btnbkg_pressed.png");
        size = QStringLiteral("34px");
    } else if (look.startsWith(QLatin1String("compare"))) {
        // Drops the seven letters of the word and keeps the number: compare16 leaves 16 and leads
        // to comp16.png.
        const QString k = look.mid(7);
        n = h = QStringLiteral(":/images/comp%1.png").arg(k);
        p = QStringLiteral(":/images/comp%1_pressed.png").arg(k);
        size = QStringLiteral("14px");
    } else {
        // Any other look stands for a button without a sheet of its own, which compares equal to
        // an unset style sheet.
        return QString();
    }
    // The fourth placeholder occurs twice, for height and width, and the third serves both the
    // pressed and the checked rule.
    return QStringLiteral("QToolButton{color:white;border-image:url(%1);border-width:0px;padding:0px 0px;"
                          "min-height:%4;min-width:%4;}"
                          "QToolButton:hover{color:lightgray;border-image:url(%2);padding-top:0px;padding-bottom:0px;}"
                          "QToolButton:pressed{color:lightgray;border-image:url(%3);padding-top:0px;padding-bottom:0px;}"
                          "QToolButton:checked{color:lightgray;border-image:url(%3);padding-top:0px;padding-bottom:0px;}")
        .arg(n, h, p, size);
}

}  // namespace

// Looks up each action by object name and compares it with its row. An action that the table does
// not list goes unnoticed here.
TEST_F(MainWindowTest, ActionTableTextsIconsShortcutsAndChecks)
{
    MainWindow *w = build();
    int count = 0;
    for (const ExpectedAction &e : kActions) {
        // Adds the row's name to any failure below, which would otherwise show just the line
        // inside the loop.
        SCOPED_TRACE(e.name);
        auto *a = w->findChild<QAction *>(QLatin1String(e.name));
        // Stops the test at a missing action, as the checks after it use the pointer.
        ASSERT_NE(a, nullptr);
        ++count;
        EXPECT_EQ(a->text(), QLatin1String(e.text));
        // The platform may bind several keys to Quit, or none, so the full list is compared
        // instead of a single shortcut.
        if (QLatin1String(e.shortcut) == QLatin1String("QUIT"))
            EXPECT_EQ(a->shortcuts(), QKeySequence::keyBindings(QKeySequence::Quit));
        else
            EXPECT_EQ(a->shortcut(), QKeySequence(QLatin1String(e.shortcut)));
        EXPECT_EQ(a->isCheckable(), e.checkable);
        EXPECT_EQ(a->isChecked(), e.checked);
        EXPECT_EQ(iconImage(a->icon()), iconImage(QIcon(QStringLiteral(":/images/") + QLatin1String(e.icon))));
        // Two pictures that failed to load are both null and would count as equal in the
        // comparison before this one.
        EXPECT_FALSE(iconImage(a->icon()).isNull());
    }
    // The loop checks just the rows it finds, so the count catches a row dropped from the table.
    EXPECT_EQ(count, 47);
    // All actions start enabled except the second camera without one.
    EXPECT_FALSE(w->secondCameraAct->isEnabled());
    EXPECT_TRUE(w->startRecordAct->isEnabled());
}

// Takes the buttons from the window's members, while the actions were found by name, so this also
// ties each member to its object name.
TEST_F(MainWindowTest, ButtonTableTipsTextsStylesAndSheets)
{
    MainWindow *w = build();
    // The order must match kButtons row by row; both have 27 entries. A list that is too short
    // would be read past its end.
    const QList<QAbstractButton *> all = {w->boldBtn, w->italicBtn, w->underlineBtn, w->zoomInBtn, w->zoomOutBtn,
                                          w->deskewBtn, w->turnRightBtn, w->turnLeftBtn, w->fitViewBtn,
                                          w->fullSizeBtn, w->selectAreaBtn, w->fullScreenBtn, w->settingsBtn,
                                          w->lockBtn, w->captureBtn, w->highSpeedBtn, w->highDefinitionBtn,
                                          w->compare1Btn, w->compare2Btn, w->compare3Btn, w->compare4Btn,
                                          w->compare8Btn, w->compare16Btn, w->imageListBtn, w->compareCaptureBtn,
                                          w->compareImageBtn, w->compareCameraBtn};
    int i = 0;
    for (const ExpectedButton &e : kButtons) {
        SCOPED_TRACE(e.name);
        // The members are compared as tool buttons; one of another class gives null and ends the
        // test before its properties are read.
        auto *b = qobject_cast<QToolButton *>(all[i++]);
        ASSERT_NE(b, nullptr);
        // Also guards the pairing: if the two tables drift apart, the names differ here first.
        EXPECT_EQ(b->objectName(), QLatin1String(e.name));
        EXPECT_EQ(b->text(), QLatin1String(e.text));
        EXPECT_EQ(b->toolTip(), QLatin1String(e.tip));
        EXPECT_EQ(b->shortcut(), QKeySequence(QLatin1String(e.shortcut)));
        EXPECT_EQ(b->isCheckable(), e.checkable);
        EXPECT_FALSE(b->isChecked());
        EXPECT_EQ(b->styleSheet(), expectedSheet(QLatin1String(e.look)));
        EXPECT_EQ(b->toolButtonStyle(), e.style);
        // Tests the first character of the name; the compare buttons have no icon, as their
        // picture comes from the style sheet.
        if (*e.icon)
            EXPECT_EQ(iconImage(b->icon()), iconImage(QIcon(QStringLiteral(":/images/") + QLatin1String(e.icon))));
        else
            EXPECT_TRUE(b->icon().isNull());
    }
    EXPECT_EQ(w->rightBarToggleBtn->objectName(), QStringLiteral("rightBarToggleBtn"));
    EXPECT_EQ(iconImage(w->rightBarToggleBtn->icon()), iconImage(QIcon(QStringLiteral(":/images/down.png"))));
}

TEST_F(MainWindowTest, SlidersAndPlayBarLabel)
{
    MainWindow *w = build();
    EXPECT_EQ(w->zoomSlider->minimum(), 1);
    EXPECT_EQ(w->zoomSlider->maximum(), 1500);
    EXPECT_EQ(w->zoomSlider->orientation(), Qt::Horizontal);
    // Equal minimum and maximum pin the width at 64 pixels, so the status bar's layout can neither
    // stretch nor squeeze the slider.
    EXPECT_EQ(w->zoomSlider->minimumWidth(), 64);
    EXPECT_EQ(w->zoomSlider->maximumWidth(), 64);
    EXPECT_EQ(w->rotateSlider->minimum(), 0);
    EXPECT_EQ(w->rotateSlider->maximum(), 360);
    EXPECT_EQ(w->rotateSlider->maximumWidth(), 64);
    const QFont f = w->playBarLabel->font();
    EXPECT_EQ(f.family(), QStringLiteral("Arial"));
    EXPECT_EQ(f.pointSize(), 18);
    EXPECT_EQ(f.weight(), QFont::Normal);
    EXPECT_FALSE(f.italic());
    EXPECT_TRUE(w->playBarLabel->text().isEmpty());
    // A palette holds separate colours for each state. Were red set for the active one alone, the
    // label would change colour when the window loses the focus.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        EXPECT_EQ(w->playBarLabel->palette().color(g, QPalette::WindowText), QColor(Qt::red));
        EXPECT_EQ(w->playBarLabel->palette().color(g, QPalette::Text), QColor(Qt::red));
    }
}

// Connections made by slot name fail at run time with a warning, not at compile time, so the
// warnings are what shows a misspelt slot.
TEST_F(MainWindowTest, ConstructionWarnsAboutNoMissingSlot)
{
    // Has to exist before build(), as the warnings come while the window is being constructed.
    WarningCollector collector;
    MainWindow *w = build();
    // Joined into the failure message, so that the slots concerned can be read from the test's
    // output.
    EXPECT_TRUE(collector.connectionWarnings().isEmpty()) << collector.connectionWarnings().join('\n').toStdString();
    // Only slots the window lacks are listed; the ones it has are connected.
    for (const QString &slot : w->unconnectedSlots())
        EXPECT_LT(w->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(slot.toLatin1())), 0)
            << slot.toStdString();
    // The list may name missing slots, but the gain slider's must be connected;
    // GainSliderSetsTheCameraAndStoresTheGain depends on it.
    EXPECT_FALSE(w->unconnectedSlots().contains(QStringLiteral("GainValChanged(int)")));
}

TEST_F(MainWindowTest, MenusHoldTheirEntries)
{
    MainWindow *w = build();
    EXPECT_FALSE(w->menuBar()->isVisible());
    QMenu *fileMenu = namedChild<QMenu>(w, "fileMenu");
    QMenu *itemMenu = namedChild<QMenu>(w, "itemMenu");
    QMenu *helpMenu = namedChild<QMenu>(w, "helpMenu");
    // Checked together before any of the three is used, since a null menu would crash the lines
    // below.
    ASSERT_TRUE(fileMenu && itemMenu && helpMenu);
    EXPECT_EQ(fileMenu->title(), QStringLiteral("&File"));
    // The lists compare order as well as content, and the bar between two names marks a separator.
    EXPECT_EQ(entryNames(fileMenu->actions()), QStringList({"startRecordAct", "stopRecordAct", "|", "exitAct"}));
    EXPECT_EQ(itemMenu->title(), QStringLiteral("&Item"));
    EXPECT_EQ(entryNames(itemMenu->actions()),
              QStringList({"deleteItemAct", "|", "bringToFrontAct", "sendToBackAct"}));
    EXPECT_EQ(helpMenu->title(), QStringLiteral("&Help"));
    EXPECT_EQ(entryNames(helpMenu->actions()), QStringList({"aboutAct"}));
}

// Describes the bars as the start mode leaves them, not as they were built, so a change of start
// mode changes the lists and the visibility below.
TEST_F(MainWindowTest, ToolBarContentsAndSettings)
{
    MainWindow *w = build();
    // The start goes through the projection camera mode, which fills the
    // floating bars with its drawing set.
    EXPECT_EQ(entryNames(w->toolsBar->actions()),
              QStringList({"lineColorBtn", "fillColorBtn", "lineSizeBtn", "transparencyBtn", "|"}));
    EXPECT_EQ(entryNames(w->pointerBar->actions()),
              QStringList({"ellipseBtn", "rectBtn", "triangleBtn", "freeHandBtn", "textBtn", "eraserBtn",
                           "eraseSizeBtn", "deleteItemAct", "clearBtn", "moveToolAct", "|", "mouseToolAct", "|",
                           "saveToPictureAct", "folderAct", "extensionAct"}));
    EXPECT_EQ(entryNames(w->fontBar->actions()),
              QStringList({"fontCombo", "fontSizeCombo", "textColorBtn", "boldBtn", "italicBtn", "underlineBtn"}));
    EXPECT_EQ(entryNames(w->editBar->actions()), QStringList({"deleteItemAct", "bringToFrontAct", "sendToBackAct"}));
    EXPECT_EQ(entryNames(w->playBar->actions()),
              QStringList({"continueAct", "pauseAct", "stopAct", "|", "playBarLabel"}));
    EXPECT_EQ(entryNames(w->modeBar->actions()),
              QStringList({"scanModeBtn", "manageModeBtn", "editModeBtn", "projectionModeBtn"}));
    EXPECT_TRUE(w->topBar->actions().isEmpty());
    EXPECT_EQ(entryNames(w->sideBar->actions()), QStringList({"restoreAct"}));

    EXPECT_EQ(w->editBar->windowTitle(), QStringLiteral("Edit"));
    EXPECT_EQ(w->pointerBar->windowTitle(), QStringLiteral("Pointer type"));
    EXPECT_EQ(w->fontBar->windowTitle(), QStringLiteral("Font"));
    EXPECT_EQ(w->toolsBar->windowTitle(), QStringLiteral("toolbar"));
    EXPECT_EQ(w->toolsBar->orientation(), Qt::Vertical);
    EXPECT_EQ(w->pointerBar->orientation(), Qt::Vertical);
    EXPECT_EQ(w->sideBar->orientation(), Qt::Vertical);
    EXPECT_EQ(w->sideBar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(w->modeBar->iconSize(), QSize(16, 16));
    EXPECT_EQ(w->modeBar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(w->topBar->iconSize(), QSize(24, 24));
    EXPECT_EQ(w->fontBar->iconSize(), QSize(16, 16));
    EXPECT_FALSE(w->modeBar->isMovable());
    EXPECT_FALSE(w->modeBar->isFloatable());
    EXPECT_EQ(w->modeBar->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(w->modeBar->font().pointSize(), 12);
    EXPECT_EQ(w->toolsBar->styleSheet(), QStringLiteral("QWidget{margin: 0px}"));
    EXPECT_EQ(w->pointerBar->styleSheet(), QStringLiteral("QWidget{margin: 0px}"));
    // No area of the main window accepts these two bars, as they live inside floating docks.
    EXPECT_EQ(w->toolsBar->allowedAreas(), Qt::NoToolBarArea);
    EXPECT_EQ(w->fontBar->allowedAreas(), Qt::NoToolBarArea);

    // Top area: mode bar, play bar, top bar from the left.
    for (QToolBar *bar : {w->modeBar, w->playBar, w->topBar, w->editBar})
        EXPECT_EQ(w->toolBarArea(bar), Qt::TopToolBarArea);

    // Mode buttons.
    const QStringList texts = {"Scan", "Manage", " Edit ", "Projection"};
    const QList<QPushButton *> modes = {w->scanModeBtn, w->manageModeBtn, w->editModeBtn, w->projectionModeBtn};
    // The names, texts and buttons are paired by position, in the order the mode bar shows them.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(modes[i]->text(), texts[i]);
        EXPECT_TRUE(modes[i]->isCheckable());
        EXPECT_EQ(modes[i]->font().pointSize(), 14);
        EXPECT_EQ(modes[i]->font().weight(), QFont::Bold);
        // With the minimum equal to it, the height stays at 52 pixels whatever the font asks for.
        EXPECT_EQ(modes[i]->maximumHeight(), 52);
        EXPECT_EQ(modes[i]->minimumHeight(), 52);
    }
    // The projection button still appears in the mode bar's list above, because actions() includes
    // hidden entries.
    EXPECT_FALSE(w->projectionModeBarAct->isVisible());
    EXPECT_TRUE(w->scanModeBarAct->isCheckable());

    // Docks.
    EXPECT_EQ(w->sideBarDock.widget(), w->sideBar);
    EXPECT_EQ(w->fontBarDock.widget(), w->fontBar);
    EXPECT_TRUE(w->fontBarDock.isFloating());
    EXPECT_EQ(w->fontBarDock.allowedAreas(), Qt::NoDockWidgetArea);
    EXPECT_EQ(w->toolsBarDock.widget(), w->toolsBar);
    EXPECT_TRUE(w->toolsBarDock.isFloating());
    EXPECT_EQ(w->pointerBarDock.widget(), w->pointerBar);
    // The pointer bar floats above the window without a frame, so that it stays within reach over
    // the projected picture.
    EXPECT_TRUE(w->pointerBarDock.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w->pointerBarDock.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w->pointerBarDock.styleSheet(), QStringLiteral("QWidget{margin: 0px}"));
    // isVisibleTo asks whether the dock would show if the window did, so the answer does not
    // depend on the window being on the screen.
    EXPECT_FALSE(w->sideBarDock.isVisibleTo(w));  // hidden by the start mode
    EXPECT_FALSE(w->fontBarDock.isVisibleTo(w));
    EXPECT_FALSE(w->toolsBarDock.isVisibleTo(w));
    EXPECT_TRUE(w->pointerBarDock.isVisibleTo(w));  // the projection modes' right bar
    EXPECT_FALSE(w->editBar->isVisibleTo(w));
    EXPECT_FALSE(w->playBar->isVisibleTo(w));
    EXPECT_FALSE(w->modeBar->isVisibleTo(w));  // hidden in the projection modes
    EXPECT_FALSE(w->topBar->isVisibleTo(w));
}

// Runs the same checks just below the switch and on it, with a new window each time.
TEST_F(MainWindowTest, ToolIconsFollowTheScreenWidth)
{
    const struct {
        int width, side;
    } cases[] = {{2999, 36}, {3000, 72}};
    for (const auto &c : cases) {
        // Set before build(), because the icon side is chosen from the screen width during
        // construction.
        services->screen.screen = QRect(0, 0, c.width, 1600);
        MainWindow *w = build();
        // The second bar fits its entries at the screen's side.
        EXPECT_EQ(w->toolsBar->iconSize(), QSize(c.side, c.side)) << c.width;
        // The first bar starts at the screen's side and shrinks its icons
        // until every entry shows in its height: none behind an overflow arrow.
        w->resize(c.width, 1600);
        w->show();
        // Real geometry is needed from here on, and a window has none to rely on until it has been
        // exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 30000));
        QToolBar *bar = w->pointerBar;
        QTRY_VERIFY(w->pointerBarDock.isVisible());
        EXPECT_LE(bar->iconSize().height(), c.side) << c.width;
        // The icons may shrink to make room, but not below 16 pixels; the upper bound is the side
        // for the screen, 36 or 72.
        EXPECT_GE(bar->iconSize().height(), 16) << c.width;
        EXPECT_EQ(bar->iconSize().width(), bar->iconSize().height());
        // A changed icon size leaves a layout request in the queue. Delivering it now makes the
        // button positions below the final ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (QAction *a : bar->actions()) {
            // Separators have no button to find, and a hidden entry rightly has no place in the
            // bar.
            if (a->isSeparator() || !a->isVisible())
                continue;
            QWidget *button = bar->widgetForAction(a);
            ASSERT_NE(button, nullptr) << a->objectName().toStdString();
            EXPECT_TRUE(button->isVisible()) << a->objectName().toStdString() << " " << c.width;
            // A button can count as visible and still stick out of the bar, so its rectangle is
            // tested too.
            EXPECT_TRUE(bar->rect().contains(button->geometry())) << a->objectName().toStdString() << " " << c.width;
        }
        // This is the name Qt itself gives to the overflow arrow of a tool bar; an arrow on show
        // would mean that some entries did not fit.
        for (QWidget *arrow : bar->findChildren<QWidget *>(QStringLiteral("qt_toolbar_ext_button")))
            EXPECT_FALSE(arrow->isVisible()) << c.width;
        // Ends this window before the next round builds one, which then reads the new screen
        // width.
        window.reset();
    }
}

TEST_F(MainWindowTest, TextControlsAndDrawingGroups)
{
    MainWindow *w = build();
    EXPECT_EQ(namedChild<QFontComboBox>(w, "fontCombo")->iconSize(), QSize(32, 32));
    EXPECT_TRUE(namedChild<QComboBox>(w, "fontSizeCombo")->isEditable());
    ASSERT_EQ(namedChild<QComboBox>(w, "fontSizeCombo")->count(), 28);
    EXPECT_EQ(namedChild<QComboBox>(w, "fontSizeCombo")->itemText(0), QStringLiteral("8"));
    EXPECT_EQ(namedChild<QComboBox>(w, "fontSizeCombo")->itemText(27), QStringLiteral("62"));
    EXPECT_EQ(namedChild<QComboBox>(w, "fontSizeCombo")->currentText(), QStringLiteral("28"));
    auto *validator = qobject_cast<const QIntValidator *>(namedChild<QComboBox>(w, "fontSizeCombo")->validator());
    ASSERT_NE(validator, nullptr);
    // The box can be typed into, so the validator's range of 2 to 64 is wider than the list, which
    // runs from 8 to 62.
    EXPECT_EQ(validator->bottom(), 2);
    EXPECT_EQ(validator->top(), 64);

    // A group that is not exclusive allows no shape at all to be chosen, which is the state the
    // loop below expects at the start.
    EXPECT_FALSE(namedChild<QButtonGroup>(w, "shapeGroup")->exclusive());
    const struct {
        QToolButton *button;
        int id;
        const char *tip;
    } shapes[] = {{toolButton(w, "ellipseBtn"), 101, "Ellipse"}, {toolButton(w, "rectBtn"), 100, "Rect"},
                  {toolButton(w, "triangleBtn"), 102, "Triangle"},  {toolButton(w, "freeHandBtn"), 105, "Line"},
                  {toolButton(w, "textBtn"), 0, "Text"},            {toolButton(w, "eraserBtn"), 1, "Eraser"}};
    for (const auto &s : shapes) {
        // The ids identify the chosen tool to whoever handles the group, so they are fixed here
        // one by one and not left to the order of the buttons.
        EXPECT_EQ(namedChild<QButtonGroup>(w, "shapeGroup")->id(s.button), s.id) << s.tip;
        EXPECT_EQ(s.button->toolTip(), QLatin1String(s.tip));
        EXPECT_TRUE(s.button->isCheckable());
        EXPECT_FALSE(s.button->isChecked());
    }
    EXPECT_EQ(namedChild<QButtonGroup>(w, "shapeGroup")->button(101), toolButton(w, "ellipseBtn"));
    EXPECT_EQ(toolButton(w, "clearBtn")->toolTip(), QStringLiteral("Clear"));
    // -1 is Qt's answer for a button that is not in the group. Clear acts once and is no tool that
    // could stay chosen.
    EXPECT_EQ(namedChild<QButtonGroup>(w, "shapeGroup")->id(toolButton(w, "clearBtn")), -1);
    EXPECT_TRUE(namedChild<QButtonGroup>(w, "pointerGroup")->exclusive());
    // Unlike the shapes, this group is exclusive: id 3 is the checked one after the start, so id 1
    // has to be unchecked.
    EXPECT_EQ(namedChild<QButtonGroup>(w, "pointerGroup")->checkedId(), 3);
    ASSERT_NE(namedChild<QButtonGroup>(w, "pointerGroup")->button(1), nullptr);
    EXPECT_FALSE(namedChild<QButtonGroup>(w, "pointerGroup")->button(1)->isChecked());
}

// A menu entry shows one text and carries another value in its data, and the setting holds the
// value. The test fixes both lists and then which entry the default settings select.
TEST_F(MainWindowTest, ValueMenusAndTheirCurrentEntries)
{
    MainWindow *w = build();
    const auto texts = [](QMenu *m) {
        QStringList out;
        for (QAction *a : m->actions())
            out << a->text();
        return out;
    };
    // Reads the numbers behind the texts; a colour entry carries a QColor and is read separately
    // below.
    const auto values = [](QMenu *m) {
        QList<int> out;
        for (QAction *a : m->actions())
            out << a->data().toInt();
        return out;
    };
    EXPECT_EQ(texts(toolButton(w, "transparencyBtn")->menu()),
              QStringList({"   5%", "  25%", "  45%", "  65%", "  85%", " 100%"}));
    // The opacity values run up to 255, so 100% stands for 255 and not for 100.
    EXPECT_EQ(values(toolButton(w, "transparencyBtn")->menu()), QList<int>({35, 70, 110, 140, 180, 255}));
    EXPECT_EQ(texts(toolButton(w, "lineSizeBtn")->menu()),
              QStringList({"1 pound", "3 pound", "5 pound", "10 pound", "20 pound", "30 pound"}));
    // The label is not the stored number: 5 pound carries 10, and 30 pound carries 40.
    EXPECT_EQ(values(toolButton(w, "lineSizeBtn")->menu()), QList<int>({2, 5, 10, 20, 30, 40}));
    EXPECT_EQ(texts(toolButton(w, "eraseSizeBtn")->menu()), QStringList({"1", "3", "5", "10", "20", "30"}));
    EXPECT_EQ(values(toolButton(w, "eraseSizeBtn")->menu()), QList<int>({10, 25, 40, 60, 80, 100}));
    EXPECT_EQ(texts(toolButton(w, "textColorBtn")->menu()), QStringList({"black", "white", "red", "blue", "yellow"}));
    // Shared by fill and line; text has the same colours without transparent.
    const QStringList colours = {"transparent", "black", "white", "red", "blue", "yellow"};
    EXPECT_EQ(texts(toolButton(w, "fillColorBtn")->menu()), colours);
    EXPECT_EQ(texts(toolButton(w, "lineColorBtn")->menu()), colours);

    // Current entries equal the settings (defaults: 255, 10, 100, blue, transparent, red).
    EXPECT_EQ(currentEntry(w, "transparencyBtn")->data().toInt(), 255);
    // 10 belongs to the entry labelled 5 pound, since the current entry is found by value and not
    // by text.
    EXPECT_EQ(currentEntry(w, "lineSizeBtn")->data().toInt(), 10);
    EXPECT_EQ(currentEntry(w, "eraseSizeBtn")->data().toInt(), 100);
    EXPECT_EQ(currentEntry(w, "textColorBtn")->data().value<QColor>(), QColor(Qt::blue));
    EXPECT_EQ(currentEntry(w, "fillColorBtn")->data().value<QColor>(), QColor(Qt::transparent));
    EXPECT_EQ(currentEntry(w, "lineColorBtn")->data().value<QColor>(), QColor(Qt::red));
    for (QToolButton *b : {toolButton(w, "textColorBtn"), toolButton(w, "fillColorBtn"), toolButton(w, "lineColorBtn"),
                           toolButton(w, "transparencyBtn"), toolButton(w, "lineSizeBtn"), toolButton(w, "eraseSizeBtn")}) {
        EXPECT_EQ(b->popupMode(), QToolButton::InstantPopup);
        int checked = 0;
        for (QAction *a : b->menu()->actions())
            checked += a->isChecked();
        // Being the default action and being checked are two separate marks in Qt. One checked
        // entry that is also the default shows that they agree.
        EXPECT_EQ(checked, 1) << b->objectName().toStdString();
        EXPECT_TRUE(b->menu()->defaultAction()->isChecked());
    }
    EXPECT_EQ(toolButton(w, "textColorBtn")->toolTip(), QStringLiteral("Text Color"));
    EXPECT_EQ(toolButton(w, "fillColorBtn")->toolTip(), QStringLiteral("Fill Color"));
    EXPECT_EQ(toolButton(w, "lineColorBtn")->toolTip(), QStringLiteral("Line Color"));
    EXPECT_EQ(toolButton(w, "transparencyBtn")->toolTip(), QStringLiteral("Transparent"));
    EXPECT_EQ(toolButton(w, "lineSizeBtn")->toolTip(), QStringLiteral("Line Size"));
    EXPECT_EQ(toolButton(w, "eraseSizeBtn")->toolTip(), QStringLiteral("Erase Size"));
}

TEST_F(MainWindowTest, ChoosingAnEntryMakesItCurrentAndStoresTheValue)
{
    MainWindow *w = build();
    // Position 5 is 30 pound, whose value is 40; that is the number expected in the settings
    // below.
    QAction *thirty = toolButton(w, "lineSizeBtn")->menu()->actions().at(5);
    thirty->trigger();
    EXPECT_EQ(currentEntry(w, "lineSizeBtn"), thirty);
    // Position 2 carries 10, the default, so it was current until now and has to lose its check
    // mark.
    EXPECT_FALSE(toolButton(w, "lineSizeBtn")->menu()->actions().at(2)->isChecked());
    EXPECT_EQ(w->config.Info26, 40);

    QAction *yellow = toolButton(w, "textColorBtn")->menu()->actions().at(4);
    yellow->trigger();
    EXPECT_EQ(currentEntry(w, "textColorBtn"), yellow);
    EXPECT_EQ(w->config.textColor, QColor(Qt::yellow));
}

// A settings file can hold a number that no entry carries. The window must then show no current
// entry and keep the number, instead of replacing it with the nearest choice.
TEST_F(MainWindowTest, AStoredValueOutsideTheMenuLeavesNoEntryAndApplyDoesNothing)
{
    services.reset();
    {
        // Info26 = 0 (as a hand-edited file may hold) and an eraser size not in the menu.
        AppConfig seed;
        // 0 and 33 are missing from the two menus, whose values are 2 to 40 and 10 to 100. The
        // object leaves its scope before build(), so the window gets them as stored settings and
        // not from a shared object.
        seed.Info26 = 0;
        seed.Info33 = 33;
    }
    services = std::make_unique<FakeServices>();
    MainWindow *w = build();
    EXPECT_EQ(currentEntry(w, "lineSizeBtn"), nullptr);
    EXPECT_EQ(currentEntry(w, "eraseSizeBtn"), nullptr);
    // Called directly, as a press on the button's main part would do; with no current entry there
    // is no value to apply, so both settings stay as they are.
    w->lineSizeTriggered();
    w->eraseSizeTriggered();
    EXPECT_EQ(w->config.Info26, 0);
    EXPECT_EQ(w->config.Info33, 33);
    // The next choice works as usual.
    toolButton(w, "lineSizeBtn")->menu()->actions().at(0)->trigger();
    // The first entry, 1 pound, carries 2.
    EXPECT_EQ(w->config.Info26, 2);
}

TEST_F(MainWindowTest, StatusBarAndCameraPanelStartState)
{
    MainWindow *w = build();
    // Here isVisible() is asked of the children, and it is false for each of them until the window
    // itself is shown.
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 30000));
    QStatusBar *bar = w->statusBar;
    // The window has a member named statusBar that hides the function of the base class, so the
    // call has to name QMainWindow.
    EXPECT_EQ(w->QMainWindow::statusBar(), bar);
    EXPECT_EQ(bar->styleSheet(), QStringLiteral("QStatusBar::item{border: 0px}"));
    EXPECT_FALSE(bar->isSizeGripEnabled());
    QStringList visible;
    // Direct children are enough, as the bar's items are placed straight into it. Those without an
    // object name are left out, such as helpers that Qt adds.
    for (QWidget *child : bar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible() && !child->objectName().isEmpty())
            visible << child->objectName();
    // The projection camera mode's bar; pane 1 shows no live camera here, so
    // its camera controls stay hidden. The image list's button leads from the
    // live view to the pictures.
    visible.sort();
    QStringList expected = {"imageListBtn", "spacerWidgetA", "zoomOutBtn", "zoomSlider",   "zoomInBtn",   "fitViewBtn",
                            "fullSizeBtn",   "turnLeftBtn", "rotateSlider", "turnRightBtn", "gapLabelA",
                            "selectAreaBtn", "gapLabelB",  "fullScreenBtn", "spacerWidgetB"};
    // findChildren does not promise the order on the screen, so both lists are sorted. The test
    // compares which items show, not where they stand.
    expected.sort();
    EXPECT_EQ(visible, expected);
    EXPECT_FALSE(w->statusInfoLabel->isVisible());
    // Parented to the bar even while hidden, so that showing it later places it there and does not
    // open a window of its own.
    EXPECT_EQ(w->videoSetBtn->parentWidget(), bar);
    EXPECT_EQ(w->pipBtn->parentWidget(), bar);
    EXPECT_LT(w->statusInfoLabel->x(), 5);
    EXPECT_EQ(w->videoSetBtn->toolTip(), QStringLiteral("Video Set"));
    EXPECT_EQ(w->pipBtn->toolTip(), QStringLiteral("2Camera"));
    EXPECT_TRUE(w->pipBtn->isCheckable());
    EXPECT_TRUE(w->pipBtn->styleSheet().contains(QLatin1String("2camera_pressed.png")));
    EXPECT_EQ(w->switchCameraBtn->toolTip(), QStringLiteral("Switch Camera"));
    EXPECT_FALSE(w->switchCameraBtn->isVisible());
    for (QLabel *gap : {w->gapLabelA, w->gapLabelB, w->gapLabelC, w->gapLabelD})
        EXPECT_EQ(gap->text(), QStringLiteral("  "));
    // The spacers take up the spare width.
    EXPECT_EQ(w->spacerWidgetA->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);

    // Default settings: automatic exposure, so the slider starts disabled.
    EXPECT_TRUE(namedChild<QCheckBox>(w, "autoExposureCheck")->isChecked());
    // While exposure is automatic the camera chooses the value, so the slider is locked;
    // ExposureSliderFollowsTheAutoBox shows it being released.
    EXPECT_FALSE(namedChild<QSlider>(w, "exposureSlider")->isEnabled());
    EXPECT_EQ(namedChild<QLabel>(w, "exposureValueLabel")->text(), QStringLiteral("-10"));
    EXPECT_EQ(namedChild<QLabel>(w, "exposureLabel")->text(), QStringLiteral("Exposure"));
    EXPECT_EQ(namedChild<QLabel>(w, "autoLabel")->text(), QStringLiteral("Auto"));
    EXPECT_EQ(namedChild<QSlider>(w, "brightnessSlider")->toolTip(), QStringLiteral("Brightness"));
    EXPECT_EQ(namedChild<QSlider>(w, "gainSlider")->toolTip(), QStringLiteral("Gain"));
    EXPECT_TRUE(namedChild<QSlider>(w, "exposureSlider")->toolTip().isEmpty());
    EXPECT_TRUE(namedChild<QLabel>(w, "brightnessIcon")->text().isEmpty());
    // The icon labels carry a picture and no text; the picture has to be present, or the row would
    // show nothing for its slider.
    EXPECT_FALSE(namedChild<QLabel>(w, "brightnessIcon")->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_TRUE(toolButton(w, "defaultBtn")->styleSheet().contains(QLatin1String("default_pressed.png")));
    EXPECT_FALSE(toolButton(w, "defaultBtn")->styleSheet().contains(QLatin1String(":checked")));
    EXPECT_FALSE(toolButton(w, "focusBtn")->isCheckable());
    EXPECT_EQ(toolButton(w, "defaultBtn")->toolTip(), QStringLiteral("Default"));
    EXPECT_EQ(toolButton(w, "focusBtn")->toolTip(), QStringLiteral("Focus"));
    EXPECT_FALSE(namedChild<pictor::VideoSettingDialog>(w, "videoSettingPanel")->isVisible());
}

// Goes through the nested layouts row by row, as the position of each control is what tells the
// user which slider belongs to which icon.
TEST_F(MainWindowTest, CameraPanelRowsInOrder)
{
    MainWindow *w = build();
    auto *panel = namedChild<pictor::VideoSettingDialog>(w, "videoSettingPanel");
    EXPECT_EQ(panel->size(), QSize(200, 200));
    EXPECT_TRUE(panel->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(panel->styleSheet().isEmpty());
    auto *rows = qobject_cast<QVBoxLayout *>(panel->layout());
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->count(), 7);
    const auto c = [w](const char *name) { return namedChild<QWidget>(w, name); };
    // nullptr stands for a stretching spacer that has no name to look up; it is recognised by its
    // expanding size policy.
    const QList<QList<QWidget *>> expected = {
        {c("brightnessIcon"), c("brightnessSlider")},
        {c("contrastIcon"), c("contrastSlider")},
        {c("saturationIcon"), c("saturationSlider")},
        {c("sharpnessIcon"), c("sharpnessSlider")},
        {c("gainIcon"), c("gainSlider")},
        {c("exposureLabel"), nullptr, c("autoExposureCheck"), c("autoLabel"), nullptr, c("defaultBtn"), c("focusBtn")},
        {c("exposureSlider"), c("exposureValueLabel")}};
    for (int r = 0; r < 7; ++r) {
        QLayout *row = rows->itemAt(r)->layout();
        ASSERT_NE(row, nullptr);
        // Asserted before the inner loop, which reads the expected row by the same index and would
        // run past its end if the counts differed.
        ASSERT_EQ(row->count(), expected[r].size()) << r;
        for (int i = 0; i < row->count(); ++i) {
            QWidget *got = row->itemAt(i)->widget();
            if (expected[r][i])
                EXPECT_EQ(got, expected[r][i]) << r << "," << i;
            else
                EXPECT_EQ(got->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding) << r << "," << i;
        }
    }
}

// On a first run the camera's defaults go into the settings, and the sliders are filled from
// there. The settings are checked first and then the controls, so a failure shows which half went
// wrong.
TEST_F(MainWindowTest, SlidersTakeTheCameraRangesAndTheStoredValues)
{
    // Removes property 4 of this family alone. Exposure is also property 4, but of the other
    // family, and it is still there for the checks below.
    services->camera.controls.erase({int(presenter::CameraSource::VideoProcAmp), 4});  // no sharpness
    MainWindow *w = build();
    // First run: reset to the camera's defaults before the sliders are filled.
    EXPECT_EQ(w->config.Info27, 0);
    EXPECT_EQ(w->config.Info28, 32);
    EXPECT_EQ(w->config.Info29, 55);
    EXPECT_EQ(w->config.Info36, 10);
    EXPECT_EQ(w->config.Info25, -6);
    EXPECT_EQ(namedChild<QSlider>(w, "brightnessSlider")->minimum(), -64);
    EXPECT_EQ(namedChild<QSlider>(w, "brightnessSlider")->maximum(), 64);
    EXPECT_EQ(namedChild<QSlider>(w, "contrastSlider")->value(), 32);
    EXPECT_EQ(namedChild<QSlider>(w, "gainSlider")->maximum(), 100);
    EXPECT_EQ(namedChild<QSlider>(w, "gainSlider")->value(), 10);
    // A control the camera does not report gets this wide range, so its slider still exists and
    // can hold a stored value.
    EXPECT_EQ(namedChild<QSlider>(w, "sharpnessSlider")->minimum(), -9999);  // not reported
    EXPECT_EQ(namedChild<QSlider>(w, "sharpnessSlider")->maximum(), 9999);
    EXPECT_EQ(namedChild<QSlider>(w, "exposureSlider")->minimum(), -13);
    EXPECT_EQ(namedChild<QSlider>(w, "exposureSlider")->value(), -6);
    EXPECT_EQ(namedChild<QSlider>(w, "brightnessSlider")->singleStep(), 1);
    EXPECT_EQ(namedChild<QSlider>(w, "brightnessSlider")->pageStep(), 1);
    // Exposure written with the automatic flag while Info24 is on.
    bool exposureAuto = false;
    // Searches all writes, since the start sends many and neither their order nor their number is
    // fixed here; one matching write is enough.
    for (const auto &s : services->camera.sets)
        if (s.family == int(presenter::CameraSource::CameraControl) && s.prop == 4 && s.flags == 1)
            exposureAuto = true;
    EXPECT_TRUE(exposureAuto);
}

// The counterpart of the first run: settings that exist already must reach the camera and the
// sliders, and must not be replaced by the camera's defaults.
TEST_F(MainWindowTest, StoredPictureSettingsAreWrittenToTheCamera)
{
    services.reset();
    {
        AppConfig seed;
        seed.Info27 = 12;
        seed.Info28 = 40;
        seed.Info29 = 60;
        // Manual exposure is what makes the stored -9 count; it is also why the camera gets flag 2
        // below and the slider is enabled.
        seed.Info24 = false;
        seed.Info25 = -9;
    }
    services = std::make_unique<FakeServices>();
    MainWindow *w = build();
    EXPECT_EQ(namedChild<QSlider>(w, "brightnessSlider")->value(), 12);
    // Read from the fake camera and not from the slider, to show that the value went all the way
    // through.
    EXPECT_EQ(cameraValue(presenter::CameraSource::VideoProcAmp, 0), 12);
    EXPECT_EQ(cameraValue(presenter::CameraSource::VideoProcAmp, 1), 40);
    EXPECT_EQ(cameraValue(presenter::CameraSource::CameraControl, 4), -9);
    EXPECT_EQ(cameraFlags(presenter::CameraSource::CameraControl, 4), 2);
    EXPECT_TRUE(namedChild<QSlider>(w, "exposureSlider")->isEnabled());
    EXPECT_FALSE(namedChild<QCheckBox>(w, "autoExposureCheck")->isChecked());
}

TEST_F(MainWindowTest, GainSliderSetsTheCameraAndStoresTheGain)
{
    MainWindow *w = build();
    // Starting the window has written to the camera already; emptying the list leaves just what
    // the slider causes.
    services->camera.sets.clear();
    namedChild<QSlider>(w, "gainSlider")->setValue(42);
    // Exactly one write: a slider connected twice would set the camera twice and still end with
    // the right value.
    ASSERT_EQ(services->camera.sets.size(), 1u);
    EXPECT_EQ(services->camera.sets[0].family, int(presenter::CameraSource::VideoProcAmp));
    EXPECT_EQ(services->camera.sets[0].prop, 9);
    EXPECT_EQ(services->camera.sets[0].value, 42);
    // Moving the slider is a choice by hand, so the gain is written with the manual flag.
    EXPECT_EQ(services->camera.sets[0].flags, 2);
    EXPECT_EQ(w->config.Info36, 42);
}

TEST_F(MainWindowTest, ExposureSliderFollowsTheAutoBox)
{
    MainWindow *w = build();
    // setValue works on a disabled slider too, so locking the control is not enough; the code
    // behind it has to ignore the change while exposure is automatic.
    namedChild<QSlider>(w, "exposureSlider")->setValue(-3);  // ignored while automatic
    EXPECT_EQ(w->config.Info25, -6);
    namedChild<QCheckBox>(w, "autoExposureCheck")->setChecked(false);
    EXPECT_FALSE(w->config.Info24);
    EXPECT_TRUE(namedChild<QSlider>(w, "exposureSlider")->isEnabled());
    // -4 and not -3 again: the slider already stands at -3, and Qt reports a value just when it
    // changes.
    namedChild<QSlider>(w, "exposureSlider")->setValue(-4);
    EXPECT_EQ(w->config.Info25, -4);
    EXPECT_EQ(namedChild<QLabel>(w, "exposureValueLabel")->text(), QStringLiteral("-4"));
    // The label, the setting and the camera all follow from the one change of the slider.
    EXPECT_EQ(cameraValue(presenter::CameraSource::CameraControl, 4), -4);
}

TEST_F(MainWindowTest, VideoSetButtonTogglesAndPlacesThePanel)
{
    MainWindow *w = build();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 30000));
    // Without a live picture the button starts hidden and has no proper place in the bar, and the
    // panel is aligned to it.
    w->videoSetBtn->show();
    // Lets the status bar lay itself out, so the button has its final position when the panel is
    // opened.
    QCoreApplication::processEvents();
    w->SwitchVideoSetting();
    ASSERT_TRUE(namedChild<pictor::VideoSettingDialog>(w, "videoSettingPanel")->isVisible());
    // The panel is a window of its own, so button and bar are converted to screen coordinates
    // before they are compared.
    const QPoint button = w->videoSetBtn->mapToGlobal(QPoint(0, 0));
    const QPoint bar = w->statusBar->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(namedChild<pictor::VideoSettingDialog>(w, "videoSettingPanel")->frameGeometry().left(), button.x());
    // bottom() is the last row inside the panel, so the next row is where the bar begins: the two
    // touch without overlapping.
    EXPECT_EQ(namedChild<pictor::VideoSettingDialog>(w, "videoSettingPanel")->geometry().bottom() + 1, bar.y());
    w->SwitchVideoSetting();
    EXPECT_FALSE(namedChild<pictor::VideoSettingDialog>(w, "videoSettingPanel")->isVisible());
    w->SwitchVideoSetting();
    // Sent by hand, so that the test does not depend on a window manager to move the focus. The
    // panel was opened once more just before, as it must close by itself and not through the
    // toggle.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(namedChild<pictor::VideoSettingDialog>(w, "videoSettingPanel"), &deactivate);
    EXPECT_FALSE(namedChild<pictor::VideoSettingDialog>(w, "videoSettingPanel")->isVisible());
}

// sliderMoved stays silent when the program sets a value, so the view can move the slider to match
// its own zoom without being told to zoom again.
TEST_F(MainWindowTest, SlidersReportOnlyTheUsersDrag)
{
    MainWindow *w = build();
    QSignalSpy moved(w->zoomSlider, &QSlider::sliderMoved);
    w->zoomSlider->setValue(700);
    EXPECT_EQ(moved.count(), 0);
    // Qt emits sliderMoved for a new position while the slider is held down; holding it here
    // imitates the user's drag.
    w->zoomSlider->setSliderDown(true);
    w->zoomSlider->setSliderPosition(800);
    w->zoomSlider->setSliderDown(false);
    EXPECT_EQ(moved.count(), 1);
}

TEST_F(MainWindowTest, WindowTitleIconPaletteAndShortcuts)
{
    // Given before build(), as the window takes its title while it is constructed.
    windowTitle = QStringLiteral("KELVARO Visualizer");
    MainWindow *w = build();
    EXPECT_EQ(GetMainWindow(), w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("KELVARO Visualizer"));
    EXPECT_FALSE(w->windowIcon().isNull());
    EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Window), QColor(193, 0, 0));
    // The inactive colour is set as well, so the window keeps its red ground when another program
    // has the focus.
    EXPECT_EQ(w->palette().color(QPalette::Inactive, QPalette::Window), QColor(193, 0, 0));
    EXPECT_EQ(w->snapShortcutAct->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+Shift+P")));
    EXPECT_EQ(w->closeShortcutAct->shortcut(), QKeySequence(QStringLiteral("Ctrl+1")));
    EXPECT_TRUE(w->actions().contains(w->snapShortcutAct));
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w->currentWorkMode(), presenter::CameraMode);  // starts in the projection camera mode
    // Dated save folder below the save root, from the clock.
    EXPECT_TRUE(w->saveFolder.endsWith(QStringLiteral("/2026_03_14")));
    EXPECT_TRUE(QFileInfo(w->saveFolder).isDir());
    EXPECT_EQ(w->workFolder, w->saveFolder);
    // Temporary files stay below the test's own folder, so a run leaves nothing in the user's
    // folders.
    EXPECT_TRUE(w->tempFolder.startsWith(folders.root()));
    window.reset();
    // The global pointer has to be cleared with the window, or later callers would use one that is
    // gone.
    EXPECT_EQ(GetMainWindow(), nullptr);
}

// Without a document camera the window is still built in full, but it asks to stop and does not
// appear. The caller reads noCameraStop() to end the pass.
TEST_F(MainWindowTest, NoCameraShowsExactlyOneWarningAndStops)
{
    services->camera.documentIndex = -1;
    MainWindow *w = build();
    EXPECT_TRUE(w->noCameraStop());
    const auto messages = services->prompter.messages();
    // Asserted because the message is read by index afterwards; a second warning for the same
    // camera would fail here.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].title, QStringLiteral("Warnning"));
    EXPECT_EQ(messages[0].text, QStringLiteral("Can't find the camera! Or camera invalid!"));
    EXPECT_EQ(messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // With no camera to ask, the frame width falls back to 1024 instead of staying at zero.
    EXPECT_EQ(w->cameraFrameSize().width(), 1024);
    EXPECT_NE(w->exitAct, nullptr);  // the builders ran
    EXPECT_FALSE(w->isVisible());
    // Copied before the window is destroyed, because the settings object goes with it.
    const QString file = w->config.filePath();
    window.reset();
    // Even a start that stops early leaves a settings file behind.
    EXPECT_TRUE(QFileInfo(file).isFile());
}

TEST_F(MainWindowTest, PassesWithoutCameraEndWithZeroAndNoWindow)
{
    services->camera.documentIndex = -1;
    // The text codec belongs to the whole process. Setting a wrong one first proves that the pass
    // sets UTF-8 itself and does not just find it there.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    // The call has to return by itself here: nothing in this test would end an event loop.
    EXPECT_EQ(pictor::runPictorPasses(services->services()), 0);
    EXPECT_EQ(services->prompter.messages().size(), 1);
    // File names stay UTF-8: "中.jpg" is e4 b8 ad on disk.
    EXPECT_EQ(QTextCodec::codecForLocale()->name(), QByteArray("UTF-8"));
    EXPECT_EQ(QFile::encodeName(QStringLiteral("\u4e2d.jpg")), QByteArray("\xe4\xb8\xad.jpg"));
    EXPECT_EQ(GetMainWindow(), nullptr);
    // Looks for a main window on show among all top-level widgets, in case one was left behind
    // that the global pointer no longer knows.
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<MainWindow *>(top) && top->isVisible());
}

TEST_F(MainWindowTest, SecondCameraKeepsItsActionEnabled)
{
    // The second camera has to be known before build(), where the action is enabled; without one
    // it starts disabled, as the action table test shows.
    services->camera.secondIndex = 1;
    MainWindow *w = build();
    EXPECT_TRUE(w->secondCameraAct->isEnabled());
}


// The pass runs its own event loop and does not return until the last window closes, so the test
// acts from a timer inside it. The first window changes a setting and asks for the restart; the
// second reads the setting back.
TEST_F(MainWindowTest, LanguageRestartBuildsANewWindowThatLoadsWhatTheOldOneSaved)
{
    // Not a value the test stores, so a second window that is never reached cannot pass for one
    // that loaded 33.
    int loadedQuality = -1;
    int windowsSeen = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        MainWindow *w = GetMainWindow();
        // The timer also fires between the two windows and before a window is on show; those turns
        // are skipped.
        if (!w || !w->isVisible())
            return;
        // The mark sits on the window itself, so each one is counted once however often the timer
        // fires. A new window has no mark even if it lands at the old one's address.
        if (!w->property("seen").toBool()) {
            w->setProperty("seen", true);
            ++windowsSeen;
            if (windowsSeen == 1) {
                w->config.Info4 = 33;
                // Must be set before the loop is told to quit, because the pass looks at it
                // afterwards to decide on another window.
                restartRequested = true;
            } else {
                loadedQuality = w->config.Info4;
            }
        }
        QCoreApplication::quit();  // repeated until the pass's loop has ended
    });
    poll.start(50);
    EXPECT_EQ(pictor::runPictorPasses(services->services()), 0);
    EXPECT_EQ(windowsSeen, 2);
    // 33 was put into the first window's settings alone, and that object is gone by now, so the
    // value has to have come through the saved file.
    EXPECT_EQ(loadedQuality, 33);
    // One language pass per window, one single-instance check: no second message, no early exit.
    EXPECT_TRUE(services->prompter.messages().isEmpty());
    EXPECT_EQ(GetMainWindow(), nullptr);
}
