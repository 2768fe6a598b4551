// Page capture in the window on the virtual camera: the capture command, the
// colour scans, two-sided pages, timed and automatic runs, PDF pages and a
// failed save.
#include "WindowFixture.h"

#include "scanner/CaptureControls.h"
#include "scanner/DiagramScene.h"
#include "scanner/ModeTables.h"
#include "scanner/OptionDlg.h"
#include "scanner/SystemSetting.h"

#include "processing/PageAutoProcess.h"

#include "scanner_core/FindLunKuoThread.h"
#include "scanner_core/TwoSidedScan.h"

#include "presenter/ImageListWin.h"

#include <capture/VirtualCamera.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolBar>
#include <QTest>

#include <gtest/gtest.h>

#include <ctime>

using scanner_test::waitFor;

namespace {

QStringList pages(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Pure red pixels of the scene as drawn, in its top and bottom fifth: the
// two-sided guidance's texts.
std::pair<int, int> redGuidance(DiagramScene *scene)
{
    const QRectF area = scene->sceneRect();
    QImage drawn(area.size().toSize(), QImage::Format_RGB32);
    drawn.fill(Qt::black);
    {
        QPainter painter(&drawn);
        scene->render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    }
    int top = 0, bottom = 0;
    for (int y = 0; y < drawn.height(); y += 2)
        for (int x = 0; x < drawn.width(); x += 2) {
            const QRgb c = drawn.pixel(x, y);
            if (qRed(c) < 230 || qGreen(c) > 40 || qBlue(c) > 40)
                continue;
            if (y < drawn.height() / 5)
                ++top;
            else if (y >= drawn.height() * 4 / 5)
                ++bottom;
        }
    return {top, bottom};
}

// A capture's flight to its thumbnail disables the capture actions until it
// lands: a user's next click waits for them.
bool triggerWhenEnabled(QAction *action)
{
    if (!action || !waitFor([&] { return action->isEnabled(); }, 20000))
        return false;
    action->trigger();
    return true;
}

std::unique_ptr<MainWindow> scanningWindow(WindowFixture &fx, const scanner::Variant &variant = scanner::Variant::scrivo())
{
    auto w = fx.makeWindow(variant);
    w->show();
    if (!waitFor([&] { return w->cameraScene()->firstFrameShown; }, 15000))
        return nullptr;
    if (w->currentWorkMode() != scanner::ScanMode)
        qobject_cast<QPushButton *>(w->barWidget("scanModeButton"))->click();
    return w;
}

QSizeF pdfPageSize(const QString &pdf)
{
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished(60000);
    const auto m = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

}  // namespace

TEST(ShutterRules, StartAndEndRectangles)
{
    const QRect view(100, 50, 800, 600);
    struct Case {
        QRect area;
        bool crop;
        QRect expected;
    } cases[] = {
        {QRect(120, 60, 760, 570), false, QRect(120, 60, 760, 570)},  // fitted picture
        {QRect(100, 50, 800, 600), false, QRect(100, 50, 800, 600)},  // exactly the view
        {QRect(0, 60, 801, 570), false, view},                         // wider than the view
        {QRect(120, 0, 760, 601), false, view},                        // taller than the view
        {QRect(-300, -200, 1600, 1200), false, view},                  // zoomed in
        {QRect(-300, -200, 1600, 1200), true, QRect(-300, -200, 1600, 1200)},  // a crop area keeps its own
        {QRect(300, 200, 100, 80), true, QRect(300, 200, 100, 80)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scanner::shutterStartRect(c.area, view, c.crop), c.expected)
            << c.area.x() << "," << c.area.y() << " " << c.area.width() << "x" << c.area.height() << " " << c.crop;
    EXPECT_EQ(scanner::shutterEndRect(QRect(4, 130, 90, 68), QPoint(1000, 40)), QRect(1014, 180, 90, 68));
    EXPECT_EQ(scanner::shutterCaptureControls(),
              QStringList({"colorScanAct", "grayScanAct", "bwScanAct", "negatScanAct", "startRecordAct",
                           "twoSidedAct", "camera2Act"}));
}

TEST(ScannerPageCapture, CaptureNamesByTheRuleAndNeverOverwrites)
{
    WindowFixture fx;
    auto w = scanningWindow(fx);
    ASSERT_TRUE(w);
    auto *number = w->optionsDialog()->findChild<QLineEdit *>("numberEdit");
    ASSERT_TRUE(number);
    const_cast<scanner::AppConfig &>(w->settingsRecord()).Info35 = 1;
    const_cast<scanner::AppConfig &>(w->settingsRecord()).Info36 = 5;
    auto *imageList = w->findChild<ImageListWin *>("imageList");
    const int before = imageList->thumbnails.size();

    w->action("captureAct")->trigger();
    const QString folder = w->currentFolderPath();
    EXPECT_EQ(folder, w->saveFolderPath());
    // The day the folder was made: at most one midnight ago.
    EXPECT_TRUE(folder.endsWith(QDate::currentDate().toString("yyyy_MM_dd")) ||
                folder.endsWith(QDate::currentDate().addDays(-1).toString("yyyy_MM_dd")))
        << folder.toStdString();
    EXPECT_EQ(pages(folder), QStringList({"Image00005.jpg"}));
    EXPECT_EQ(w->settingsRecord().Info36, 6);
    EXPECT_EQ(number->text(), "6");
    EXPECT_EQ(w->currentImageFile(), folder + "/Image00005.jpg");
    EXPECT_EQ(imageList->thumbnails.size(), before + 1);
    EXPECT_EQ(QImageReader(folder + "/Image00005.jpg").size(), w->cameraScene()->frameImage.size());

    // The counter set back: the earlier page stays, the new one gets "_1".
    const_cast<scanner::AppConfig &>(w->settingsRecord()).Info36 = 5;
    w->action("captureAct")->trigger();
    EXPECT_EQ(pages(folder), QStringList({"Image00005.jpg", "Image00005_1.jpg"}));
    EXPECT_TRUE(fx.prompter.messages().isEmpty());
}

// A window left open over midnight keeps writing into the folder it shows
// (the day it was opened or scan mode was last entered). The day changes
// here by the time zone: UTC-12 and UTC+14 never share a date.
TEST(ScannerPageCapture, CapturesAfterTheDateChangedStayInTheShownFolder)
{
    struct ZoneBack {
        ~ZoneBack() { tzset(); }
    } zoneBack;  // after the variable below is restored
    scanner_test::ScopedEnv zone("TZ", "Etc/GMT+12");
    tzset();
    WindowFixture fx;
    auto w = scanningWindow(fx);
    ASSERT_TRUE(w);
    const QString folder = w->currentFolderPath();
    const QDate opened = QDate::currentDate();
    ASSERT_TRUE(folder.endsWith(opened.toString("yyyy_MM_dd")));
    qputenv("TZ", "Etc/GMT-14");
    tzset();
    ASSERT_NE(QDate::currentDate(), opened);
    ASSERT_TRUE(triggerWhenEnabled(w->action("colorScanAct")));
    EXPECT_EQ(pages(folder).size(), 1) << pages(QFileInfo(folder).path()).join(" ").toStdString();
    EXPECT_EQ(w->currentFolderPath(), folder);
    EXPECT_EQ(w->saveFolderPath(), folder);
    EXPECT_TRUE(w->currentImageFile().startsWith(folder + "/"));
}

TEST(ScannerPageCapture, ColourScansKeepTheirMode)
{
    WindowFixture fx;
    auto w = scanningWindow(fx);
    ASSERT_TRUE(w);
    const_cast<scanner::AppConfig &>(w->settingsRecord()).Info35 = 1;
    const_cast<scanner::AppConfig &>(w->settingsRecord()).Info36 = 0;
    // The pages as captured: no auto-process job works on them meanwhile.
    const_cast<scanner::AppConfig &>(w->settingsRecord()).Info19 = false;
    const_cast<scanner::AppConfig &>(w->settingsRecord()).T2 = scanner::AppConfig::PngFormat;  // png keeps the pixels
    ASSERT_TRUE(triggerWhenEnabled(w->action("grayScanAct")));
    ASSERT_TRUE(triggerWhenEnabled(w->action("negatScanAct")));
    w->action("captureAct")->trigger();  // still negative
    ASSERT_TRUE(triggerWhenEnabled(w->action("colorScanAct")));
    const QString folder = w->currentFolderPath();
    ASSERT_EQ(pages(folder), QStringList({"Image00000.png", "Image00001.png", "Image00002.png", "Image00003.png"}));
    EXPECT_TRUE(QImage(folder + "/Image00000.png").isGrayscale());
    const QImage colour(folder + "/Image00003.png");
    const QImage negative(folder + "/Image00002.png");
    ASSERT_EQ(colour.size(), negative.size());
    // The desk corner: dark in colour, light in the negatives.
    EXPECT_LT(qGray(colour.pixel(colour.width() - 3, colour.height() - 3)), 128);
    EXPECT_GT(qGray(negative.pixel(negative.width() - 3, negative.height() - 3)), 128);
    EXPECT_GT(qGray(QImage(folder + "/Image00001.png").pixel(5, colour.height() - 3)), 128);
}

TEST(ScannerPageCapture, GreyAndBlackAndWhiteScansStayGreyWithTheWatermark)
{
    WindowFixture fx;
    auto w = scanningWindow(fx);
    ASSERT_TRUE(w);
    auto &config = const_cast<scanner::AppConfig &>(w->settingsRecord());
    config.Info35 = 1;
    config.Info36 = 0;
    config.Info19 = true;  // the page's job runs and draws the watermark
    config.Info38 = true;
    config.Info37 = QStringLiteral("Watermark String");
    config.T2 = scanner::AppConfig::JpgFormat;  // JPEG
    ASSERT_TRUE(triggerWhenEnabled(w->action("grayScanAct")));
    ASSERT_TRUE(triggerWhenEnabled(w->action("bwScanAct")));
    const QString folder = w->currentFolderPath();
    ASSERT_EQ(pages(folder), QStringList({"Image00000.jpg", "Image00001.jpg"}));
    auto *queue = w->findChild<scanner::AutoProcessQueue *>();
    ASSERT_TRUE(queue);
    ASSERT_TRUE(waitFor([&] { return queue->runningCount() == 0 && queue->waitingCount() == 0; }, 120000));
    for (const QString &name : pages(folder)) {
        QProcess identify;
        identify.start("identify", {"-format", "%[colorspace] %[channels]", folder + "/" + name});
        ASSERT_TRUE(identify.waitForFinished(60000));
        const QString out = QString::fromLatin1(identify.readAllStandardOutput()).trimmed();
        EXPECT_TRUE(out.startsWith("Gray")) << name.toStdString() << ": " << out.toStdString();
    }
}

// With Auto Cut on, a page taken in each colour mode is cut to the page by
// its job: no desk along any edge of the saved file (read back; a negative
// page inverted back), and grey and black-and-white pages stay grey.
TEST(ScannerPageCapture, AutoCutCutsThePageInEveryColourMode)
{
    WindowFixture fx;
    auto w = scanningWindow(fx);
    ASSERT_TRUE(w);
    auto &config = const_cast<scanner::AppConfig &>(w->settingsRecord());
    config.Info35 = 1;
    config.Info36 = 0;
    config.Info19 = true;
    config.Info16 = config.Info17 = config.Info31 = false;
    config.Info18 = true;  // "Auto Cut"
    config.Info38 = false;
    config.T2 = scanner::AppConfig::PngFormat;
    const QSize frame = w->cameraScene()->frameImage.size();
    const char *actions[] = {"colorScanAct", "grayScanAct", "bwScanAct", "negatScanAct"};
    for (const char *name : actions)
        ASSERT_TRUE(triggerWhenEnabled(w->action(name))) << name;
    const QString folder = w->currentFolderPath();
    ASSERT_EQ(pages(folder).size(), 4);
    auto *queue = w->findChild<scanner::AutoProcessQueue *>();
    ASSERT_TRUE(queue);
    ASSERT_TRUE(waitFor([&] { return queue->runningCount() == 0 && queue->waitingCount() == 0; }, 120000));
    for (int i = 0; i < 4; ++i) {
        const QString file = folder + QStringLiteral("/Image%1.png").arg(i, 5, 10, QLatin1Char('0'));
        const QImage page(file);
        ASSERT_FALSE(page.isNull()) << actions[i];
        EXPECT_LT(page.width(), frame.width() * 0.8) << actions[i];
        EXPECT_LT(page.height(), frame.height() * 0.95) << actions[i];
        if (i == 1 || i == 2) {
            EXPECT_TRUE(page.allGray()) << actions[i];
        }
        const bool negative = i == 3;
        const auto deskShare = [&](bool row, int at) {
            const int n = row ? page.width() : page.height();
            int dark = 0;
            for (int k = 0; k < n; ++k) {
                const int v = qGray(row ? page.pixel(k, at) : page.pixel(at, k));
                dark += (negative ? 255 - v : v) < 110;
            }
            return double(dark) / n;
        };
        for (int k = 0; k < 2; ++k) {
            EXPECT_LT(deskShare(true, k), 0.05) << actions[i] << " top " << k;
            EXPECT_LT(deskShare(true, page.height() - 1 - k), 0.05) << actions[i] << " bottom " << k;
            EXPECT_LT(deskShare(false, k), 0.05) << actions[i] << " left " << k;
            EXPECT_LT(deskShare(false, page.width() - 1 - k), 0.05) << actions[i] << " right " << k;
        }
    }
}

TEST(ScannerPageCapture, TwoSidedFrontThenOnePageOfDoubleHeight)
{
    WindowFixture fx;
    auto w = scanningWindow(fx);
    ASSERT_TRUE(w);
    const_cast<scanner::AppConfig &>(w->settingsRecord()).Info35 = 1;
    const_cast<scanner::AppConfig &>(w->settingsRecord()).Info36 = 1;
    QAction *twoSided = w->action("twoSidedAct");
    twoSided->trigger();
    ASSERT_TRUE(twoSided->isChecked());
    for (const QString &name : scanner::twoSidedDisabledControls()) {
        QObject *o = w->action(name) ? static_cast<QObject *>(w->action(name)) : w->barWidget(name);
        ASSERT_TRUE(o) << name.toStdString();
        EXPECT_FALSE(o->property("enabled").toBool()) << name.toStdString();
    }
    EXPECT_TRUE(w->twoSidedScan().active());
    // The guidance over the live picture: the front's text at the top.
    const auto front = redGuidance(w->cameraScene());
    EXPECT_GT(front.first, 50);
    EXPECT_EQ(front.second, 0);
    const QSize frame = w->cameraScene()->frameImage.size();
    w->action("captureAct")->trigger();
    const QString folder = w->currentFolderPath();
    EXPECT_TRUE(pages(folder).isEmpty());
    EXPECT_TRUE(w->twoSidedScan().frontKept());
    // The status bar asks for the back, not "No images !".
    auto *status = qobject_cast<QLabel *>(w->barWidget("statusLabel"));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text().trimmed(), QString("Please turn to reserve side and put to the center area!"));
    // Then the back's text at the bottom.
    const auto back = redGuidance(w->cameraScene());
    EXPECT_EQ(back.first, 0);
    EXPECT_GT(back.second, 50);
    EXPECT_EQ(w->settingsRecord().Info36, 2);  // the counter advanced for the front
    w->action("captureAct")->trigger();
    ASSERT_EQ(pages(folder), QStringList({"Image00002.jpg"}));
    EXPECT_EQ(QImageReader(folder + "/Image00002.jpg").size(), QSize(frame.width(), frame.height() * 2));
    EXPECT_FALSE(twoSided->isChecked());
    EXPECT_FALSE(w->twoSidedScan().active());
    EXPECT_EQ(redGuidance(w->cameraScene()), std::make_pair(0, 0));
    // The controls are back once the page's flight has landed.
    ASSERT_TRUE(waitFor([&] { return w->action("grayScanAct")->isEnabled(); }, 20000));
    for (const QString &name : scanner::twoSidedDisabledControls()) {
        QObject *o = w->action(name) ? static_cast<QObject *>(w->action(name)) : w->barWidget(name);
        EXPECT_EQ(o->property("enabled").toBool(), name != "camera2Act") << name.toStdString();
    }

    // Unchecking discards a kept front.
    ASSERT_TRUE(triggerWhenEnabled(twoSided));
    w->action("captureAct")->trigger();
    EXPECT_TRUE(w->twoSidedScan().frontKept());
    twoSided->trigger();
    EXPECT_FALSE(w->twoSidedScan().frontKept());
    EXPECT_EQ(pages(folder).size(), 1);
}

TEST(ScannerPageCapture, PdfPageOfThePicturesSize)
{
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    WindowFixture fx;
    auto w = scanningWindow(fx);
    ASSERT_TRUE(w);
    const_cast<scanner::AppConfig &>(w->settingsRecord()).T2 = scanner::AppConfig::PdfFormat;
    w->action("captureAct")->trigger();
    const QString folder = w->currentFolderPath();
    // Auto processing is on after every start: the page's job writes the PDF.
    ASSERT_TRUE(waitFor([&] { return QDir(folder).entryList({"*.pdf"}, QDir::Files).size() == 1; }, 60000));
    const QStringList files = QDir(folder).entryList({"*.pdf"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QSize frame = w->cameraScene()->frameImage.size();
    const QSizeF size = pdfPageSize(folder + "/" + files.first());
    EXPECT_NEAR(size.width(), frame.width(), 0.5);
    EXPECT_NEAR(size.height(), frame.height(), 0.5);
}

TEST(ScannerPageCapture, FailedSaveIsShownAndNotListed)
{
    WindowFixture fx;
    auto w = scanningWindow(fx);
    ASSERT_TRUE(w);
    auto *imageList = w->findChild<ImageListWin *>("imageList");
    const int before = imageList->thumbnails.size();
    // The dated folder is taken by a file: nothing can be written there.
    const QString folder = w->currentFolderPath();
    QDir(folder).removeRecursively();
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    w->action("captureAct")->trigger();
    ASSERT_EQ(fx.prompter.messages().size(), 1);
    EXPECT_EQ(fx.prompter.messages().first().title, "Warnning");
    EXPECT_TRUE(fx.prompter.messages().first().text.startsWith("The page could not be saved:"));
    EXPECT_EQ(imageList->thumbnails.size(), before);
    QFile::remove(folder);
}

TEST(ScannerPageCapture, TimedRunTakesItsPagesAndStops)
{
    WindowFixture fx;
    auto w = scanningWindow(fx);
    ASSERT_TRUE(w);
    scanner::SystemSetting *panel = w->optionsDialog()->panel();
    panel->timerScanCheck->setChecked(true);
    panel->pagesSpin->setValue(3);
    panel->intervalSpin->setValue(panel->intervalSpin->minimum());
    const_cast<scanner::AppConfig &>(w->settingsRecord()).Info35 = 1;
    const_cast<scanner::AppConfig &>(w->settingsRecord()).Info36 = 0;
    w->action("captureAct")->trigger();  // starts the run, captures nothing
    const QString folder = w->currentFolderPath();
    EXPECT_TRUE(pages(folder).isEmpty());
    EXPECT_TRUE(w->isScanRunActive());
    EXPECT_TRUE(w->findChild<QToolBar *>("scanRunToolBar")->isVisibleTo(w.get()));
    ASSERT_TRUE(waitFor([&] { return !w->isScanRunActive(); }, 60000));
    EXPECT_EQ(pages(folder).join(' ').toStdString(), "Image00000.jpg Image00001.jpg Image00002.jpg");
}

namespace {

// An automatic run over a pile of three pages. The test paces the camera:
// each frame is shown and searched for the page before the next one comes, so
// every page lies still for as many searches on a slow, loaded machine as on
// a fast one. With `silenceAfterFirstPage` the camera then stays silent until
// the scene's watchdog opens it again, as on a machine too busy to take frames.
void automaticPileRun(bool silenceAfterFirstPage)
{
    struct Restore {
        ~Restore()
        {
            capture::VirtualCamera::setDeterministic(false);
            capture::VirtualCamera::resetToDefault();
        }
    } restore;
    capture::VirtualCameraConfig camera;
    for (const capture::StreamCaps &caps : capture::VirtualCameraConfig::defaultCapabilities())
        if (caps.maxWidth <= 640)
            camera.capabilities.push_back(caps);
    // Three pages laid down one after another, each lying still for a while.
    std::string why;
    ASSERT_TRUE(capture::parseVirtualScene("pile=3;page_frames=16;away_frames=6;settle_frames=4;frame_counter=off;"
                                           "page_height=0.7;pile_turn=6;pile_offset=0.05",
                                           camera.scene, &why))
        << why;
    capture::VirtualCamera::configure({camera});
    capture::VirtualCamera::setDeterministic(true);

    // The scene's watchdog reopens a camera that is silent for a while, and a
    // frame pushed while it is closed is lost: its clock moves on by one frame
    // time per pushed frame, however long the machine takes.
    qint64 cameraClock = QDateTime::currentMSecsSinceEpoch();
    WindowFixture fx;
    auto w = fx.makeWindow();
    int shown = 0;
    w->show();
    ASSERT_TRUE(w->cameraScene());
    w->cameraScene()->setClock([&cameraClock] { return cameraClock; });
    QObject::connect(w->cameraScene(), &DiagramScene::frameArrived, [&shown] { ++shown; });
    // The next frame comes once the search went over this one.
    auto step = [&] {
        const int before = shown, passes = w->outlineThread()->passes();
        cameraClock += 40;
        if (!capture::VirtualCamera::pushFrame(0))
            return false;
        if (!waitFor([&] { return shown > before; }, 60000))
            return false;
        return waitFor([&] { return !w->outlineThread()->isRunning() || w->outlineThread()->passes() > passes; },
                       60000);
    };
    // Frames one at a time until the first is shown: the pile's first page
    // must still lie there, however slowly the camera opened.
    ASSERT_TRUE(waitFor(
        [&] {
            const int before = shown;
            if (capture::VirtualCamera::pushFrame(0))
                waitFor([&] { return shown > before; }, 10000);
            return w->cameraScene()->firstFrameShown;
        },
        60000));
    const int framesBeforeRun = capture::VirtualCamera::framesDelivered(0);
    if (w->currentWorkMode() != scanner::ScanMode)
        qobject_cast<QPushButton *>(w->barWidget("scanModeButton"))->click();
    scanner::SystemSetting *panel = w->optionsDialog()->panel();
    panel->autoScanCheck->setChecked(true);
    const_cast<scanner::AppConfig &>(w->settingsRecord()).Info35 = 1;
    const_cast<scanner::AppConfig &>(w->settingsRecord()).Info36 = 0;
    w->action("captureAct")->trigger();  // starts the run
    EXPECT_TRUE(w->isScanRunActive());
    const QString folder = w->currentFolderPath();
    // The whole pile, then the bare desk for a while: no page twice, none after.
    int snaps = 0;
    QObject::connect(w.get(), &MainWindow::snap_signal, [&snaps] { ++snaps; });
    bool reopened = false;
    const int frames = 3 * (16 + 6) + 12;
    for (int i = 0; i < frames; ++i) {
        ASSERT_TRUE(step()) << "frame " << i;
        if (silenceAfterFirstPage && !reopened && snaps == 1) {
            // No frame for longer than the watchdog waits, until it reopens.
            ASSERT_TRUE(waitFor(
                [&] {
                    if (w->cameraScene()->framesSinceOpen() == 0)
                        return true;
                    cameraClock += 6000;
                    return false;
                },
                60000));
            reopened = true;
        }
    }
    EXPECT_EQ(reopened, silenceAfterFirstPage);
    EXPECT_EQ(pages(folder).join(' ').toStdString(), "Image00000.jpg Image00001.jpg Image00002.jpg")
        << " frames before the run " << framesBeforeRun << " messages " << fx.prompter.messages().size()
        << (fx.prompter.messages().isEmpty() ? std::string() : fx.prompter.messages().first().text.toStdString());
    QPoint c[4];
    float angle = 0;
    EXPECT_FALSE(w->outlineThread()->outlineCorners(c, &angle));
    w->action("stopAct")->trigger();
    EXPECT_FALSE(w->isScanRunActive());
    EXPECT_TRUE(w->outlineThread()->stopRequested());
}

}  // namespace

TEST(ScannerPageCapture, AutomaticRunCapturesEachPageOnce)
{
    automaticPileRun(false);
}

// The camera reopened in the middle of a page shows the same page lying
// still: it is not taken again.
TEST(ScannerPageCapture, AutomaticRunCapturesEachPageOnceThoughTheCameraIsReopened)
{
    automaticPileRun(true);
}
