// The capture road by clicks only, under a window manager: the colour scans
// named by time, two-sided scanning, the naming rules, the PDF format and a
// timed run of three pages chosen in the settings dialog, an automatic run,
// and the watermark in edit mode.
#include "WindowFixture.h"

#include "scanner/DiagramScene.h"
#include "scanner/ModeTables.h"
#include "scanner/OptionDlg.h"
#include "scanner/SystemSetting.h"

#include "scanner_core/FindLunKuoThread.h"
#include "scanner_core/TwoSidedScan.h"

#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"

#include <capture/VirtualCamera.h>
#include <capture/VirtualScene.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

using scanner_test::clickAction;
using scanner_test::clickVisible;
using scanner_test::saveGrab;
using scanner_test::waitFor;

namespace {

QStringList pages(const QString &folder, const QStringList &filters = {})
{
    return QDir(folder).entryList(filters, QDir::Files, QDir::Name);
}

// A capture's flight disables the colour scans until it lands; the user's
// next click waits for the button.
bool clickWhenEnabled(QToolBar *bar, QAction *action)
{
    return waitFor([&] { return action->isEnabled() && clickAction(bar, action); }, 20000);
}

// The settings dialog is modal: `steps` clicks in it from inside its own
// loop; Escape closes it (every control writes its field at once). Empty
// when all went well, else the step that failed.
QString inSettingsDialog(MainWindow &w, const std::function<QString(scanner::SystemSetting *)> &steps,
                         const QString &grabName)
{
    scanner::SystemSetting *panel = w.optionsDialog()->panel();
    QString failed = QStringLiteral("not shown");
    QTimer::singleShot(0, [&] {
        if (!waitFor([&] { return panel->isVisible(); }, 10000) || !QTest::qWaitForWindowExposed(w.optionsDialog(), 30000)) {
            w.optionsDialog()->reject();
            return;
        }
        scanner_test::waitForRepaint(w.optionsDialog());
        failed = steps(panel);
        if (failed.isEmpty())
            saveGrab(w.optionsDialog()->grab().toImage(), grabName);
        QTest::keyClick(w.optionsDialog(), Qt::Key_Escape);
        if (w.optionsDialog()->isVisible())
            w.optionsDialog()->reject();
    });
    if (!clickAction(w.findChild<QToolBar *>("mainToolBar"), w.action("scanSettingsAct")))
        return QStringLiteral("settings button");
    if (!waitFor([&] { return !panel->isVisible(); }, 20000))
        return QStringLiteral("dialog stays");
    return failed;
}

// Types into a line edit or spin box as the user does: click, select all,
// type, leave by Tab.
bool typeInto(QWidget *field, const QString &text)
{
    if (!clickVisible(field))
        return false;
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
    return true;
}

// Opens a combo box by a click and picks its last entry by keys.
bool chooseLastEntry(QComboBox *combo)
{
    if (!clickVisible(combo) || !waitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000))
        return false;
    QWidget *popup = QApplication::activePopupWidget();
    QWidget *keys = popup->focusWidget() ? popup->focusWidget() : popup;
    QTest::keyClick(keys, Qt::Key_End);
    QTest::keyClick(keys, Qt::Key_Return);
    return waitFor([&] { return QApplication::activePopupWidget() == nullptr; }, 5000)
           && combo->currentIndex() == combo->count() - 1;
}

QSizeF pdfPageSize(const QString &pdf)
{
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished(60000);
    const auto m = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")
                       .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

}  // namespace

