// The capture road by clicks only, under a window manager: the colour scans,
// two-sided scanning, a timed run with its bar, and the watermark in edit mode.
#include "WindowFixture.h"

#include "scanner/DiagramScene.h"
#include "scanner/ModeTables.h"
#include "scanner/OptionDlg.h"
#include "scanner/SystemSetting.h"

#include "scanner_core/TwoSidedScan.h"

#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGraphicsView>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

using scanner_test::clickAction;
using scanner_test::clickVisible;
using scanner_test::saveGrab;
using scanner_test::waitFor;

namespace {

QStringList pages(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

}  // namespace

TEST(ScannerCaptureRoad, ClicksReachEveryCaptureCommand)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    scanner_test::WindowManager wm;
    ASSERT_TRUE(wm.start());
    WindowFixture fx;
    auto w = fx.makeWindow();
    w->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ASSERT_TRUE(waitFor([&] { return w->cameraScene()->firstFrameShown && w->isMaximized(); }, 15000));
    QTest::qWait(300);
    auto *bar = w->findChild<QToolBar *>("mainToolBar");
    const QString folder = w->currentFolderPath();
    auto *imageList = w->findChild<QWidget *>("imageList");
    ASSERT_TRUE(imageList);

    // The four colour scans each capture a page.
    ASSERT_TRUE(clickAction(bar, w->action("colorScanAct")));
    ASSERT_TRUE(clickAction(bar, w->action("grayScanAct")));
    ASSERT_TRUE(clickAction(bar, w->action("bwScanAct")));
    ASSERT_TRUE(clickAction(bar, w->action("negatScanAct")));
    ASSERT_TRUE(waitFor([&] { return pages(folder).size() == 4; }, 5000)) << pages(folder).join(' ').toStdString();
    QTest::qWait(200);
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_capture_four_pages").isEmpty());

    // Two sided: the front is kept, the back makes one page of twice the height.
    ASSERT_TRUE(clickAction(bar, w->action("twoSidedAct")));
    EXPECT_TRUE(w->action("twoSidedAct")->isChecked());
    EXPECT_FALSE(w->action("grayScanAct")->isEnabled());
    QTest::qWait(200);
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_capture_two_sided").isEmpty());
    ASSERT_TRUE(clickAction(bar, w->action("colorScanAct")));
    EXPECT_TRUE(w->twoSidedScan().frontKept());
    EXPECT_EQ(pages(folder).size(), 4);
    ASSERT_TRUE(clickAction(bar, w->action("colorScanAct")));
    EXPECT_EQ(pages(folder).size(), 5);
    EXPECT_FALSE(w->action("twoSidedAct")->isChecked());
    EXPECT_TRUE(w->action("grayScanAct")->isEnabled());

    // A timed run of two pages, chosen in the settings dialog by clicks. The
    // dialog is modal: its clicks run from inside its own loop.
    scanner::SystemSetting *panel = w->optionsDialog()->panel();
    bool dialogDone = false;
    QString dialogStep;
    QTimer::singleShot(0, [&] {
        dialogStep = "shown";
        if (waitFor([&] { return panel->isVisible(); }, 5000) && QTest::qWaitForWindowExposed(w->optionsDialog())) {
            QTest::qWait(200);
            panel->timerScanCheck->ensurePolished();
            dialogStep = "timer";
            if (clickVisible(panel->timerScanCheck)) {
                dialogStep = "pages";
                if (waitFor([&] { return panel->pagesSpin->isEnabled(); }, 3000) && clickVisible(panel->pagesSpin))
                    dialogStep.clear();
            }
        }
        if (!dialogStep.isEmpty()) {
            w->optionsDialog()->reject();
            return;
        }
        panel->pagesSpin->selectAll();
        QTest::keyClicks(panel->pagesSpin, "2");
        QTest::keyClick(panel->pagesSpin, Qt::Key_Tab);
        QTest::qWait(100);
        saveGrab(w->optionsDialog()->grab().toImage(), "scanner_capture_settings");
        dialogDone = true;
        QTest::keyClick(w->optionsDialog(), Qt::Key_Escape);
    });
    ASSERT_TRUE(clickAction(bar, w->action("scanSettingsAct")));
    ASSERT_TRUE(waitFor([&] { return !panel->isVisible(); }, 10000));
    ASSERT_TRUE(dialogDone) << dialogStep.toStdString();
    ASSERT_TRUE(w->settingsRecord().Info22);
    EXPECT_EQ(w->settingsRecord().Info14, 2);
    ASSERT_TRUE(clickAction(bar, w->action("colorScanAct")));  // starts the run
    auto *runBar = w->findChild<QToolBar *>("scanRunToolBar");
    ASSERT_TRUE(waitFor([&] { return runBar->isVisible(); }, 5000));
    QTest::qWait(200);
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_capture_timed_run").isEmpty());
    ASSERT_TRUE(clickAction(runBar, w->action("pauseAct")));
    EXPECT_TRUE(w->action("continueAct")->isEnabled());
    ASSERT_TRUE(clickAction(runBar, w->action("continueAct")));
    ASSERT_TRUE(waitFor([&] { return !w->isScanRunActive(); }, 30000));
    EXPECT_EQ(pages(folder).size(), 7);
    EXPECT_FALSE(runBar->isVisible());

    // Edit mode: the watermark over the shown page.
    ASSERT_TRUE(clickVisible(w->barWidget("editModeButton")));
    ASSERT_EQ(w->currentWorkMode(), scanner::EditMode);
    auto *editBar = w->findChild<QToolBar *>("mainToolBar");
    // The mode opens on the last page; a click on its thumbnail shows it too.
    auto *list = w->findChild<ImageListWin *>("imageList");
    ASSERT_TRUE(list);
    ASSERT_FALSE(list->thumbnails.isEmpty());
    ImageThumbnail *thumbnail = list->thumbnails.last();
    EXPECT_EQ(w->currentImageFile(), thumbnail->GetFilePath());
    EXPECT_GT(w->cameraScene()->picture.width(), 1);
    QWidget *viewport = list->view->viewport();
    const QPoint at = list->view->mapFromScene(thumbnail->sceneBoundingRect().center());
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(waitFor([&] { return w->cameraScene()->picture.width() > 1; }, 10000));
    const QImage before = w->cameraScene()->picture.toImage();
    // The bar is laid out for edit mode before its buttons take clicks.
    ASSERT_TRUE(waitFor([&] {
        QWidget *button = editBar->widgetForAction(w->action("watermarkAct"));
        return button && button->isVisible();
    }, 10000));
    ASSERT_TRUE(clickAction(editBar, w->action("watermarkAct")));
    EXPECT_NE(w->cameraScene()->picture.toImage(), before);
    QTest::qWait(200);
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_capture_watermark").isEmpty());
    EXPECT_TRUE(fx.prompter.messages().isEmpty());
}
