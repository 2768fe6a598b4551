// The capture road on the virtual camera: from the command to the file on
// disk, checked with identify and pdfinfo.
#include "presenter/CaptureCameraSource.h"
#include "presenter/CaptureRules.h"
#include "pictor/DiagramScene.h"
#include "pictor/MainWindow.h"
#include "pictor/PictorImageListHost.h"
#include "pictor/QSecCameraDialog.h"
#include "pictor/WindowRules.h"
#include "presenter/WorkModes.h"

#include "pictor_testsupport/WindowTest.h"

#include "player/GraphicsItemRenderer.h"

#include <QAction>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>

using namespace pictor_test;

namespace {

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString identify(const QString &path, const QString &format = QStringLiteral("%m %w %h"))
{
    return run(QStringLiteral("identify"), {QStringLiteral("-format"), format, path});
}

// "Pages: n" and "Page size: w x h pts" of pdfinfo.
QString pdfPageSize(const QString &path)
{
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    for (const QString &line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Page size:")))
            return line.section(QLatin1Char(':'), 1).simplified();
    return QString();
}

int pdfPages(const QString &path)
{
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    for (const QString &line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.section(QLatin1Char(':'), 1).trimmed().toInt();
    return -1;
}

// Left half red, right half blue, a light green top band: orientation shows.
QImage markedPicture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, w / 2, h, QColor(220, 30, 30));
    p.fillRect(w / 2, 0, w - w / 2, h, QColor(30, 30, 220));
    p.fillRect(0, 0, w, h / 5, QColor(200, 250, 200));
    p.end();
    return img;
}

// Pictures too noisy to compress into a few hundred bytes.
QImage noisyPicture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            img.setPixel(x, y, seed >> 8);
        }
    return img;
}

// While it lives, writes beyond `bytes` in any file fail (EFBIG), for every user.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    sighandler_t previous_ = nullptr;
};

class WindowCapture : public WindowTest {
protected:
    static void SetUpTestSuite() { qputenv("SUITE_CAMERA", "virtual"); }
    void SetUp() override
    {
        WindowTest::SetUp();
        camera = std::make_unique<presenter::CaptureCameraSource>();
        services->cameraOverride = camera.get();
        build();
        ASSERT_FALSE(window->noCameraStop());
        folder = window->workFolder;
        ASSERT_TRUE(QDir(folder).exists());
    }
    void TearDown() override
    {
        if (!folder.isEmpty())
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        WindowTest::TearDown();
    }
    QStringList files() const
    {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        return names;
    }
    // A frame is on screen in the camera pane.
    QSize waitForFrame()
    {
        DiagramScene *scene = window->activeScene();
        if (!scene || !scene->rendererItem())
            return QSize();
        liveplay::GraphicsItemRenderer *renderer = scene->rendererItem();
        waitFor([&] { return !renderer->GetCurrentFrame().isNull(); }, 120000);
        return renderer->GetCurrentFrame().size();
    }
    // The live view frozen on `picture`, as if the camera had shown it last.
    void frozenOn(const QImage &picture)
    {
        DiagramScene *scene = window->activeScene();
        ASSERT_TRUE(waitFor([&] { return scene->mainPlayer() && scene->shownItem() == scene->rendererItem(); },
                            60000));
        scene->mainPlayer()->pause(true);
        ASSERT_TRUE(scene->mainPlayer()->isPaused());
        scene->rendererItem()->receiveFrame(picture);
        ASSERT_EQ(scene->rendererItem()->GetCurrentFrame().size(), picture.size());
    }
    // Scan mode with the live view frozen on `picture`.
    void scanModeWith(const QImage &picture)
    {
        window->setWorkModeOnly(presenter::ScanMode);
        frozenOn(picture);
        if (QGraphicsItem *video = window->activeScene()->shownItem())
            video->setRotation(0);
    }

    std::unique_ptr<presenter::CaptureCameraSource> camera;
    QString folder;
};

}  // namespace

