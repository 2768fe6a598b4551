// Auto-processing of captured pages in the window, on a virtual camera that
// shows a page turned by 5 degrees: the deskewed file, the PDF job, a job
// with every switch off, two jobs at a time, a job finishing while another
// page is annotated, and the commands on the shown picture.
#include "WindowFixture.h"

#include "scanner/StatusRules.h"

#include "suite_testsupport/TestSupport.h"

#include "scanner/DiagramScene.h"
#include "scanner/ModeTables.h"

#include "scanner_core/OutlineSearch.h"

#include "processing/PageAutoProcess.h"

#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsRectItem>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>

#include <capture/VirtualCamera.h>

#include <QLabel>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>

using scanner_test::waitFor;

namespace {

// A white page with text lines, turned 5 degrees clockwise, on a dark desk.
QImage turnedPagePicture()
{
    QImage desk(1280, 960, QImage::Format_RGB32);
    desk.fill(QColor(35, 38, 42));
    QPainter p(&desk);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(640, 480);
    p.rotate(5.0);
    p.fillRect(QRectF(-300, -400, 600, 800), QColor(245, 245, 240));
    p.setPen(QPen(QColor(40, 40, 40), 3));
    for (int y = -340; y < 340; y += 30)
        p.drawLine(QPointF(-240, y), QPointF(240 - (y % 90), y));
    return desk;
}

// The camera shows the turned page while this suite's tests run; the default
// camera is back afterwards, so other tests of the same process see their own.
class TurnedPageCamera {
public:
    static void SetUp()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir_->isValid());
        const QString path = dir_->filePath("turned.png");
        ASSERT_TRUE(turnedPagePicture().save(path));
        capture::VirtualCameraConfig camera;
        camera.pictureFiles.push_back(QFile::encodeName(path).toStdString());
        capture::VirtualCamera::configure({camera});
    }
    static void TearDown()
    {
        capture::VirtualCamera::resetToDefault();
        dir_.reset();
    }

private:
    static inline std::unique_ptr<QTemporaryDir> dir_;
};

scanner::AppConfig &settingsOf(MainWindow &w)
{
    return const_cast<scanner::AppConfig &>(w.settingsRecord());
}

std::unique_ptr<MainWindow> scanningWindow(WindowFixture &fx)
{
    auto w = fx.makeWindow();
    w->show();
    if (!waitFor([&] { return w->cameraScene()->firstFrameShown; }, 15000))
        return nullptr;
    if (w->currentWorkMode() != scanner::ScanMode)
        qobject_cast<QPushButton *>(w->barWidget("scanModeButton"))->click();
    scanner::AppConfig &c = settingsOf(*w);
    c.Info35 = 1;  // numbered pages
    c.Info36 = 0;
    c.Info16 = c.Info17 = c.Info18 = c.Info31 = false;
    c.Info38 = false;
    c.Info19 = true;
    return w;
}

scanner::AutoProcessQueue *jobsOf(MainWindow &w)
{
    return w.findChild<scanner::AutoProcessQueue *>();
}

bool jobsDone(MainWindow &w)
{
    scanner::AutoProcessQueue *q = jobsOf(w);
    return q && q->runningCount() == 0 && q->waitingCount() == 0;
}

double offAxis(const QImage &picture)
{
    QPoint c[4];
    float angle = 0.0f;
    if (!scanner::findDocumentOutline(picture, c, &angle))
        return 99.0;
    return std::min(std::fabs(angle), std::fabs(angle + 90.0f));
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class ScannerAutoProcess : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TurnedPageCamera::SetUp(); }
    static void TearDownTestSuite() { TurnedPageCamera::TearDown(); }
};

