// The scanner's window on a real X display with a window manager: the scan
// layout of both builds, grabbed and checked, and a road through the shell's
// commands by clicks and keys on the visible widgets only.
#include "WindowFixture.h"

#include "scanner/DiagramScene.h"
#include "scanner/ModeTables.h"
#include "scanner/OptionDlg.h"
#include "scanner/QMyView.h"
#include "scanner/SystemSetting.h"

#include "scanner_core/TwoSidedScan.h"

#include "presenter/BarLooks.h"
#include "presenter/ImageListWin.h"
#include "presenter/QSettingDock.h"

#include "capture/VirtualCamera.h"

#include "suite_testsupport/Cameras.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QList>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <linux/videodev2.h>

using namespace scanner;
using scanner_test::clickAction;
using scanner_test::clickVisible;
using scanner_test::inWindow;
using scanner_test::saveGrab;
using scanner_test::waitFor;

namespace {

long virtualControl(uint32_t id)
{
    long value = -99999;
    capture::VirtualCamera::controlValue(0, id, value);
    return value;
}

// Spread of grey levels in a rectangle: a blank area has none.
int greySpread(const QImage &image, const QRect &rect)
{
    int lo = 255;
    int hi = 0;
    for (int y = rect.top(); y <= rect.bottom(); y += 4)
        for (int x = rect.left(); x <= rect.right(); x += 4) {
            const int g = qGray(image.pixel(x, y));
            lo = std::min(lo, g);
            hi = std::max(hi, g);
        }
    return hi - lo;
}

// What xprop reads of the window's `properties`; empty when it does not answer.
QString xpropOf(const QWidget &w, const QStringList &properties)
{
    QProcess p;
    p.start(QStringLiteral("xprop"), QStringList{QStringLiteral("-id"), QString::number(w.winId())} + properties);
    if (!p.waitForFinished(10000))
        return QString();
    return QString::fromLatin1(p.readAllStandardOutput());
}

// The frame the window manager puts around the window, as it announces it
// (left, right, top, bottom); empty when it announces none.
QList<int> frameExtents(const QWidget &w)
{
    const QString out = xpropOf(w, {QStringLiteral("_NET_FRAME_EXTENTS")});
    const int eq = out.indexOf(QLatin1Char('='));
    QList<int> extents;
    if (eq < 0)
        return extents;
    for (const QString &part : out.mid(eq + 1).split(QLatin1Char(','))) {
        bool ok = false;
        const int v = part.trimmed().toInt(&ok);
        if (ok)
            extents << v;
    }
    return extents.size() == 4 ? extents : QList<int>();
}

// What the window manager says of the window's frame and state, for a
// failure's message.
QString frameExtentsText(const QWidget &w)
{
    const QString out = xpropOf(w, {QStringLiteral("_NET_FRAME_EXTENTS"), QStringLiteral("_NET_WM_STATE"),
                                    QStringLiteral("_MOTIF_WM_HINTS")});
    return out.isEmpty() ? QStringLiteral("(xprop did not answer)") : out.simplified();
}

// The height of the window manager's title bar over the window; 0 for a
// frameless window.
int titleBarHeight(const QWidget &w)
{
    const QList<int> extents = frameExtents(w);
    return extents.isEmpty() ? 0 : extents[2];
}

std::unique_ptr<MainWindow> startWindow(WindowFixture &fx, const Variant &variant)
{
    auto w = fx.makeWindow(variant);
    w->showMaximized();
    if (!QTest::qWaitForWindowExposed(w.get(), 30000))
        return nullptr;
    if (!waitFor([&] { return w->cameraScene()->firstFrameShown && w->isMaximized(); }, 15000))
        return nullptr;
    if (!scanner_test::waitForRepaint(w.get()))
        return nullptr;
    return w;
}

}  // namespace

class ScannerScreens : public ::testing::TestWithParam<VariantKind> {};