// Every format index in the camera mode: a file another reader opens, with the
// frame's size, turned by the view's rotation.
TEST_F(WindowCapture, CameraModeWritesEveryFormat)
{
    ASSERT_EQ(window->currentWorkMode(), presenter::CameraMode);
    const QSize frame = waitForFrame();
    ASSERT_FALSE(frame.isEmpty());
    const struct {
        int index;
        const char *suffix, *magick;
        double rotation;
    } cases[] = {{0, "jpg", "JPEG", 0},  {1, "bmp", "BMP3", 90}, {2, "png", "PNG", 0}, {3, "tif", "TIFF", 270},
                 {4, "gif", "GIF", 0},   {5, "tga", "TGA", 90},  {6, "pdf", "PDF", 0}};
    for (const auto &c : cases) {
        window->config.T2 = c.index;
        window->activeScene()->shownItem()->setRotation(c.rotation);
        const int before = files().size();
        window->snapToPic();
        ASSERT_TRUE(waitFor([&] { return files().size() > before; }, 10000)) << c.suffix;
        const QString name = QStringLiteral("ZArero092653.%1").arg(QLatin1String(c.suffix));
        const QString path = folder + QLatin1Char('/') + name;
        ASSERT_TRUE(QFile::exists(path)) << files().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(window->currentFilePath, path);
        const QSize expected = int(c.rotation) % 180 ? frame.transposed() : frame;
        if (c.index == 6) {
            EXPECT_EQ(pdfPages(path), 1);
            EXPECT_EQ(pdfPageSize(path),
                      QStringLiteral("%1 x %2 pts").arg(expected.width()).arg(expected.height()));
        } else {
            EXPECT_EQ(identify(path), QStringLiteral("%1 %2 %3")
                                          .arg(QLatin1String(c.magick))
                                          .arg(expected.width())
                                          .arg(expected.height()))
                << name.toStdString();
        }
    }
    // The TGA went straight to its name: the JPEG of the same stem is untouched.
    EXPECT_EQ(identify(folder + QStringLiteral("/ZArero092653.jpg")),
              QStringLiteral("JPEG %1 %2").arg(frame.width()).arg(frame.height()));
    // No temporary or stray file: exactly the seven pictures.
    EXPECT_EQ(files().size(), 7) << files().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(services->sound.plays(), 7);
}

// Two captures within one second (the test clock stands still) give two files.
TEST_F(WindowCapture, TwoCapturesInOneSecondGiveTwoFiles)
{
    ASSERT_FALSE(waitForFrame().isEmpty());
    window->config.T2 = AppConfig::JpgFormat;
    window->snapToPic();
    window->snapToPic();
    ASSERT_TRUE(waitFor([&] { return files().size() >= 2; }, 10000));
    EXPECT_EQ(files(), (QStringList{QStringLiteral("ZArero092653.jpg"), QStringLiteral("ZArero092653_1.jpg")}));

    // Scan mode the same, with the prefix of the settings.
    scanModeWith(markedPicture(64, 48));
    window->config.Info2 = QStringLiteral("Image");
    window->snapToPic();
    window->snapToPic();
    EXPECT_TRUE(files().contains(QStringLiteral("Image092653.jpg")));
    EXPECT_TRUE(files().contains(QStringLiteral("Image092653_1.jpg")));
}

// Scan mode: rotation, then grey, black-and-white and inverted pictures of
// the frame the live view shows.
TEST_F(WindowCapture, ScanModeColourModesAndRotation)
{
    const QImage source = markedPicture(80, 60);
    scanModeWith(source);
    window->config.T2 = AppConfig::PngFormat;  // png: pixels compared exactly
    window->activeScene()->shownItem()->setRotation(90);

    window->act_ColorGray();
    const QString grey = folder + QStringLiteral("/Image092653.png");
    ASSERT_TRUE(QFile::exists(grey));
    EXPECT_EQ(identify(grey, QStringLiteral("%w %h %[type]")), QStringLiteral("60 80 Grayscale"));
    // Turned a quarter clockwise: page left (red, grey 87) on top, page top
    // (light green, grey 229) on the right, page right (blue, grey 52) below.
    const QImage greyBack(grey);
    EXPECT_TRUE(greyBack.isGrayscale());
    EXPECT_NEAR(qGray(greyBack.pixel(10, 10)), 87, 2);
    EXPECT_NEAR(qGray(greyBack.pixel(10, 70)), 52, 2);
    EXPECT_NEAR(qGray(greyBack.pixel(57, 10)), 229, 2);

    scanModeWith(source);
    window->activeScene()->shownItem()->setRotation(0);
    window->act_ColorBW();
    const QString bw = folder + QStringLiteral("/Image092653_1.png");
    ASSERT_TRUE(QFile::exists(bw));
    EXPECT_EQ(identify(bw, QStringLiteral("%w %h %[type]")), QStringLiteral("80 60 Bilevel"));
    const QImage bwBack(bw);
    // Red (grey 87) and blue (grey 52) are the dark class, light green (grey 230) the light one.
    EXPECT_EQ(QColor(bwBack.pixel(5, 2)), QColor(Qt::white));
    EXPECT_EQ(QColor(bwBack.pixel(5, 40)), QColor(Qt::black));
    EXPECT_EQ(QColor(bwBack.pixel(70, 40)), QColor(Qt::black));

    scanModeWith(source);
    window->act_ColorInvert();
    const QImage inverted(folder + QStringLiteral("/Image092653_2.png"));
    ASSERT_FALSE(inverted.isNull());
    EXPECT_EQ(QColor(inverted.pixel(5, 40)), QColor(255 - 220, 255 - 30, 255 - 30));
    EXPECT_EQ(window->scanColourMode(), 3);

    scanModeWith(source);
    window->act_Color();
    const QImage colour(folder + QStringLiteral("/Image092653_3.png"));
    ASSERT_FALSE(colour.isNull());
    EXPECT_EQ(QColor(colour.pixel(70, 40)), QColor(30, 30, 220));
    EXPECT_EQ(window->scanColourMode(), 0);
}