TEST_F(ScannerAutoProcess, DeskewedPageIsSavedStraight)
{
    WindowFixture fx;
    auto w = scanningWindow(fx);
    ASSERT_TRUE(w);
    settingsOf(*w).Info17 = true;
    settingsOf(*w).T2 = scanner::AppConfig::PngFormat;  // png
    const QImage frame = w->cameraScene()->frameImage.copy();
    ASSERT_GT(offAxis(frame), 3.0);
    w->action("captureAct")->trigger();
    const QString page = w->currentFolderPath() + "/Image00000.png";
    ASSERT_TRUE(QFileInfo::exists(page));
    ASSERT_TRUE(waitFor([&] { return jobsDone(*w); }, 60000));
    const QImage saved(page);
    ASSERT_FALSE(saved.isNull());
    EXPECT_GT(saved.width(), frame.width());  // the turned picture's bounding box
    EXPECT_LE(offAxis(saved), 0.3);
    EXPECT_TRUE(fx.prompter.messages().isEmpty());
}

// The disk fills after the page was written: only the job's rewrite fails.
// The page stays on disk and in the list as captured, and the warning says
// so, with the system's reason, instead of "could not be saved".
TEST_F(ScannerAutoProcess, ARewriteOnAFullDiskSaysThePageIsKeptAsCaptured)
{
    WindowFixture fx;
    auto w = scanningWindow(fx);
    ASSERT_TRUE(w);
    settingsOf(*w).Info17 = true;
    settingsOf(*w).T2 = scanner::AppConfig::PngFormat;
    auto *list = w->findChild<ImageListWin *>("imageList");
    ASSERT_NE(list, nullptr);
    w->action("captureAct")->trigger();
    const QString page = w->currentFolderPath() + "/Image00000.png";
    ASSERT_TRUE(QFileInfo::exists(page));
    const QByteArray captured = bytesOf(page);
    ASSERT_TRUE(fx.prompter.messages().isEmpty());
    {
        // The job's result reaches the disk only through this thread's loop.
        suite_test::ScopedFileSizeLimit full(4096);
        ASSERT_TRUE(waitFor([&] { return jobsOf(*w) && jobsOf(*w)->peakRunning() >= 1 && jobsDone(*w); }, 60000));
    }
    EXPECT_EQ(bytesOf(page), captured);
    EXPECT_EQ(QDir(w->currentFolderPath()).entryList(QDir::Files | QDir::Hidden), QStringList{"Image00000.png"});
    bool listed = false;
    for (ImageThumbnail *t : list->thumbnails)
        listed = listed || t->GetFilePath() == page;
    EXPECT_TRUE(listed);
    ASSERT_EQ(fx.prompter.messages().size(), 1);
    const QString text = fx.prompter.messages()[0].text;
    EXPECT_EQ(fx.prompter.messages()[0].title, "Warnning");
    EXPECT_TRUE(text.startsWith("The page is kept as it was captured: its processed picture could not be saved:"))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(page))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << qPrintable(text);
}

TEST_F(ScannerAutoProcess, PdfJobWritesThePdfAndKeepsTheJpeg)
{
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    WindowFixture fx;
    auto w = scanningWindow(fx);
    ASSERT_TRUE(w);
    settingsOf(*w).Info18 = true;  // cut to the page
    settingsOf(*w).T2 = scanner::AppConfig::PdfFormat;
    const QSize frame = w->cameraScene()->frameImage.size();
    w->action("captureAct")->trigger();
    const QString folder = w->currentFolderPath();
    ASSERT_TRUE(waitFor([&] { return jobsDone(*w) && QFileInfo::exists(folder + "/Image00000.pdf"); }, 60000));
    auto *list = w->findChild<ImageListWin *>("imageList");
    ASSERT_FALSE(list->thumbnails.isEmpty());
    EXPECT_FALSE(list->thumbnails.last()->pdfPending);
    // The JPEG keeps the processed page: cut to the page, 600 x 800 of 1280 x 960.
    const QSize jpeg = QImageReader(folder + "/Image00000.jpg").size();
    EXPECT_NEAR(jpeg.width(), frame.width() * 600.0 / 1280, frame.width() * 0.03);
    EXPECT_NEAR(jpeg.height(), frame.height() * 800.0 / 960, frame.height() * 0.03);
    QProcess info;
    info.start("pdfinfo", {folder + "/Image00000.pdf"});
    ASSERT_TRUE(info.waitForFinished(60000));
    const auto m = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")
                       .match(QString::fromUtf8(info.readAllStandardOutput()));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_NEAR(m.captured(1).toDouble(), jpeg.width(), 0.5);
    EXPECT_NEAR(m.captured(2).toDouble(), jpeg.height(), 0.5);
    EXPECT_TRUE(fx.prompter.messages().isEmpty());
}