TEST_P(ScannerScreens, ScanLayoutWithItsBars)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    scanner_test::WindowManager wm;
    ASSERT_TRUE(wm.start());
    WindowFixture fx;
    const Variant &variant = Variant::of(GetParam());
    auto w = startWindow(fx, variant);
    ASSERT_TRUE(w);
    const QImage shot = w->grab().toImage();
    const QString name = QStringLiteral("scanner_scan_layout_") + variant.name().toLower();
    EXPECT_FALSE(saveGrab(shot, name).isEmpty());

    const QRect window = w->rect();
    const QRect modeBar = inWindow(w->findChild<QToolBar *>("modeToolBar"), w.get());
    const QRect mainBar = inWindow(w->findChild<QToolBar *>("mainToolBar"), w.get());
    const QRect status = inWindow(w->statusBar(), w.get());
    const QRect list = inWindow(w->findChild<ImageListWin *>("imageList"), w.get());
    const QRect view = inWindow(w->cameraView(), w.get());
    // The mode bar at the top left, the main bar beside it, the status bar at
    // the bottom, the image list on the right, the live picture between.
    EXPECT_LE(modeBar.left(), 2);
    EXPECT_LE(modeBar.top(), 2);
    EXPECT_GE(modeBar.height(), 52);
    // The main bar beside the mode bar, or on the row under it when its
    // texts need the whole width.
    if (mainBar.top() == modeBar.top())
        EXPECT_GE(mainBar.left(), modeBar.right());
    else
        EXPECT_GE(mainBar.top(), modeBar.bottom());
    EXPECT_EQ(status.bottom(), window.bottom());
    EXPECT_GE(list.left(), window.width() - 210);
    EXPECT_EQ(list.width(), 200);
    EXPECT_GE(view.top(), modeBar.bottom());
    EXPECT_GE(view.top(), mainBar.bottom());
    EXPECT_LE(view.bottom(), status.top());
    EXPECT_LE(view.right(), list.left());
    // Every entry of the scan bar is on screen (no overflow arrow hides one).
    auto *bar = w->findChild<QToolBar *>("mainToolBar");
    for (QAction *a : bar->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        QWidget *button = bar->widgetForAction(a);
        ASSERT_NE(button, nullptr) << a->objectName().toStdString();
        EXPECT_TRUE(button->isVisible()) << a->objectName().toStdString();
        EXPECT_TRUE(bar->rect().contains(button->geometry())) << a->objectName().toStdString();
        // With its text under the icon.
        auto *tool = qobject_cast<QToolButton *>(button);
        ASSERT_TRUE(tool) << a->objectName().toStdString();
        EXPECT_EQ(tool->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << a->objectName().toStdString();
    }
    // The bars are painted: the mode buttons' light blue face, and the live
    // page in the view.
    const QPoint scanFace = inWindow(w->barWidget("manageModeButton"), w.get()).center();
    const QRgb face = shot.pixel(scanFace.x(), scanFace.y() - 18);
    EXPECT_GT(qBlue(face), 200) << std::hex << face;
    EXPECT_GT(greySpread(shot, view.adjusted(20, 20, -20, -20)), 60);
    // The live area keeps receiving frames.
    const int frames = capture::VirtualCamera::lastFrame(0).number;
    EXPECT_TRUE(waitFor([&] { return capture::VirtualCamera::lastFrame(0).number > frames + 3; }, 30000));
}