TEST(ScannerCaptureRoad, ClicksReachEveryCaptureCommand)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // The camera looks at a pile of pages laid down one after another, each
    // lying still for a few seconds (the automatic run needs a page that
    // arrives and settles).
    struct Restore {
        ~Restore() { capture::VirtualCamera::resetToDefault(); }
    } restore;
    capture::VirtualCameraConfig camera;
    std::string why;
    ASSERT_TRUE(capture::parseVirtualScene("pile=1000;page_frames=90;away_frames=30;settle_frames=6;"
                                           "frame_counter=off;pile_turn=6;pile_offset=0.05",
                                           camera.scene, &why))
        << why;
    capture::VirtualCamera::configure({camera});
    scanner_test::WindowManager wm;
    ASSERT_TRUE(wm.start());
    WindowFixture fx;
    auto w = fx.makeWindow();
    w->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), 30000));
    ASSERT_TRUE(waitFor([&] { return w->cameraScene()->firstFrameShown && w->isMaximized(); }, 15000));
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    auto *bar = w->findChild<QToolBar *>("mainToolBar");
    const QString folder = w->currentFolderPath();
    auto *imageList = w->findChild<QWidget *>("imageList");
    ASSERT_TRUE(imageList);

    // The four colour scans each capture a page, named by the time (the
    // default rule): pages of one second get a free name, none is replaced.
    ASSERT_EQ(w->settingsRecord().Info35, 0);
    ASSERT_TRUE(clickAction(bar, w->action("colorScanAct")));
    // The page flies to its thumbnail; the window is grabbed in flight.
    auto *shutter = w->findChild<QWidget *>("shutterWin");
    ASSERT_TRUE(shutter);
    EXPECT_TRUE(shutter->isVisible());
    EXPECT_FALSE(saveGrab(shutter->grab().toImage(), "scanner_capture_flight").isEmpty());
    ASSERT_TRUE(clickWhenEnabled(bar, w->action("grayScanAct")));
    ASSERT_TRUE(clickWhenEnabled(bar, w->action("bwScanAct")));
    ASSERT_TRUE(clickWhenEnabled(bar, w->action("negatScanAct")));
    ASSERT_TRUE(waitFor([&] { return pages(folder).size() == 4; }, 5000)) << pages(folder).join(' ').toStdString();
    for (const QString &name : pages(folder))
        EXPECT_TRUE(QRegularExpression("^Image[0-9]{6}(_[0-9]+)?\\.jpg$").match(name).hasMatch()) << name.toStdString();
    ASSERT_TRUE(waitFor([&] { return w->action("colorScanAct")->isEnabled(); }, 20000));
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_capture_four_pages").isEmpty());

    // Two sided: the front is kept, the back makes one page of twice the height.
    const QSize frame = w->cameraScene()->frameImage.size();
    ASSERT_TRUE(clickWhenEnabled(bar, w->action("twoSidedAct")));
    EXPECT_TRUE(w->action("twoSidedAct")->isChecked());
    EXPECT_FALSE(w->action("grayScanAct")->isEnabled());
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_capture_two_sided").isEmpty());
    const QStringList beforeTwoSided = pages(folder);
    ASSERT_TRUE(clickAction(bar, w->action("colorScanAct")));
    EXPECT_TRUE(w->twoSidedScan().frontKept());
    EXPECT_EQ(pages(folder).size(), 4);
    ASSERT_TRUE(clickWhenEnabled(bar, w->action("colorScanAct")));
    ASSERT_EQ(pages(folder).size(), 5);
    EXPECT_FALSE(w->action("twoSidedAct")->isChecked());
    QString twoSidedPage;
    for (const QString &name : pages(folder))
        if (!beforeTwoSided.contains(name))
            twoSidedPage = folder + "/" + name;
    EXPECT_EQ(QImage(twoSidedPage).size(), QSize(frame.width(), frame.height() * 2));
    ASSERT_TRUE(waitFor([&] { return w->action("grayScanAct")->isEnabled(); }, 20000));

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
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_capture_watermark").isEmpty());
    // Back to scan mode by its button; the watermarked page is not kept.
    fx.prompter.answerMessage(QMessageBox::Discard);
    ASSERT_TRUE(clickVisible(w->barWidget("scanModeButton")));
    EXPECT_EQ(fx.prompter.messages().size(), 1);  // the question, no warning
    ASSERT_EQ(w->currentWorkMode(), scanner::ScanMode);
    ASSERT_TRUE(waitFor([&] {
        return w->cameraScene()->firstFrameShown && w->action("colorScanAct")->isEnabled()
               && bar->widgetForAction(w->action("colorScanAct"))
               && bar->widgetForAction(w->action("colorScanAct"))->isVisible();
    }, 20000));

    // Numbering by odd numbers from 7, PDF pages, and a timed run of three
    // pages, all chosen in the settings dialog by clicks and keys.
    QString step = inSettingsDialog(*w, [&](scanner::SystemSetting *panel) -> QString {
        if (!clickVisible(panel->ruleButtons[2]) || !panel->ruleButtons[2]->isChecked())
            return "odd rule";
        if (!waitFor([&] { return panel->numberEdit->isEnabled(); }, 5000) || !typeInto(panel->numberEdit, "7"))
            return "number";
        if (!chooseLastEntry(panel->pictureFormatCombo))
            return "format";
        if (!clickVisible(panel->timerScanCheck))
            return "timer";
        if (!waitFor([&] { return panel->pagesSpin->isEnabled(); }, 3000) || !typeInto(panel->pagesSpin, "3"))
            return "pages";
        return QString();
    }, "scanner_capture_settings");
    ASSERT_TRUE(step.isEmpty()) << step.toStdString();
    ASSERT_TRUE(w->settingsRecord().Info22);
    EXPECT_EQ(w->settingsRecord().Info14, 3);
    EXPECT_EQ(w->settingsRecord().Info35, 2);
    EXPECT_EQ(w->settingsRecord().Info36, 7);
    EXPECT_EQ(w->settingsRecord().T2, 4);
    ASSERT_TRUE(clickWhenEnabled(bar, w->action("colorScanAct")));  // starts the run
    auto *runBar = w->findChild<QToolBar *>("scanRunToolBar");
    ASSERT_TRUE(waitFor([&] { return runBar->isVisible(); }, 5000));
    EXPECT_EQ(pages(folder).size(), 5);  // the press itself captures nothing
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_capture_timed_run").isEmpty());
    ASSERT_TRUE(clickAction(runBar, w->action("pauseAct")));
    EXPECT_TRUE(w->action("continueAct")->isEnabled());
    ASSERT_TRUE(clickAction(runBar, w->action("continueAct")));
    ASSERT_TRUE(waitFor([&] { return !w->isScanRunActive(); }, 60000));
    EXPECT_FALSE(runBar->isVisible());
    // Three pages, numbered 7, 9 and 11; auto processing (on) writes each
    // PDF from its JPEG, page size the picture's.
    const QStringList pdfs = {"Image00007.pdf", "Image00009.pdf", "Image00011.pdf"};
    ASSERT_TRUE(waitFor([&] { return pages(folder, {"*.pdf"}) == pdfs; }, 120000))
        << pages(folder).join(' ').toStdString();
    EXPECT_EQ(w->settingsRecord().Info36, 13);
    if (!QStandardPaths::findExecutable("pdfinfo").isEmpty()) {
        for (const QString &pdf : pdfs)
            EXPECT_EQ(pdfPageSize(folder + "/" + pdf),
                      QSizeF(QImageReader(folder + "/" + QString(pdf).replace(".pdf", ".jpg")).size()))
                << pdf.toStdString();
    }

    // An automatic run: the page lying still under the camera is captured
    // once; "Stop" ends the run.
    step = inSettingsDialog(*w, [&](scanner::SystemSetting *panel) -> QString {
        if (!clickVisible(panel->autoScanCheck) || !panel->autoScanCheck->isChecked())
            return "automatic";
        if (panel->timerScanCheck->isChecked())
            return "timer still on";
        return QString();
    }, "scanner_capture_settings_automatic");
    ASSERT_TRUE(step.isEmpty()) << step.toStdString();
    ASSERT_TRUE(w->settingsRecord().Info39);
    // Each page is written as a JPEG first, its PDF follows from its job.
    const int beforeRun = pages(folder, {"*.jpg"}).size();
    ASSERT_TRUE(clickWhenEnabled(bar, w->action("colorScanAct")));  // starts the run
    ASSERT_TRUE(waitFor([&] { return runBar->isVisible(); }, 5000));
    EXPECT_EQ(pages(folder, {"*.jpg"}).size(), beforeRun);
    EXPECT_FALSE(w->action("pauseAct")->isVisible());
    ASSERT_TRUE(waitFor([&] { return pages(folder, {"*.jpg"}).size() > beforeRun; }, 120000))
        << pages(folder).join(' ').toStdString();
    ASSERT_TRUE(clickAction(runBar, w->action("stopAct")));
    EXPECT_FALSE(w->isScanRunActive());
    EXPECT_EQ(pages(folder, {"*.jpg"}).size(), beforeRun + 1);
    ASSERT_TRUE(waitFor([&] { return pages(folder, {"*.pdf"}).size() == pdfs.size() + 1; }, 120000))
        << pages(folder).join(' ').toStdString();
    EXPECT_TRUE(pages(folder, {"*.pdf"}).contains("Image00013.pdf"));
    ASSERT_TRUE(scanner_test::waitForRepaint(w.get()));
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_capture_automatic_run").isEmpty());

    EXPECT_EQ(fx.prompter.messages().size(), 1);  // no warning since the question
}

