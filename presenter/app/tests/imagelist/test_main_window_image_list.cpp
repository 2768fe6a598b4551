#include "pictor/MainWindow.h"
#include "pictor/MainWindowScreenRecord.h"
#include "pictor/PictorImageListHost.h"

#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"
#include "imaging/PictureWriter.h"
#include "presenter/WorkModes.h"

#include "pictor_testsupport/WindowTest.h"
#include "suite_testsupport/Pictures.h"

#include "pictor/DiagramScene2.h"
#include "platform/Prompter.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

using namespace pictor_test;

namespace {

struct WindowListTest : WindowTest {
    void SetUp() override
    {
        WindowTest::SetUp();
        build();
    }
    QString file(const QString &name) const { return window->workFolder + "/" + name; }
};

bool writePicture(const QString &path)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    return image.save(path);
}

}  // namespace

TEST_F(WindowListTest, BuiltForTheBottomAndListingTheWorkFolder)
{
    ImageListWin *list = namedChild<ImageListWin>(window, "imageListDock");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(window->findChild<ImageListWin *>("imageListDock"), list);
    // The start mode (projection camera) shows no docks.
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(list->allowedAreas(), Qt::BottomDockWidgetArea);
    EXPECT_EQ(list->minimumHeight(), 136);
    EXPECT_EQ(list->minimumWidth(), 140);

    ASSERT_TRUE(writePicture(file("090000.jpg")));
    ASSERT_TRUE(writePicture(file("100000.png")));
    window->editModeBtn->setEnabled(false);
    list->LoadImages();
    ASSERT_EQ(list->thumbnails.size(), 2);
    EXPECT_EQ(list->thumbnails[0]->GetFilePath(), file("100000.png"));
    EXPECT_TRUE(window->editModeBtn->isEnabled());
}

TEST_F(WindowListTest, RenameAndDeleteGoThroughTheWindowsPrompter)
{
    ASSERT_TRUE(writePicture(file("a.jpg")));
    ASSERT_TRUE(writePicture(file("b.jpg")));
    ImageListWin *list = namedChild<ImageListWin>(window, "imageListDock");
    list->LoadImages();  // b, a
    list->thumbnails[1]->SetCurrent();
    window->currentFilePath = file("a.jpg");

    services->prompter.answerInput(QStringLiteral("lesson"));
    list->RenameCurrentImage("a");
    EXPECT_TRUE(QFile::exists(file("lesson.jpg")));
    EXPECT_EQ(window->currentFilePath, file("lesson.jpg"));
    EXPECT_EQ(window->currentFileName, "lesson.jpg");

    services->prompter.answerMessage(QMessageBox::Yes);
    list->DelImage(list->thumbnails[0]);
    EXPECT_FALSE(QFile::exists(file("b.jpg")));
    EXPECT_EQ(services->prompter.unanswered(), 0);
}

TEST_F(WindowListTest, HostReadsTheWindowState)
{
    pictor::PictorImageListHost host(window.get());
    window->setWorkModeOnly(presenter::CompareMode);
    EXPECT_EQ(host.workMode(), presenter::CompareMode);
    EXPECT_EQ(host.workFolder(), window->workFolder);
    EXPECT_EQ(host.sideBarDock(), &window->sideBarDock);
    window->config.Info19 = true;
    window->config.Info16 = true;
    window->config.Info20 = 270;
    const AfterCaptureSettings after = host.afterCaptureSettings();
    EXPECT_TRUE(after.enabled);
    EXPECT_TRUE(after.rotate);
    EXPECT_EQ(after.angle, 270);
    EXPECT_TRUE(host.act_Save());  // nothing to save yet
    window->twoSidedAct->setCheckable(true);
    window->twoSidedAct->setChecked(true);
    EXPECT_TRUE(host.twoSidedChecked());
    host.leaveTwoSided();
    EXPECT_FALSE(window->twoSidedAct->isChecked());

    // Without the window's own writer the picture is written safely.
    QPixmap picture(40, 30);
    picture.fill(Qt::red);
    EXPECT_TRUE(host.SaveImage(file("s.png"), &picture));
    EXPECT_EQ(QImage(file("s.png")).size(), QSize(40, 30));
    EXPECT_FALSE(host.SaveImage(window->workFolder + "/missing/s.png", &picture));
    EXPECT_EQ(services->prompter.messages().last().icon, platform::MessageIcon::Warning);
}