TEST_F(ScannerAutoProcess, NoSwitchLeavesTheFileAndReloadsTheThumbnail)
{
    WindowFixture fx;
    auto w = scanningWindow(fx);
    ASSERT_TRUE(w);
    w->action("captureAct")->trigger();
    const QString page = w->currentFolderPath() + "/Image00000.jpg";
    const QByteArray before = bytesOf(page);
    ASSERT_FALSE(before.isEmpty());
    auto *list = w->findChild<ImageListWin *>("imageList");
    ImageThumbnail *thumb = list->thumbnails.last();
    QSignalSpy reloaded(thumb, &ImageThumbnail::UpdateImage);
    ASSERT_TRUE(waitFor([&] { return jobsDone(*w); }, 60000));
    EXPECT_TRUE(waitFor([&] { return reloaded.count() == 1; }, 10000));
    EXPECT_EQ(bytesOf(page), before);
}

TEST_F(ScannerAutoProcess, AtMostTwoJobsRunAtOnce)
{
    WindowFixture fx;
    auto w = scanningWindow(fx);
    ASSERT_TRUE(w);
    settingsOf(*w).Info17 = true;
    settingsOf(*w).Info31 = true;
    for (int i = 0; i < 4; ++i)
        w->action("captureAct")->trigger();
    scanner::AutoProcessQueue *q = jobsOf(*w);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->runningCount() + q->waitingCount(), 4);
    EXPECT_LE(q->runningCount(), 2);
    ASSERT_TRUE(waitFor([&] { return jobsDone(*w); }, 180000));
    EXPECT_EQ(q->peakRunning(), 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_LE(offAxis(QImage(w->currentFolderPath() + QString("/Image0000%1.jpg").arg(i))), 0.3) << i;
}

TEST_F(ScannerAutoProcess, ListReloadDuringAJobLosesNothing)
{
    WindowFixture fx;
    auto w = scanningWindow(fx);
    ASSERT_TRUE(w);
    settingsOf(*w).Info17 = true;
    w->action("captureAct")->trigger();
    auto *list = w->findChild<ImageListWin *>("imageList");
    // The thumbnails are rebuilt while the job works: it ends without them.
    list->LoadImages();
    ASSERT_TRUE(waitFor([&] { return jobsDone(*w); }, 60000));
    EXPECT_TRUE(waitFor([&] { return !list->thumbnails.isEmpty(); }, 10000));
}

TEST_F(ScannerAutoProcess, JobFinishingWhileAnotherPageIsAnnotatedLeavesItAlone)
{
    WindowFixture fx;
    auto w = scanningWindow(fx);
    ASSERT_TRUE(w);
    settingsOf(*w).Info19 = false;
    w->action("captureAct")->trigger();  // page A, no job
    const QString folder = w->currentFolderPath();
    const QString pageA = folder + "/Image00000.jpg";
    const QByteArray fileA = bytesOf(pageA);
    settingsOf(*w).Info19 = true;
    settingsOf(*w).Info17 = true;
    w->action("captureAct")->trigger();  // page B, its job starts
    const QString pageB = folder + "/Image00001.jpg";
    const QByteArray capturedB = bytesOf(pageB);

    // The job cannot save before this thread runs its loop again: the user
    // is in edit mode on page A with a drawn item meanwhile.
    qobject_cast<QPushButton *>(w->barWidget("editModeButton"))->click();
    ASSERT_EQ(w->currentWorkMode(), scanner::EditMode);
    w->DisplayImage(pageA);
    DiagramScene *scene = w->cameraScene();
    auto *mark = new QGraphicsRectItem(10, 10, 100, 60);
    scene->addItem(mark);
    scene->picture = QPixmap::fromImage(QImage(pageA).mirrored(true, false));
    w->action("saveAct")->setEnabled(true);
    const QImage shown = scene->picture.toImage();

    ASSERT_TRUE(waitFor([&] { return jobsDone(*w); }, 60000));
    EXPECT_NE(bytesOf(pageB), capturedB);  // B was processed and saved
    EXPECT_EQ(bytesOf(pageA), fileA);
    EXPECT_EQ(scene->picture.toImage(), shown);
    EXPECT_TRUE(scene->items().contains(mark));
    EXPECT_EQ(w->currentImageFile(), pageA);
    EXPECT_TRUE(w->action("saveAct")->isEnabled());
    EXPECT_TRUE(fx.prompter.messages().isEmpty());
}