TEST_P(ScannerScreens, ClickOnlyRoadThroughTheShell)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    scanner_test::WindowManager wm;
    ASSERT_TRUE(wm.start());
    WindowFixture fx;
    // A second camera, for "Camera2".
    scanner_test::configureCameras(2);
    struct ResetCameras {
        ~ResetCameras() { capture::VirtualCamera::resetToDefault(); }
    } resetCameras;
    const Variant &variant = Variant::of(GetParam());
    auto w = startWindow(fx, variant);
    ASSERT_TRUE(w);
    const QString prefix = QStringLiteral("scanner_road_") + variant.name().toLower() + QLatin1Char('_');

    // Camera controls: "Video Set" shows them.
    ASSERT_TRUE(clickVisible(w->barWidget("videoSetButton")));
    for (const QString &name : videoSettingWidgets())
        EXPECT_TRUE(w->barWidget(name)->isVisible()) << name.toStdString();
    EXPECT_FALSE(saveGrab(w->grab().toImage(), prefix + "camera_controls").isEmpty());
    auto *brightness = qobject_cast<QSlider *>(w->barWidget("brightnessSlider"));
    ASSERT_TRUE(clickVisible(brightness));
    QTest::keyClick(brightness, Qt::Key_End);
    EXPECT_EQ(virtualControl(V4L2_CID_BRIGHTNESS), 64);
    for (const auto &[name, control] : {std::make_pair("contrastSlider", V4L2_CID_CONTRAST),
                                        std::make_pair("saturationSlider", V4L2_CID_SATURATION)}) {
        auto *slider = qobject_cast<QSlider *>(w->barWidget(name));
        ASSERT_TRUE(clickVisible(slider)) << name;
        QTest::keyClick(slider, Qt::Key_End);
        EXPECT_EQ(virtualControl(control), slider->maximum()) << name;
    }
    ASSERT_TRUE(clickVisible(w->barWidget("autoExposureCheck")));
    EXPECT_EQ(virtualControl(V4L2_CID_EXPOSURE_AUTO), V4L2_EXPOSURE_MANUAL);
    auto *exposure = qobject_cast<QSlider *>(w->barWidget("exposureSlider"));
    ASSERT_TRUE(clickVisible(exposure));
    QTest::keyClick(exposure, Qt::Key_Home);
    EXPECT_EQ(w->settingsRecord().Info25, exposure->minimum());
    ASSERT_TRUE(clickVisible(w->barWidget("defaultButton")));
    EXPECT_EQ(virtualControl(V4L2_CID_BRIGHTNESS), 0);
    // "HD" through the box's own list.
    auto *speed = qobject_cast<QComboBox *>(w->barWidget("speedCombo"));
    ASSERT_TRUE(clickVisible(speed));
    ASSERT_TRUE(waitFor([] { return QApplication::activePopupWidget() != nullptr; }, 3000));
    auto *list = QApplication::activePopupWidget()->findChild<QAbstractItemView *>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window(), 30000));
    // The list ignores a release sooner than a double click after it opened.
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    const QPoint hd(list->viewport()->width() / 2, list->visualRect(list->model()->index(0, 0)).center().y());
    QWidget *atHd = QApplication::widgetAt(list->viewport()->mapToGlobal(hd));
    ASSERT_EQ(atHd, list->viewport()) << (atHd ? atHd->metaObject()->className() : "none") << " "
                                      << hd.x() << "," << hd.y() << " viewport "
                                      << list->viewport()->mapToGlobal(QPoint(0, 0)).y() << "+"
                                      << list->viewport()->height();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, hd);
    // On a loaded machine the list may still take the click for the one that
    // opened it: while it stays open, the user clicks the entry again.
    QElapsedTimer sinceClick;
    sinceClick.start();
    EXPECT_TRUE(waitFor([&] {
        if (speed->currentIndex() == 0)
            return true;
        if (QApplication::activePopupWidget() == list->window() && sinceClick.elapsed() > 1000) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, hd);
            sinceClick.restart();
        }
        return speed->currentIndex() == 0;
    }, 20000));
    EXPECT_TRUE(waitFor([&] { return w->cameraScene()->firstFrameShown; }, 10000));
    ASSERT_TRUE(clickVisible(w->barWidget("videoSetButton")));
    EXPECT_FALSE(brightness->isVisible());

    // "Camera2" opens the second camera and closes it again.
    auto *scanBar = w->findChild<QToolBar *>("mainToolBar");
    ASSERT_TRUE(waitFor([&] { return w->action("camera2Act")->isEnabled(); }, 10000));
    ASSERT_TRUE(clickAction(scanBar, w->action("camera2Act")));
    EXPECT_TRUE(w->cameraScene()->cameraRunning[1]);
    EXPECT_TRUE(waitFor([&] { return !w->cameraScene()->secondFrameImage.isNull(); }, 10000));
    // The second camera's window opens at the screen's top-left corner, over
    // the bar: the user puts it aside before the next click there.
    QWidget &second = w->cameraScene()->secondCameraWindow();
    const QRect screenArea = QGuiApplication::primaryScreen()->availableGeometry();
    second.move(screenArea.bottomRight() - QPoint(second.width(), second.height()));
    ASSERT_TRUE(waitFor([&] { return !second.frameGeometry().intersects(scanBar->geometry().translated(scanBar->mapToGlobal(QPoint(0, 0)) - scanBar->pos())); }, 5000));
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    ASSERT_TRUE(clickAction(scanBar, w->action("camera2Act")));
    EXPECT_FALSE(w->cameraScene()->cameraRunning[1]);

    // The side bar's view commands.
    auto *side = w->findChild<QToolBar *>("sideToolBar");
    QMyView *view = w->cameraView();
    const double fitted = view->scaleFactor();
    ASSERT_TRUE(clickAction(side, w->action("zoomInAct")));
    EXPECT_NEAR(view->scaleFactor(), fitted * 1.2, 1e-9);
    ASSERT_TRUE(clickAction(side, w->action("zoomOutAct")));
    EXPECT_NEAR(view->scaleFactor(), fitted, 1e-9);
    ASSERT_TRUE(clickAction(side, w->action("fullSizeAct")));
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 1.0);
    ASSERT_TRUE(clickAction(side, w->action("fitViewAct")));
    // Fitted again; the viewport may differ by the scroll bars full size left.
    EXPECT_NEAR(view->scaleFactor(), fitted, fitted * 0.03);
    // Turning the live picture turns the frame and the scene, not the view.
    const QSizeF upright = w->cameraScene()->sceneRect().size();
    ASSERT_TRUE(clickAction(side, w->action("turnRightAct")));
    EXPECT_DOUBLE_EQ(view->rotation(), 0.0);
    EXPECT_EQ(w->cameraScene()->sceneRect().size(), upright.transposed());
    ASSERT_TRUE(clickAction(side, w->action("turnLeftAct")));
    EXPECT_DOUBLE_EQ(view->rotation(), 0.0);
    EXPECT_EQ(w->cameraScene()->sceneRect().size(), upright);

    // The modes.
    ASSERT_TRUE(clickVisible(w->barWidget("manageModeButton")));
    EXPECT_EQ(w->currentWorkMode(), ManageMode);
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(w->grab().toImage(), prefix + "manage").isEmpty());
    EXPECT_TRUE(w->findChild<QSettingDock *>("folderDock")->isVisible());
    ASSERT_TRUE(clickVisible(w->barWidget("editModeButton")));
    EXPECT_EQ(w->currentWorkMode(), EditMode);
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(w->grab().toImage(), prefix + "edit").isEmpty());
    for (const QString &name : editStatusWidgets())
        EXPECT_TRUE(w->barWidget(name)->isVisible()) << name.toStdString();
    ASSERT_TRUE(clickVisible(w->barWidget("scanModeButton")));
    EXPECT_EQ(w->currentWorkMode(), ScanMode);
    ASSERT_TRUE(waitFor([&] { return w->cameraScene()->firstFrameShown; }, 10000));

    // Recording: Ctrl+R starts it (the one action with that key), the bar's
    // button, now "Stop Record", ends it; the recording lands in the folder.
    QTest::keyClick(w.get(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return w->cameraScene()->isRecording(); }, 5000));
    EXPECT_EQ(w->action("startRecordAct")->text(), QStringLiteral("Stop Record"));
    EXPECT_FALSE(w->barWidget("manageModeButton")->isEnabled());
    const int recordFrom = capture::VirtualCamera::lastFrame(0).number;
    EXPECT_TRUE(waitFor([&] { return capture::VirtualCamera::lastFrame(0).number > recordFrom + 10; }, 10000));
    ASSERT_TRUE(clickAction(w->findChild<QToolBar *>("mainToolBar"), w->action("startRecordAct")));
    EXPECT_FALSE(w->cameraScene()->isRecording());
    EXPECT_TRUE(w->barWidget("manageModeButton")->isEnabled());
    ASSERT_TRUE(waitFor([&] { return !w->cameraScene()->lastRecordPath().isEmpty(); }, 20000));
    EXPECT_GT(QFileInfo(w->cameraScene()->lastRecordPath()).size(), 0);

    // Projection: the camera, the picture mode, the folder, back to the
    // camera and out through the drawing bar's "E&xit".
    ASSERT_TRUE(clickVisible(w->barWidget("projectionModeButton")));
    EXPECT_EQ(w->currentWorkMode(), CameraMode);
    auto *pointerBar = w->findChild<QToolBar *>("pointerToolBar");
    auto *drawBar = w->findChild<QToolBar *>("drawToolBar");
    ASSERT_TRUE(waitFor([&] { return pointerBar->isVisible() && drawBar->isVisible(); }, 10000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pointerBar->window(), 30000));
    ASSERT_TRUE(clickAction(pointerBar, w->action("pictureModeAct")));
    EXPECT_EQ(w->currentWorkMode(), PictureMode);
    EXPECT_TRUE(w->action("pictureModeAct")->isChecked());
    EXPECT_FALSE(w->action("videoModeAct")->isChecked());
    ASSERT_TRUE(waitFor([&] { return pointerBar->isVisible(); }, 5000));
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), prefix + "projection_picture")
                     .isEmpty());
    const int openedBefore = fx.opened.size();
    ASSERT_TRUE(clickAction(pointerBar, w->action("folderAct")));
    ASSERT_EQ(fx.opened.size(), openedBefore + 1);
    EXPECT_EQ(fx.opened.last(), QUrl::fromLocalFile(w->currentFolderPath()));
    ASSERT_TRUE(clickAction(pointerBar, w->action("videoModeAct")));
    EXPECT_EQ(w->currentWorkMode(), CameraMode);
    ASSERT_TRUE(waitFor([&] { return w->cameraScene()->firstFrameShown && drawBar->isVisible(); }, 15000));
    ASSERT_TRUE(clickAction(drawBar, w->action("exitAct")));
    ASSERT_TRUE(waitFor([&] { return w->currentWorkMode() == ScanMode && w->cameraScene()->firstFrameShown; }, 15000));
    EXPECT_FALSE(pointerBar->isVisible());
    EXPECT_FALSE(drawBar->isVisible());
    // The window manager frames the window again: it has a title bar.
    EXPECT_TRUE(waitFor([&] { return titleBarHeight(*w) > 0; }, 10000));

    // Full screen and back through its own bar.
    auto *mainBar = w->findChild<QToolBar *>("mainToolBar");
    ASSERT_TRUE(clickAction(mainBar, w->action("fullScreenAct")));
    ASSERT_NE(w->fullScreenToolBar(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w->fullScreenToolBar(), 30000));
    ASSERT_TRUE(scanner_test::waitForRepaint(w->fullScreenToolBar()));
    EXPECT_FALSE(
        saveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), prefix + "full_screen").isEmpty());
    EXPECT_FALSE(mainBar->isVisible());
    ASSERT_TRUE(clickAction(w->fullScreenToolBar(), w->action("exitAct")));
    EXPECT_EQ(w->fullScreenToolBar(), nullptr);
    ASSERT_TRUE(waitFor([&] { return mainBar->isVisible() && w->statusBar()->isVisible(); }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), 30000));
    ASSERT_TRUE(waitFor([&] { return w->isMaximized() && !w->isFullScreen(); }, 10000))
        << "state " << int(w->windowState()) << " visible " << w->isVisible();
    EXPECT_TRUE(waitFor([&] { return titleBarHeight(*w) > 0; }, 10000))
        << "frame extents " << frameExtentsText(*w).toStdString() << ", state " << int(w->windowState())
        << ", flags 0x" << std::hex << int(w->windowFlags());
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(w->grab().toImage(), prefix + "after_full_screen").isEmpty());

    // The scan settings: a choice, then Escape hides the dialog and writes
    // nothing; another choice, then Close writes the file.
    OptionDlg *dialog = w->optionsDialog();
    auto settingsFileNow = [] {
        QFile file(AppConfig::defaultFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    };
    const QByteArray beforeEscape = settingsFileNow();
    bool escaped = false;
    QPoint firstPlace, secondPlace;
    QTimer::singleShot(0, [&] {
        if (!waitFor([&] { return dialog->isVisible() && QTest::qWaitForWindowExposed(dialog, 30000); }, 5000))
            return;
        scanner_test::waitForRepaint(dialog);
        firstPlace = dialog->geometry().topLeft();
        escaped = clickVisible(dialog->panel()->autoScanCheck);
        QTest::keyClick(dialog, Qt::Key_Escape);
        if (dialog->isVisible()) {
            escaped = false;
            dialog->reject();
        }
    });
    ASSERT_TRUE(clickAction(mainBar, w->action("scanSettingsAct")));
    EXPECT_TRUE(escaped);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(w->settingsRecord().Info39);
    EXPECT_EQ(settingsFileNow(), beforeEscape);
    bool clicked = false;
    QTimer::singleShot(0, [&] {
        if (!waitFor([&] { return dialog->isVisible() && QTest::qWaitForWindowExposed(dialog, 30000); }, 5000))
            return;
        scanner_test::waitForRepaint(dialog);
        // The window manager's first report after mapping can be passing.
        waitFor([&] { return dialog->geometry().topLeft() == firstPlace; }, 5000);
        secondPlace = dialog->geometry().topLeft();
        clicked = clickVisible(dialog->panel()->timerScanCheck) && clickVisible(dialog->panel()->ruleButtons[1])
                  && clickVisible(dialog->closeButton());
        if (!clicked)
            dialog->reject();
    });
    ASSERT_TRUE(clickAction(mainBar, w->action("scanSettingsAct")));
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(dialog->isVisible());
    // The dialog opens at the same place each time.
    EXPECT_EQ(secondPlace, firstPlace);
    QSettings ini(AppConfig::defaultFilePath(), QSettings::IniFormat);
    EXPECT_EQ(ini.value("Config/Info35").toInt(), 1);
    EXPECT_EQ(ini.value("Config/Info22").toBool(), true);
    EXPECT_EQ(ini.value("Config/Info39").toBool(), false);  // the timer turned it off

    // The close box on the window manager's title bar, clicked through the X
    // server: the window goes.
    EXPECT_FALSE(saveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), prefix + "before_close")
                     .isEmpty());
    ASSERT_GT(titleBarHeight(*w), 0);
    const QList<int> extents = frameExtents(*w);
    const QRect inside = w->geometry();
    const int title = extents[2];
    const int right = inside.right() + extents[1];
    // The theme puts the close box last on the title bar, about as wide as the bar is high.
    ASSERT_TRUE(scanner_test::clickOnScreen(QPoint(right - title / 2 - 1, inside.top() - title / 2)));
    EXPECT_TRUE(waitFor([&] { return !w->isVisible(); }, 10000));
    if (w->isVisible())
        w->close();

    // Shown again, Ctrl+Q closes it.
    w->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return !w->isVisible(); }, 10000));
}