// Picture in picture: the scan lays over the page what the second camera's
// window shows, its camera's frame, not the wait text it showed at first.
TEST_F(WindowCapture, PictureInPictureTakesTheSecondCamerasShownFrame)
{
    QImage page(1600, 1200, QImage::Format_RGB32);
    page.fill(Qt::white);
    scanModeWith(page);
    window->config.T2 = AppConfig::PngFormat;
    pictor::QSecCameraDialog &second = window->activeScene()->secondCameraWindow();
    QImage waiting(80, 60, QImage::Format_RGB32);
    waiting.fill(Qt::green);
    second.setImage(waiting);
    QImage frame(80, 60, QImage::Format_RGB32);
    frame.fill(Qt::red);
    second.show();
    second.video()->show();
    second.video()->receiveFrame(frame);
    ASSERT_FALSE(second.video()->GetCurrentFrame().isNull());
    // The window over the whole view: its picture covers what the view shows.
    QWidget *view = window->activeView();
    second.setGeometry(QRect(view->mapToGlobal(QPoint(0, 0)), view->size()));
    window->secondCameraAct->setChecked(true);
    // Where the window lies on the page (as the scan places it): on the page.
    QRect box = second.geometry();
    box.translate(-(view->mapToGlobal(QPoint(0, 0)) + QPoint(1, 1)));
    const QRectF target = window->activeView()->mapToScene(box).boundingRect();
    ASSERT_TRUE(target.intersects(QRectF(page.rect()))) << target.x() << "," << target.y();
    window->act_Color();
    second.hide();
    const QImage written(folder + QStringLiteral("/Image092653.png"));
    ASSERT_FALSE(written.isNull());
    int red = 0, green = 0;
    for (int y = 0; y < written.height(); ++y)
        for (int x = 0; x < written.width(); ++x) {
            const QColor c = written.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 60;
            green += c.green() > 100 && c.red() < 60;
        }
    EXPECT_GT(red, 1000);
    EXPECT_EQ(green, 0);
}

// Work modes without capture write nothing and play nothing.
TEST_F(WindowCapture, OtherWorkModesWriteNothingAndPlayNoSound)
{
    frozenOn(markedPicture(40, 30));
    for (const int mode : {1, 2, 4, 5, 10, 11}) {
        window->setWorkModeOnly(mode);
        window->snapToPic();
        QTest::qWait(50);
        EXPECT_TRUE(files().isEmpty()) << mode;
        EXPECT_EQ(services->sound.plays(), 0) << mode;
    }
    QTest::qWait(500);
    EXPECT_TRUE(files().isEmpty());
}

// Timed scanning: the first press starts the series, then exactly Info14 pictures.
TEST_F(WindowCapture, TimedScanWritesExactlyTheSeries)
{
    scanModeWith(markedPicture(40, 30));
    window->config.Info22 = true;
    window->config.Info14 = 3;
    window->config.Info13 = 60;  // the test drives the timer's slot itself
    window->snapToPic();
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(window->timedScan().waiting);
    EXPECT_EQ(window->timedScan().intervalMs, 60000);
    EXPECT_TRUE(window->timedScan().running);
    ASSERT_NE(window->playBar, nullptr);
    EXPECT_FALSE(window->playBar->isHidden());
    EXPECT_TRUE(window->topBar->isHidden());
    EXPECT_FALSE(window->continueAct->isEnabled());
    EXPECT_TRUE(window->pauseAct->isEnabled());

    for (int i = 1; i <= 3; ++i) {
        window->TimerScan();
        EXPECT_EQ(files().size(), i);
    }
    EXPECT_FALSE(window->timedScan().waiting);
    EXPECT_FALSE(window->timedScan().running);
    EXPECT_TRUE(window->playBar->isHidden());
    EXPECT_FALSE(window->topBar->isHidden());
    EXPECT_EQ(files().size(), 3);
}