// A thumbnail double-click opens the picture in the edit mode, but not while
// the screen recording runs (the recording locks the Edit button too). The
// recording runs through the stand-in recorder.
TEST_F(WindowListTest, DoubleClickEditsOnlyWhenNoScreenRecordingRuns)
{
    ScopedEnv program("SUITE_RECORDER_PROGRAM", FAKE_RECORDER);
    ScopedEnv device("SUITE_RECORDER_SOUND_DEVICE", "null");
    // The recorder is chosen when the window is made.
    window.reset();
    build();
    window->config.Info37 = false;
    services->prompter.answerMessage(QMessageBox::Cancel);  // "Record finished!": not opened
    ASSERT_TRUE(writePicture(file("a.jpg")));
    ImageListWin *list = namedChild<ImageListWin>(window, "imageListDock");
    list->LoadImages();
    ASSERT_EQ(list->thumbnails.size(), 1);
    ImageThumbnail *thumb = list->thumbnails[0];
    const auto doubleClick = [&] {
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseDoubleClick);
        event.setPos(QPointF(50, 50));
        event.setScenePos(thumb->mapToScene(QPointF(50, 50)));
        event.setButton(Qt::LeftButton);
        event.setButtons(Qt::LeftButton);
        list->scene->sendEvent(thumb, &event);
    };
    const int mode = window->currentWorkMode();
    ASSERT_NE(mode, 2);
    auto *record = namedChild<MainWindowScreenRecord>(window, "screenRecord");
    ASSERT_NE(record, nullptr);

    pictor::PictorImageListHost host(window.get());
    EXPECT_FALSE(host.recording());
    window->start_Record(QRect(100, 50, 320, 240));
    ASSERT_TRUE(window->screenRecordingRuns());
    ASSERT_TRUE(waitFor([&] { return record->session().state() == recording::ScreenRecording::State::Recording; },
                        20000));
    EXPECT_TRUE(host.recording());
    doubleClick();
    EXPECT_EQ(window->currentWorkMode(), mode);
    EXPECT_TRUE(window->currentFilePath.isEmpty());

    window->start_Record(QRect(0, 0, -1, -1));  // the stop
    EXPECT_FALSE(host.recording());
    ASSERT_TRUE(waitFor([&] { return !record->session().isBusy(); }, 60000));
    doubleClick();
    EXPECT_EQ(window->currentWorkMode(), presenter::EditMode);
    EXPECT_EQ(window->currentFilePath, file("a.jpg"));
}

// A window started again on the same folder (a restart, or a language change,
// which restarts) lists the pictures an earlier run left in its docked list,
// the edit mode's, as its floating list does; a capture then adds to them.
TEST_F(WindowListTest, ARestartedWindowListsThePicturesOfEarlierRuns)
{
    ASSERT_TRUE(writePicture(file("090000.jpg")));
    ASSERT_TRUE(writePicture(file("091500.png")));
    ASSERT_TRUE(writePicture(file("093000.bmp")));
    window.reset();
    build();
    const auto listed = [&](const char *name) {
        QStringList paths;
        for (ImageThumbnail *t : namedChild<ImageListWin>(window, name)->thumbnails)
            paths << t->GetFilePath();
        paths.sort();
        return paths;
    };
    const QStringList earlier = {file("090000.jpg"), file("091500.png"), file("093000.bmp")};
    EXPECT_EQ(listed("projectionImageList"), earlier);
    EXPECT_EQ(listed("imageListDock"), earlier);
    EXPECT_TRUE(window->editModeBtn->isEnabled());

    window->EnterEditMode();
    ASSERT_EQ(window->currentWorkMode(), presenter::EditMode);
    EXPECT_EQ(listed("imageListDock"), earlier);

    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(file("094500.jpg")));
    namedChild<ImageListWin>(window, "imageListDock")->ScanedImageRefreshToList(file("094500.jpg"), &picture);
    EXPECT_EQ(listed("imageListDock"), QStringList(earlier) << file("094500.jpg"));
}