namespace {

// A click on a check box's indicator, as a user aims at it (a box stretched
// by its row does not toggle at its centre).
bool clickCheckBox(QCheckBox *box)
{
    if (!box || !waitFor([&] { return box->isVisible() && box->isEnabled(); }, 10000))
        return false;
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
    return true;
}

// The printed lines' angle on a saved page, by OpenCV alone: the long
// segments of the dark print, their median angle in degrees.
double printAngle(const QImage &page, int *segments)
{
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    const cv::Mat g(grey.height(), grey.width(), CV_8UC1, const_cast<uchar *>(grey.constBits()),
                    size_t(grey.bytesPerLine()));
    cv::Mat dark;
    cv::threshold(g, dark, 110, 255, cv::THRESH_BINARY_INV);
    std::vector<cv::Vec4i> lines;
    cv::HoughLinesP(dark, lines, 1, CV_PI / 720, 80, page.width() * 0.3, 4);
    std::vector<double> angles;
    for (const cv::Vec4i &l : lines)
        angles.push_back(std::atan2(double(l[3] - l[1]), double(l[2] - l[0])) * 180.0 / CV_PI);
    *segments = int(angles.size());
    if (angles.empty())
        return 90.0;
    std::nth_element(angles.begin(), angles.begin() + long(angles.size() / 2), angles.end());
    return angles[angles.size() / 2];
}

}  // namespace