namespace {

// The controls of a bar that are not on screen: hidden behind the overflow
// arrow, outside the bar, or the bar outside the window.
QStringList controlsOffScreen(MainWindow *w, QToolBar *bar)
{
    QStringList off;
    const QRect window = w->rect();
    const QRect barRect = inWindow(bar, w);
    if (!window.contains(barRect))
        off << bar->objectName() + QStringLiteral(" itself");
    for (QAction *a : bar->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        QWidget *button = bar->widgetForAction(a);
        if (!button || !button->isVisible() || !bar->rect().contains(button->geometry()))
            off << a->objectName();
    }
    for (QWidget *child : bar->findChildren<QWidget *>(QStringLiteral("qt_toolbar_ext_button")))
        if (child->isVisible())
            off << QStringLiteral("overflow arrow");
    return off;
}

}  // namespace

TEST_P(ScannerScreens, EveryBarFitsFrom1024x768Up)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    scanner_test::WindowManager wm;
    ASSERT_TRUE(wm.start());
    WindowFixture fx;
    const Variant &variant = Variant::of(GetParam());
    auto w = startWindow(fx, variant);
    ASSERT_TRUE(w);
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    auto *mainBar = w->findChild<QToolBar *>("mainToolBar");
    auto *sideBar = w->findChild<QToolBar *>("sideToolBar");
    ASSERT_TRUE(mainBar && sideBar);
    for (const QSize size : {QSize(1024, 768), QSize(1280, 800), QSize(1280, 1024)}) {
        if (size.width() > screen.width() || size.height() > screen.height())
            continue;
        w->showNormal();
        w->resize(size);
        ASSERT_TRUE(waitFor([&] { return w->size() == size; }, 5000))
            << size.width() << "x" << size.height() << " got " << w->width() << "x" << w->height();
        for (const char *mode : {"manageModeButton", "editModeButton", "scanModeButton"}) {
            const std::string where = std::to_string(size.width()) + "x" + std::to_string(size.height()) + " " + mode;
            SCOPED_TRACE(where);
            // The window manager settles the new size before the click lands.
            ASSERT_TRUE(waitFor([&] { return clickVisible(w->barWidget(mode)); }, 5000));
            // The bars lay out again for the new size.
            waitFor([&] {
                return controlsOffScreen(w.get(), mainBar).isEmpty()
                       && (!sideBar->isVisible() || controlsOffScreen(w.get(), sideBar).isEmpty());
            }, 10000);
            EXPECT_EQ(controlsOffScreen(w.get(), mainBar), QStringList());
            if (sideBar->isVisible()) {
                EXPECT_EQ(controlsOffScreen(w.get(), sideBar), QStringList());
            }
            const QRect status = inWindow(w->statusBar(), w.get());
            for (QWidget *child : w->statusBar()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                if (!child->objectName().isEmpty() && child->isVisible()) {
                    EXPECT_TRUE(status.contains(inWindow(child, w.get()))) << child->objectName().toStdString();
                }
            if (size == QSize(1024, 768)) {
                EXPECT_FALSE(saveGrab(w->grab().toImage(), QStringLiteral("scanner_bars_1024_") + variant.name().toLower()
                                                            + QLatin1Char('_') + QString::fromLatin1(mode)).isEmpty());
            }
        }
    }
}