// With "Two Sided" checked no series starts: page 1 is kept, page 2 composes.
TEST_F(WindowCapture, TwoSidedCaptureStartsNoSeries)
{
    const QImage page = markedPicture(80, 60);
    scanModeWith(page);
    window->config.Info22 = true;
    window->config.T2 = AppConfig::PngFormat;
    window->twoSidedAct->setEnabled(true);
    window->twoSidedAct->setChecked(true);
    window->snapToPic();
    EXPECT_FALSE(window->timedScan().waiting);
    EXPECT_TRUE(files().isEmpty());
    EXPECT_FALSE(window->activeScene()->page1Image().isNull());

    QImage second(80, 60, QImage::Format_RGB32);
    second.fill(Qt::white);
    scanModeWith(second);
    window->snapToPic();
    ASSERT_EQ(files(), QStringList{QStringLiteral("Image092653.png")});
    const QImage both(folder + QStringLiteral("/Image092653.png"));
    EXPECT_EQ(QColor(both.pixel(5, 40)), QColor(220, 30, 30));  // page 1's left half
    EXPECT_EQ(QColor(both.pixel(70, 40)), QColor(Qt::white));
    EXPECT_FALSE(window->twoSidedAct->isChecked());
    EXPECT_TRUE(window->activeScene()->page1Image().isNull());
}

// Format 6 in scan mode: a one-page PDF of the picture's size; with the
// after-capture worker on, the JPEG first and the PDF after the worker.
TEST_F(WindowCapture, ScanModePdfAndThePendingJpeg)
{
    scanModeWith(markedPicture(300, 200));
    window->config.T2 = AppConfig::PdfFormat;
    window->snapToPic();
    const QString pdf = folder + QStringLiteral("/Image092653.pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(pdfPages(pdf), 1);
    EXPECT_EQ(pdfPageSize(pdf), QStringLiteral("300 x 200 pts"));
    // The page's scratch JPEG went through the scratch folder under "/" (no
    // backslash name) and is gone.
    EXPECT_TRUE(QDir(window->tempFolder).exists());
    EXPECT_TRUE(QDir(window->tempFolder).entryList({QStringLiteral("tt*")}, QDir::Files).isEmpty());
    const QFileInfo work(window->tempFolder);
    for (const QString &name : QDir(work.absolutePath()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_FALSE(name.contains(QLatin1Char('\\'))) << name.toStdString();

    window->config.Info19 = true;
    window->config.Info17 = false;
    window->config.Info31 = false;
    window->config.Info18 = false;
    scanModeWith(markedPicture(300, 200));
    window->snapToPic();
    const QString jpg = folder + QStringLiteral("/Image092653_1.jpg");
    const QString later = folder + QStringLiteral("/Image092653_1.pdf");
    ASSERT_TRUE(QFile::exists(jpg) || QFile::exists(later));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(later); }, 20000));
    EXPECT_EQ(pdfPageSize(later), QStringLiteral("300 x 200 pts"));
}

// A write that fails midway (file size limit, binding root too): a warning,
// no file, the old file kept, the current picture unchanged.
TEST_F(WindowCapture, AWriteFailingMidwayShowsAnErrorAndLeavesNothing)
{
    const QString old = folder + QStringLiteral("/Image092653.jpg");
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an earlier capture");
    }
    window->currentFilePath = old;
    {
        FileSizeLimit limit(1024);
        for (const int format : {0, 2, 4, 5, 6}) {
            scanModeWith(noisyPicture(400, 300));
            window->config.T2 = format;
            const int messagesBefore = services->prompter.messages().size();
            window->snapToPic();
            ASSERT_GT(services->prompter.messages().size(), messagesBefore) << format;
            EXPECT_TRUE(services->prompter.messages().last().text.startsWith(QStringLiteral("Can't save the file")));
            EXPECT_EQ(window->currentFilePath, old) << format;
        }
    }
    EXPECT_EQ(files(), QStringList{QStringLiteral("Image092653.jpg")});
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("an earlier capture"));
}