// Automatic scanning of a pile of six pages on a white desk, each laid by a
// hand that holds it still a moment before putting it down, the camera a
// little tilted: each page is captured once, after the hand has gone, and
// the after-scan job cuts and straightens it (checked with OpenCV on the
// saved files).
TEST(ScannerCaptureRoad, AutomaticPileOnALightDesk)
{
#if defined(__SANITIZE_ADDRESS__)
    // The trigger counts still time at the camera's pace; under the sanitizers
    // the virtual camera delivers 2592x1944 frames a few a second, so the
    // hand's pause (in frames) lasts many seconds and is rightly taken as a
    // settled page. The plain build runs the road at the camera's pace.
    GTEST_SKIP() << "needs frames at the camera's pace";
#endif
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    struct Restore {
        ~Restore() { capture::VirtualCamera::resetToDefault(); }
    } restore;
    capture::VirtualCameraConfig camera;
    std::string why;
    ASSERT_TRUE(capture::parseVirtualScene("desk=white;desk_colour=#C8C8C4;pile=6;page_frames=150;away_frames=30;settle_frames=8;"
                                           "pause_frames=16;hand=on;hand_frames=8;frame_counter=off;pile_turn=5;"
                                           "pile_offset=0.04;perspective=0.06;noise=2;seed=3",
                                           camera.scene, &why))
        << why;
    capture::VirtualCamera::configure({camera});
    scanner_test::WindowManager wm;
    ASSERT_TRUE(wm.start());
    WindowFixture fx;
    auto w = fx.makeWindow();
    w->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), 30000));
    ASSERT_TRUE(waitFor([&] { return w->cameraScene()->firstFrameShown && w->isMaximized(); }, 15000));
    auto *bar = w->findChild<QToolBar *>("mainToolBar");
    const QString folder = w->currentFolderPath();
    const QString step = inSettingsDialog(*w, [&](scanner::SystemSetting *panel) -> QString {
        if (!clickVisible(panel->autoScanCheck) || !panel->autoScanCheck->isChecked())
            return "automatic";
        if (!panel->autoProcessCheck->isChecked())
            return "auto process is off";
        // The earlier road left the watermark on: no stamp over the pages.
        if (panel->watermarkCheck->isChecked() &&
            (!clickCheckBox(panel->watermarkCheck) || panel->watermarkCheck->isChecked()))
            return "watermark";
        if (!panel->autoCutCheck->isChecked() &&
            (!clickCheckBox(panel->autoCutCheck) || !panel->autoCutCheck->isChecked()))
            return "auto cut";
        return QString();
    }, "scanner_capture_settings_pile");
    ASSERT_TRUE(step.isEmpty()) << step.toStdString();
    const QSize frame = w->cameraScene()->sceneRect().size().toSize();
    ASSERT_TRUE(clickWhenEnabled(bar, w->action("colorScanAct")));  // starts the run
    auto *runBar = w->findChild<QToolBar *>("scanRunToolBar");
    ASSERT_TRUE(waitFor([&] { return runBar->isVisible(); }, 5000));
    // Six pages of 180 camera frames each, then the desk stays bare. The pile
    // runs in the camera's frames, which come slowly on a loaded machine (a
    // frame or so a second with four copies of the suite on two cores).
    const int pileFrames = 6 * (150 + 30);
    const int framesAtStart = capture::VirtualCamera::framesDelivered(0);
    const int passesAtStart = w->outlineThread()->passes();
    waitFor([&] {
        return pages(folder, {"*.jpg"}).size() >= 6 || capture::VirtualCamera::framesDelivered(0) > pileFrames + 600;
    }, 1800000);
    ASSERT_GE(pages(folder, {"*.jpg"}).size(), 6) << pages(folder).join(' ').toStdString();
    // The bare desk after the last page, 240 frames of it: nothing more is taken.
    const int bare = capture::VirtualCamera::framesDelivered(0) + 240;
    ASSERT_TRUE(waitFor([&] { return capture::VirtualCamera::framesDelivered(0) >= bare; }, 600000));
    const double passesPerFrame = double(w->outlineThread()->passes() - passesAtStart) /
                                  std::max(1, capture::VirtualCamera::framesDelivered(0) - framesAtStart);
    ASSERT_TRUE(clickAction(runBar, w->action("stopAct")));
    const QStringList saved = pages(folder, {"*.jpg"});
    ASSERT_EQ(saved.size(), 6) << saved.join(' ').toStdString() << "; " << passesPerFrame << " passes a frame";
    // Each job cuts its page out of the frame.
    const bool cut = waitFor([&] {
        for (const QString &name : saved) {
            const QSize s = QImageReader(folder + "/" + name).size();
            if (!s.isValid() || s.width() >= frame.width() * 0.8)
                return false;
        }
        return true;
    }, 60000);
    const QString keep = qEnvironmentVariable("SCANNER_ROAD_KEEP");
    for (const QString &name : saved) {
        std::printf("%s %dx%d of %dx%d\n", qPrintable(name), QImageReader(folder + "/" + name).size().width(),
                    QImageReader(folder + "/" + name).size().height(), frame.width(), frame.height());
        if (!keep.isEmpty())
            QFile::copy(folder + "/" + name, keep + "/" + name);
    }
    ASSERT_TRUE(cut);
    std::vector<QImage> loaded;
    for (const QString &name : saved) {
        const QImage page(folder + "/" + name);
        ASSERT_FALSE(page.isNull()) << name.toStdString();
        int segments = 0;
        const double angle = printAngle(page, &segments);
        EXPECT_GE(segments, 5) << name.toStdString();
        EXPECT_LE(std::fabs(angle), 1.5) << name.toStdString();
        // Paper up to the edges: the desk is cut away.
        const QImage g = page.convertToFormat(QImage::Format_Grayscale8).scaled(100, 140);
        loaded.push_back(g);
        std::printf("%s %dx%d print %.2f deg (%d segments)\n", qPrintable(name), page.width(), page.height(), angle,
                    segments);
    }
    // Six different pages, not one page twice.
    for (size_t a = 0; a < loaded.size(); ++a)
        for (size_t b = a + 1; b < loaded.size(); ++b) {
            double sum = 0;
            for (int y = 0; y < 140; ++y)
                for (int x = 0; x < 100; ++x)
                    sum += std::abs(int(loaded[a].constScanLine(y)[x]) - int(loaded[b].constScanLine(y)[x]));
            std::printf("pages %zu and %zu differ by %.2f\n", a, b, sum / (100 * 140));
            EXPECT_GT(sum / (100 * 140), 2.5) << a << " " << b;
        }
    EXPECT_FALSE(saveGrab(w->grab().toImage(), "scanner_capture_pile_light_desk").isEmpty());
}