// The record button says what it does while recording, whatever look the
// main bar has for the window's width: one line, two lines, its own row. The
// button is clicked on the screen and the window grabbed while recording.
TEST_P(ScannerScreens, RecordButtonReadsStopWhileRecordingInEveryLook)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    scanner_test::WindowManager wm;
    ASSERT_TRUE(wm.start());
    WindowFixture fx;
    const Variant &variant = Variant::of(GetParam());
    auto w = startWindow(fx, variant);
    ASSERT_TRUE(w);
    auto *mainBar = w->findChild<QToolBar *>("mainToolBar");
    ASSERT_TRUE(mainBar);
    QAction *record = w->action("startRecordAct");
    QAction *colour = w->action("colorScanAct");
    auto buttonOf = [&](QAction *a) { return qobject_cast<QToolButton *>(mainBar->widgetForAction(a)); };
    ASSERT_TRUE(buttonOf(record) && buttonOf(colour));
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    QSet<QString> looksSeen;
    int recordings = 0;
    for (const int width : {screen.width(), 1100, 1024, 900, 800}) {
        if (width > screen.width())
            continue;
        const QSize size(width, std::min(screen.height(), 768));
        if (width != screen.width()) {
            w->showNormal();
            w->resize(size);
            ASSERT_TRUE(waitFor([&] { return w->width() == width; }, 5000)) << width << " got " << w->width();
        }
        // The bar has taken its look for this width.
        ASSERT_TRUE(waitFor([&] { return clickVisible(w->barWidget("scanModeButton")); }, 5000));
        ASSERT_TRUE(waitFor([&] { return w->cameraScene()->firstFrameShown && record->isEnabled(); }, 15000));
        QToolButton *button = buttonOf(record);
        const bool iconsOnly = mainBar->toolButtonStyle() == Qt::ToolButtonIconOnly;
        // The look the bar has now (a new text may make it take another).
        const auto twoLines = [&] { return buttonOf(colour)->text().contains(QLatin1Char('\n')); };
        const QString look = iconsOnly ? QStringLiteral("icons") : twoLines() ? QStringLiteral("two lines") : QStringLiteral("one line");
        looksSeen.insert(look);
        SCOPED_TRACE(std::to_string(width) + " " + look.toStdString());
        const auto shown = [&](const char *text) {
            return twoLines() ? presenter::twoLineText(QString::fromLatin1(text)) : QString::fromLatin1(text);
        };
        // The bar has settled when no overflow arrow shows and every button
        // lies whole inside it, a few checks in a row (a new text lays the
        // bar out again a moment later).
        int settledChecks = 0;
        const auto barSettled = [&] {
            bool whole = true;
            for (QWidget *arrow : mainBar->findChildren<QWidget *>(QStringLiteral("qt_toolbar_ext_button")))
                whole = whole && !arrow->isVisible();
            for (QAction *a : mainBar->actions()) {
                QWidget *b = mainBar->widgetForAction(a);
                if (a->isVisible() && !a->isSeparator())
                    whole = whole && b && b->isVisible() && mainBar->rect().contains(b->geometry());
            }
            whole = whole && w->rect().contains(inWindow(mainBar, w.get()));
            settledChecks = whole ? settledChecks + 1 : 0;
            return settledChecks >= 5;
        };
        EXPECT_EQ(button->text(), shown("Start Record")) << qPrintable(button->text());

        const QString recordedBefore = w->cameraScene()->lastRecordPath();
        ASSERT_TRUE(clickAction(mainBar, record));
        ASSERT_TRUE(w->cameraScene()->isRecording());
        ++recordings;
        // "Stop Record", or already the recording mark's text, which takes
        // over on odd seconds.
        EXPECT_TRUE(button->text() == shown("Stop Record") || button->text() == shown("Recording"))
            << qPrintable(button->text());
        ASSERT_TRUE(waitFor([&] { return button->text() == shown("Recording"); }, 5000)) << qPrintable(button->text());
        // The longer text leaves no button behind the overflow arrow.
        settledChecks = 0;
        EXPECT_TRUE(waitFor(barSettled, 10000));
        ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
        const QImage shot = w->grab().toImage();
        EXPECT_FALSE(saveGrab(shot, QStringLiteral("scanner_recording_%1_%2").arg(variant.name().toLower()).arg(width)).isEmpty());
        EXPECT_NE(button->text(), shown("Start Record")) << qPrintable(button->text());

        ASSERT_TRUE(clickAction(mainBar, record));
        EXPECT_FALSE(w->cameraScene()->isRecording());
        EXPECT_EQ(button->text(), shown("Start Record")) << qPrintable(button->text());
        settledChecks = 0;
        EXPECT_TRUE(waitFor(barSettled, 10000));
        ASSERT_TRUE(waitFor([&] { return w->cameraScene()->lastRecordPath() != recordedBefore; }, 20000));
        ASSERT_TRUE(waitFor([&] { return record->isEnabled(); }, 20000));
    }
    EXPECT_GE(recordings, 2);
    EXPECT_TRUE(looksSeen.contains(QStringLiteral("two lines"))) << qPrintable(QStringList(looksSeen.values()).join(", "));
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, ScannerScreens, ::testing::Values(VariantKind::Scrivo, VariantKind::ScrivoXP));

// ScrivoXP's two sides side by side, by clicks: once the front is kept the
// left half shows it and the right half the live picture, where the back is
// laid (the screen is kept to be looked at).
TEST(ScannerTwoSidedScreen, TheKeptFrontLeavesTheLiveHalf)
{
    WindowFixture fx;
    auto w = startWindow(fx, Variant::of(VariantKind::ScrivoXP));
    ASSERT_TRUE(w);
    auto *bar = w->findChild<QToolBar *>("mainToolBar");
    ASSERT_TRUE(bar);
    ASSERT_TRUE(waitFor([&] { return clickAction(bar, w->action("twoSidedAct")); }, 20000));
    ASSERT_TRUE(w->action("twoSidedAct")->isChecked());
    ASSERT_TRUE(waitFor([&] { return clickAction(bar, w->action("colorScanAct")); }, 20000));
    ASSERT_TRUE(w->twoSidedScan().frontKept());
    // Live frames keep coming into the right half.
    const int frames = capture::VirtualCamera::lastFrame(0).number;
    EXPECT_TRUE(waitFor([&] { return capture::VirtualCamera::lastFrame(0).number > frames + 3; }, 30000));
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_two_sided_front_kept_scrivoxp").isEmpty());
}
