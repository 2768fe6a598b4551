/*
 * Checks the commands that straighten, crop and clean a picture after capture, on a real
 * MainWindow. They are run in two ways: with a picture handed in, which is changed in place and
 * leaves the window's actions alone, and without one, where the scene's stored picture is
 * processed and Save and Restore become enabled. The test pictures are drawn by tiltedBars, so
 * their sizes and angles are known.
 */
#include "pictor/DiagramScene.h"
#include "pictor/MainWindow.h"
#include "pictor/PictorImageListHost.h"

#include "pictor_testsupport/WindowTest.h"
#include "presenter/WorkModes.h"

#include <QAction>
#include <QColor>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>

using namespace pictor_test;

namespace {

struct WindowAfterCaptureTest : WindowTest {
    void SetUp() override
    {
        // The base fixture is set up first, then build() runs, so that each test body can use
        // window straight away.
        WindowTest::SetUp();
        build();
    }
};

// Text-like bars on white, turned by `degrees`, on a dark desk.
QPixmap tiltedBars(double degrees)
{
    QImage page(700, 500, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    // Gives 16 rows (y 60 to 420) of 8 bars (x 60 to 550), all clear of the page edge.
    for (int y = 60; y < 440; y += 24)
        for (int x = 60; x < 620; x += 70)
            p.fillRect(x, y, 55, 9, Qt::black);
    p.end();
    QImage desk(900, 700, QImage::Format_RGB32);
    desk.fill(QColor(35, 30, 25));
    QPainter d(&desk);
    d.setRenderHint(QPainter::SmoothPixmapTransform);
    // The origin moves to the desk's centre before the turn, and the page is drawn from minus half
    // its size, so it turns about its own middle. At 0 degrees it covers x 100 to 799 and y 100 to
    // 599.
    d.translate(450, 350);
    d.rotate(degrees);
    d.drawImage(-350, -250, page);
    d.end();
    return QPixmap::fromImage(desk);
}

}  // namespace

TEST_F(WindowAfterCaptureTest, WorkerHooksReachTheCommands)
{
    pictor::PictorImageListHost host(window.get());
    const bool saveWasEnabled = window->saveAct ? window->saveAct->isEnabled() : false;

    QPixmap deskewed = tiltedBars(3.0);
    const QSize before = deskewed.size();
    host.act_Deskew(&deskewed);
    EXPECT_GT(deskewed.width(), before.width());  // turned: bounding rectangle
    // The desk colour is (35, 30, 25), so pure black here can only be the fill outside the turned
    // picture. A 3 degree turn of 900 x 700 needs a width of about 935.
    EXPECT_EQ(QColor(deskewed.toImage().pixel(0, 0)), QColor(Qt::black));

    QPixmap framed = tiltedBars(0.0);
    host.act_Remove_box(&framed);
    // The page is 700 wide on a 900 wide desk: the upper bound shows that desk was cut off, the
    // lower one that the page was not cut into.
    EXPECT_LT(framed.width(), 900);
    EXPECT_GT(framed.width(), 600);
    EXPECT_LT(framed.height(), 700);

    QPixmap cleaned = tiltedBars(0.0);
    const QImage original = cleaned.toImage();
    host.act_Remove_BK2(&cleaned);
    EXPECT_EQ(cleaned.size(), original.size());
    // Converted first, so that a mere change of pixel format does not count as a cleaned picture.
    EXPECT_NE(cleaned.toImage().convertToFormat(QImage::Format_RGB32), original);

    // A handed-in picture leaves the window's actions alone.
    if (window->saveAct) {
        EXPECT_EQ(window->saveAct->isEnabled(), saveWasEnabled);
    }
}

TEST_F(WindowAfterCaptureTest, CommandsAreConnectedAndTinyPicturesStay)
{
    // The signatures must be in Qt's normalized form, without spaces, for indexOfMethod to find
    // them.
    for (const char *slot : {"act_Deskew()", "act_Remove_box()", "act_Remove_BK1()", "act_Remove_BK2()",
                             "act_Remove_BK3()", "act_Auto_proc()", "AutoProcess(AUTO_PROCESS_MODE,QPixmap*)",
                             "AutoProcess(AUTO_PROCESS_MODE)", "DeskewVideo()"}) {
        EXPECT_GE(window->metaObject()->indexOfMethod(slot), 0) << slot;
        EXPECT_FALSE(window->unconnectedSlots().contains(slot)) << slot;
    }
    QPixmap tiny(1, 1);
    tiny.fill(Qt::red);
    // Each mode number from 0 to 6 has to leave a single pixel unchanged in both size and colour.
    for (int mode = 0; mode <= 6; ++mode) {
        window->AutoProcess(mode, &tiny);
        EXPECT_EQ(tiny.size(), QSize(1, 1));
        EXPECT_EQ(QColor(tiny.toImage().pixel(0, 0)), QColor(Qt::red)) << mode;
    }
}

TEST_F(WindowAfterCaptureTest, LiveDeskewOnlyInTheCameraModeAndOncePending)
{
    window->setWorkModeOnly(presenter::EditMode);
    window->DeskewVideo();
    EXPECT_FALSE(window->deskewingNextFrame());

    window->setWorkModeOnly(presenter::CameraMode);
    window->DeskewVideo();  // no frame arrives here: the request stays pending
    EXPECT_TRUE(window->deskewingNextFrame());
}

TEST_F(WindowAfterCaptureTest, WithoutPictureTheScenePictureIsProcessedAndSaveEnabled)
{
    DiagramScene *scene = window->activeScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(window->saveAct, nullptr);
    ASSERT_NE(window->restoreAct, nullptr);
    // Both actions are switched off first, so finding them enabled later proves that the command
    // did it.
    window->saveAct->setEnabled(false);
    window->restoreAct->setEnabled(false);

    scene->ShowImage(tiltedBars(0.0).toImage());
    window->act_Remove_box();
    const QPixmap cut = scene->storedPicture();
    EXPECT_LT(cut.width(), 900);
    EXPECT_GT(cut.width(), 600);
    // The scene's rectangle has to shrink with the picture, or an empty margin would remain around
    // the crop.
    EXPECT_EQ(scene->sceneRect().size().toSize(), cut.size());
    EXPECT_TRUE(window->saveAct->isEnabled());
    EXPECT_TRUE(window->restoreAct->isEnabled());

    // A one-colour picture is left alone and enables nothing.
    window->saveAct->setEnabled(false);
    // With one colour there is no edge or text to find, so the size stays and Save, switched off
    // just above, must stay off.
    QImage blank(300, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    scene->ShowImage(blank);
    window->act_Auto_proc();
    EXPECT_EQ(scene->storedPicture().size(), QSize(300, 200));
    EXPECT_FALSE(window->saveAct->isEnabled());
}