// A page cut to its outline after the scan: the status bar tells the file as
// the job left it (its size, its pixels), not the capture's.
TEST_F(ScannerAutoProcess, StatusBarTellsTheCutPage)
{
    WindowFixture fx;
    auto w = scanningWindow(fx);
    ASSERT_TRUE(w);
    settingsOf(*w).Info18 = true;
    w->action("captureAct")->trigger();
    const QString page = w->currentFolderPath() + "/Image00000.jpg";
    const QSize captured = w->cameraScene()->frameImage.size();
    auto *status = qobject_cast<QLabel *>(w->barWidget("statusLabel"));
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->text().contains(QStringLiteral("%1 X %2").arg(captured.width()).arg(captured.height())))
        << qPrintable(status->text());
    ASSERT_TRUE(waitFor([&] { return jobsDone(*w); }, 60000));
    const QSize cut = QImageReader(page).size();
    ASSERT_TRUE(cut.isValid());
    ASSERT_LT(cut.width(), captured.width() * 0.8);
    EXPECT_EQ(status->text().trimmed(), scanner::statusText(true, page, QFileInfo(page).size(), cut).trimmed());
    EXPECT_FALSE(status->text().contains(QStringLiteral("%1 X %2").arg(captured.width()).arg(captured.height())))
        << qPrintable(status->text());
}

TEST_F(ScannerAutoProcess, CommandsOnTheShownPicture)
{
    WindowFixture fx;
    auto w = scanningWindow(fx);
    ASSERT_TRUE(w);
    settingsOf(*w).Info19 = false;
    w->action("captureAct")->trigger();
    const QString page = w->currentFolderPath() + "/Image00000.jpg";
    const QSize captured = QImageReader(page).size();
    const QSize frame = w->cameraScene()->frameImage.size();
    qobject_cast<QPushButton *>(w->barWidget("editModeButton"))->click();
    DiagramScene *scene = w->cameraScene();

    // "Gray Boost" without a picture changes nothing.
    w->DisplayImage(QString());
    ASSERT_TRUE(scene->picture.isNull());
    w->action("grayBoostAct")->trigger();
    EXPECT_FALSE(w->action("saveAct")->isEnabled());
    EXPECT_FALSE(w->action("restoreAct")->isEnabled());

    w->DisplayImage(page);
    ASSERT_FALSE(scene->picture.isNull());
    EXPECT_FALSE(w->action("saveAct")->isEnabled());
    w->action("autoCutAct")->trigger();
    EXPECT_TRUE(w->action("saveAct")->isEnabled());
    EXPECT_TRUE(w->action("restoreAct")->isEnabled());
    EXPECT_NEAR(scene->picture.width(), frame.width() * 600.0 / 1280, frame.width() * 0.03);
    EXPECT_NEAR(scene->picture.height(), frame.height() * 800.0 / 960, frame.height() * 0.03);
    EXPECT_EQ(scene->sceneRect().size().toSize(), scene->picture.size());
    // The status bar tells the cut picture's pixels beside the file's size.
    auto *status = qobject_cast<QLabel *>(w->barWidget("statusLabel"));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text().trimmed(),
              scanner::statusText(true, page, QFileInfo(page).size(), scene->picture.size()).trimmed());
    w->action("grayBoostAct")->trigger();
    EXPECT_TRUE(scene->picture.toImage().isGrayscale());
    // The file is untouched until the user saves.
    EXPECT_EQ(QImageReader(page).size(), captured);
    EXPECT_TRUE(fx.prompter.messages().isEmpty());
}