// A folder that cannot be written: a warning, the old file kept, no thumbnail.
TEST_F(WindowCapture, AFailedWriteShowsAnErrorAndKeepsTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root (the file-size-limit case covers it)";
    const QString old = folder + QStringLiteral("/Image092653.jpg");
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an earlier capture");
    }
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    window->currentFilePath.clear();
    for (const int format : {0, 4, 6}) {
        scanModeWith(markedPicture(64, 48));
        window->config.T2 = format;
        const int messagesBefore = services->prompter.messages().size();
        window->snapToPic();
        ASSERT_GT(services->prompter.messages().size(), messagesBefore) << format;
        EXPECT_TRUE(services->prompter.messages().last().text.startsWith(QStringLiteral("Can't save the file")));
        EXPECT_TRUE(window->currentFilePath.isEmpty()) << format;
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(files(), QStringList{QStringLiteral("Image092653.jpg")});
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("an earlier capture"));
    EXPECT_TRUE(window->statusInfoLabel->text().startsWith(QStringLiteral("No images !")));
}

// The status bar: relative name, size and the video item's pixels; "No images !" without a file.
TEST_F(WindowCapture, StatusBarShowsNameSizeAndPixels)
{
    ASSERT_NE(window->statusInfoLabel, nullptr);
    window->currentFilePath.clear();
    window->UpdateStatusbar();
    EXPECT_EQ(window->statusInfoLabel->text(), QStringLiteral("No images !      "));
    window->currentFilePath = folder + QStringLiteral("/gone.jpg");
    window->UpdateStatusbar();
    EXPECT_EQ(window->statusInfoLabel->text(), QStringLiteral("No images !      "));

    // Noise, so that the JPEG passes a thousand bytes.
    QImage noisy(160, 120, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            noisy.setPixel(x, y, qRgb(seed >> 24, seed >> 16 & 0xff, seed >> 8 & 0xff));
        }
    scanModeWith(noisy);
    window->config.T2 = AppConfig::JpgFormat;
    window->snapToPic();
    const QString text = window->statusInfoLabel->text();
    const QRectF video = window->activeScene()->shownItem()->boundingRect();
    // The size as the window's byte-count rule writes it ("1.23KB").
    const QString size = pictor::FileSizeString(QFileInfo(folder + QStringLiteral("/Image092653.jpg")).size());
    EXPECT_TRUE(size.endsWith(QStringLiteral("KB"))) << size.toStdString();
    EXPECT_EQ(text, QStringLiteral("File Name: Image092653.jpg      File Size: %1   %2 X %3 Pixels      ")
                        .arg(size)
                        .arg(video.width())
                        .arg(video.height()));

    window->config.T2 = AppConfig::PdfFormat;
    scanModeWith(markedPicture(64, 48));
    window->snapToPic();
    EXPECT_TRUE(window->statusInfoLabel->text().startsWith(QStringLiteral("File Name: Image092653.pdf")));
    EXPECT_FALSE(window->statusInfoLabel->text().contains(QStringLiteral("Pixels")));
}

// The live deskew measures the frame and turns the view; a straight page stays.
TEST_F(WindowCapture, LiveDeskewTurnsTheViewByTheMeasuredAngle)
{
    QGraphicsItem *video = window->activeScene()->shownItem();
    ASSERT_NE(video, nullptr);
    video->setRotation(0);
    QImage desk(1200, 900, QImage::Format_RGB32);
    desk.fill(QColor(30, 30, 30));
    QPainter p(&desk);
    p.translate(600, 450);
    p.rotate(10);
    p.fillRect(QRectF(-400, -280, 800, 560), Qt::white);
    p.end();
    window->deskewNextFrame();
    window->OnImageCaptured(desk);
    EXPECT_FALSE(window->deskewingNextFrame());
    EXPECT_NEAR(video->rotation(), -10.0, 0.6);
    EXPECT_TRUE(files().isEmpty());

    QImage straight(1200, 900, QImage::Format_RGB32);
    straight.fill(QColor(30, 30, 30));
    QPainter q(&straight);
    q.fillRect(QRect(200, 170, 800, 560), Qt::white);
    q.end();
    video->setRotation(0.3);
    window->deskewNextFrame();
    window->OnImageCaptured(straight);
    EXPECT_DOUBLE_EQ(video->rotation(), 0.3);
    EXPECT_TRUE(files().isEmpty());
}