namespace {

// The most memory the process held since the last reset, in megabytes.
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// Starts the peak over from the memory held now.
bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

}  // namespace

// A 20000 x 20000 picture (a file of about 1 MB) opened from a thumbnail, in a
// compare pane and in the PDF of selected pictures: refused from its header
// with a message naming its size, the memory held grows by less than 100 MB
// and the window answers at once. One just within the limit opens.
TEST_F(WindowListTest, APictureOverThePixelLimitIsRefusedOnEveryRoad)
{
    ASSERT_TRUE(suite_test::writeLargePng(file("huge.png"), 20000, 20000));
    ImageListWin *list = namedChild<ImageListWin>(window, "imageListDock");
    list->LoadImages();
    ASSERT_EQ(list->thumbnails.size(), 1);
    const auto toldTheSize = [&](int before) {
        for (const platform::MessageRequest &m : services->prompter.messages().mid(before))
            if (m.text.contains(QLatin1String("20000 x 20000")))
                return true;
        return false;
    };
    struct Road {
        const char *name;
        std::function<void()> open;
    };
    const Road roads[] = {
        {"thumbnail double-click",
         [&] {
             ImageThumbnail *thumb = list->thumbnails[0];
             QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseDoubleClick);
             event.setPos(QPointF(50, 50));
             event.setScenePos(thumb->mapToScene(QPointF(50, 50)));
             event.setButton(Qt::LeftButton);
             event.setButtons(Qt::LeftButton);
             list->scene->sendEvent(thumb, &event);
         }},
        {"compare pane",
         [&] {
             window->setWorkModeOnly(presenter::CompareMode);
             services->prompter.answerFiles({file("huge.png")});
             window->CompareSelectImage();
         }},
        {"PDF of selected pictures",
         [&] {
             list->SelectAllImages(nullptr);
             services->prompter.answerFiles({file("all.pdf")});
             window->act_SelectedToPDF();
         }},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        const int before = services->prompter.messages().size();
        ASSERT_TRUE(resetPeak());
        const double start = peakMegabytes();
        QElapsedTimer clock;
        clock.start();
        road.open();
        const qint64 took = clock.elapsed();
        std::fprintf(stderr, "%s: peak grew %.1f MB, held %lld ms\n", road.name, peakMegabytes() - start,
                     static_cast<long long>(took));
        EXPECT_TRUE(toldTheSize(before)) << services->prompter.messages().size() - before << " messages";
        EXPECT_LT(peakMegabytes() - start, 100.0);
        EXPECT_LT(took, 3000) << "the window was held " << took << " ms";
    }
    EXPECT_EQ(window->currentWorkMode(), presenter::CompareMode);
    EXPECT_FALSE(QFile::exists(file("all.pdf")));
    // Not opened: the edit pane keeps what it showed, and the window does not
    // take the refused file as its picture.
    EXPECT_NE(window->editModeScene()->backgroundPixmap().size(), QSize(20000, 20000));
    EXPECT_NE(window->currentFilePath, file("huge.png"));

    // Just within the limit: the edit pane shows it whole, and says nothing.
    ASSERT_TRUE(suite_test::writeLargePng(file("within.png"), 10000, 9999));
    window->EnterEditMode();
    const int before = services->prompter.messages().size();
    window->DisplayImage(file("within.png"));
    EXPECT_EQ(window->editModeScene()->backgroundPixmap().size(), QSize(10000, 9999));
    EXPECT_EQ(services->prompter.messages().size(), before);
}