// Waiting for a frame runs on a timer: the command returns at once, tries ten
// more times 200 ms apart and gives up without a file.
TEST_F(WindowCapture, FrameRetriesRunOnATimerAndGiveUp)
{
    // The start's own steps (the camera opens on a timer) are over first.
    ASSERT_FALSE(waitForFrame().isEmpty());
    ASSERT_TRUE(waitFor([&] { return !window->cameraReopening().pending; }, 30000));
    window->setWorkModeOnly(presenter::CompareMode);
    window->workOnPane(2);  // a pane without a camera
    liveplay::GraphicsItemRenderer *renderer = window->activeScene()->rendererItem();
    ASSERT_TRUE(!renderer || renderer->GetCurrentFrame().isNull());
    window->snapToPic();
    EXPECT_TRUE(window->frameWait().waiting);
    EXPECT_EQ(window->frameWait().intervalMs, 200);
    EXPECT_EQ(window->frameWait().triesLeft, 9);
    // A second press while waiting starts no second grab.
    window->snapToPic();
    EXPECT_EQ(window->frameWait().triesLeft, 9);
    ASSERT_TRUE(waitFor([&] { return !window->frameWait().waiting; }, 60000));
    EXPECT_LT(window->frameWait().triesLeft, 0);
    QTest::qWait(300);
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(window->currentFilePath.isEmpty());
}

// A second-camera picture by the first pane's capture kind: 1 drag writes
// nothing; 2 puts it on the clipboard and keeps it as a "Sec" picture too; 0
// saves a "Sec" picture. None changes the current path.
TEST_F(WindowCapture, SecondCameraPicturesByCaptureKind)
{
    DiagramScene *first = window->paneScene(1);
    ASSERT_NE(first, nullptr);
    window->workOnPane(1);
    window->config.T2 = AppConfig::PngFormat;
    const QString kept = folder + QStringLiteral("/kept.jpg");
    window->currentFilePath = kept;
    const QImage picture = markedPicture(64, 48);

    first->secondCameraWindow().setCameraWindowState(1);
    window->takeNextFrameFromSecondCamera();
    window->OnImageCaptured(picture);
    EXPECT_TRUE(files().isEmpty());
    EXPECT_EQ(window->currentFilePath, kept);
    EXPECT_FALSE(window->nextFrameFromSecondCamera());

    first->secondCameraWindow().setCameraWindowState(2);
    window->takeNextFrameFromSecondCamera();
    window->OnImageCaptured(picture);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), picture.size());
    EXPECT_EQ(files(), QStringList{QStringLiteral("Sec092653.png")});
    EXPECT_EQ(identify(folder + QStringLiteral("/Sec092653.png")), QStringLiteral("PNG 64 48"));
    EXPECT_EQ(window->currentFilePath, kept);

    first->secondCameraWindow().setCameraWindowState(0);
    window->takeNextFrameFromSecondCamera();
    window->OnImageCaptured(picture);
    EXPECT_EQ(files(), (QStringList{QStringLiteral("Sec092653.png"), QStringLiteral("Sec092653_1.png")}));
    EXPECT_EQ(identify(folder + QStringLiteral("/Sec092653_1.png")), QStringLiteral("PNG 64 48"));
    EXPECT_EQ(window->currentFilePath, kept);
}

// A frame handed to OnImageCaptured2 is dragged at the second camera's video
// size, the drag carrying the frame itself; nothing is written.
TEST_F(WindowCapture, SecondHandlerDragsTheFrame)
{
    DiagramScene *first = window->paneScene(1);
    ASSERT_NE(first, nullptr);
    const QImage picture = markedPicture(64, 48);
    const QSize video = first->secondCameraWindow().video()->size();
    window->OnImageCaptured2(picture);
    QSize dragged;
    QImage carried;
    for (QDrag *drag : window->findChildren<QDrag *>()) {
        dragged = drag->pixmap().size();
        carried = qvariant_cast<QImage>(drag->mimeData()->imageData());
    }
    EXPECT_EQ(dragged, video);
    EXPECT_EQ(carried, picture);
    EXPECT_TRUE(files().isEmpty());

    // A null frame starts no drag.
    const int drags = window->findChildren<QDrag *>().size();
    window->OnImageCaptured2(QImage());
    EXPECT_EQ(window->findChildren<QDrag *>().size(), drags);
}

// The thumbnails read the window's capture-busy flag.
TEST_F(WindowCapture, TheThumbnailsSeeTheCaptureBusyFlag)
{
    pictor::PictorImageListHost host(window.get());
    window->setProperty("captureBusy", true);
    EXPECT_TRUE(host.captureBusy());
    window->setProperty("captureBusy", false);
    EXPECT_FALSE(host.captureBusy());
}
