// The windows on a real X display: grabbed, checked by region and saved under
// build*/screenshots/ for a look.
#include "FakeViewHost.h"

#include "presenter/QInfoBox.h"
#include "pictor/QSecCameraDialog.h"
#include "pictor/SecCameraVideoDialog.h"
#include "presenter/QShutterWin.h"
#include "pictor_testsupport/PictorTestSupport.h"

#include "player/WidgetRenderer.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace pictor;
using namespace presenter;

namespace {

// Shows the view, the two second-camera dialogs, the shutter and the info box on an X display,
// grabs them and compares pixels, geometry and visibility. The page drawn here is the common test
// picture: a light ground, black lines and a red block, with margins free of lines where the
// ground colour can be probed. Pixel checks use the distance helper with a tolerance, as blending
// and scaling shift colours. Each test waits until its window is exposed before it grabs, since an
// earlier grab could miss the content.
QImage page(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 230));
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 3));
    for (int y = 30; y < size.height(); y += 30)
        painter.drawLine(20, y, size.width() - 20, y);
    painter.fillRect(QRect(20, 20, 80, 60), QColor(200, 40, 40));
    return image;
}

// How far a pixel is from a colour (sum of channel differences).
int distance(QRgb a, QColor b)
{
    // Runs from 0 for equal colours to 765 for black against white; alpha is left out.
    return qAbs(qRed(a) - b.red()) + qAbs(qGreen(a) - b.green()) + qAbs(qBlue(a) - b.blue());
}

class ScreenTest : public ::testing::Test {
protected:
    // On another platform plugin the tests fail here and their bodies don't run.
    void SetUp() override { ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")); }
};

TEST_F(ScreenTest, ZoomRotationAndMessageTipsOverTheView)
{
    QGraphicsScene scene;
    FakeViewHost host;
    host.item = scene.addPixmap(QPixmap::fromImage(page(QSize(600, 400))));
    QMyView view(&scene, nullptr, &host);
    view.resize(500, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, 30000));

    view.zoom(2, 0, 1.5, {}, 0);
    ASSERT_TRUE(view.zoomTip().isVisible());
    // Centred in the 500 x 300 view: (500 - 68) / 2 = 216 and (300 - 35) / 2 = 132, rounded down.
    EXPECT_EQ(view.zoomTip().geometry(), QRect(216, 132, 68, 35));
    QImage shot = pictor_test::grab(&view);
    ASSERT_FALSE(pictor_test::saveGrab(shot, QStringLiteral("views_zoom_tip")).isEmpty());
    // Green tip in the middle; the tip's corner is green over whatever lies below.
    const QRgb tipPixel = shot.pixel(220, 136);
    // The tip is translucent, so channels are compared with each other. With 60 % of green 166
    // over the page colour, green is about 0.6 * 166 + 0.4 * 240 = 196 and red 0.4 * 240 = 96.
    EXPECT_GT(qGreen(tipPixel), qRed(tipPixel) + 40);
    EXPECT_GT(qGreen(tipPixel), qBlue(tipPixel) + 40);
    // White text somewhere in the tip.
    bool white = false;
    // Scans the tip's rectangle and stops at the first hit, as the place of the glyphs depends on
    // the font.
    for (int y = 132; y < 167 && !white; ++y)
        for (int x = 216; x < 284 && !white; ++x)
            white = distance(shot.pixel(x, y), Qt::white) < 60;
    EXPECT_TRUE(white);
    // Outside the tip: the page.
    EXPECT_LT(distance(shot.pixel(10, 290), QColor(240, 240, 230)), 40);

    // The rotation tip takes the same place, so the same pixel is now blue.
    view.zoomTip().showRotation(QStringLiteral("90"));
    shot = pictor_test::grab(&view);
    pictor_test::saveGrab(shot, QStringLiteral("views_rotation_tip"));
    const QRgb blue = shot.pixel(220, 136);
    EXPECT_GT(qBlue(blue), qRed(blue) + 40);

    view.zoomTip().showMessage(QStringLiteral("Recording starts"));
    shot = pictor_test::grab(&view);
    pictor_test::saveGrab(shot, QStringLiteral("views_message_tip"));
    // The message tip is opaque and wider than the view, so its plain colour is found even 5
    // pixels from the left edge.
    EXPECT_LT(distance(shot.pixel(5, 140), QColor(0, 0, 166)), 40);  // 100 % blue across the view
}

// The dialog has two layouts, switched by showButtons: the picture alone, or the picture inside a
// frame with a row of buttons below.
TEST_F(ScreenTest, SecondCameraWindowWithItsFrame)
{
    QSecCameraDialog dialog;
    dialog.setGeometry(100, 100, 400, 320);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 30000));
    dialog.video()->receiveFrame(page(QSize(640, 480)));
    // The frame may arrive later than the call that delivers it, so the test waits for it before
    // it grabs.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.video()->GetCurrentFrame().isNull(), 5000);

    dialog.showButtons(false);
    QImage shot = pictor_test::grab(&dialog);
    pictor_test::saveGrab(shot, QStringLiteral("views_second_camera_plain"));
    // Without the frame the picture fills the window (the red block near its corner).
    EXPECT_EQ(dialog.video()->geometry(), dialog.rect());

    dialog.showButtons(true);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.captureButton()->isVisible(), 5000);
    // Lets pending layout and paint events run, so that the grab shows the new state.
    QCoreApplication::processEvents();
    shot = pictor_test::grab(&dialog);
    ASSERT_FALSE(pictor_test::saveGrab(shot, QStringLiteral("views_second_camera_hover")).isEmpty());
    const QRect video = dialog.video()->geometry();
    EXPECT_EQ(video.left(), 10);
    EXPECT_EQ(video.top(), 10);
    // Below the picture lie the 10 pixel frame and 32 more for the button row. QRect::bottom() is
    // the last row inside, hence the - 1: in a window 320 high, bottom is 277.
    EXPECT_EQ(dialog.height() - video.bottom() - 1, 10 + 32);
    // The buttons sit in the row under the picture, in the order Switch, Capture, Close.
    EXPECT_LT(dialog.switchButton()->x(), dialog.captureButton()->x());
    EXPECT_LT(dialog.captureButton()->x(), dialog.closeButton()->x());
    EXPECT_GT(dialog.captureButton()->y(), video.bottom());
}

// The renderer-less second-camera window: its frame and buttons come with the
// pointer and go with it; "Close" closes it.
TEST_F(ScreenTest, SecondCameraVideoDialogShowsItsButtonsUnderThePointer)
{
    // The pointer must be outside the dialog before it opens, or the frame and buttons could be
    // visible from the start.
    QCursor::setPos(10, 10);
    SecCameraVideoDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Dialog"));
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    dialog.setGeometry(200, 150, 400, 320);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 30000));
    EXPECT_FALSE(dialog.captureButton()->isVisible());
    // The count is asserted, not just expected, because first() below needs a label to exist.
    ASSERT_EQ(dialog.frameLabels().size(), 12);
    for (QLabel *label : dialog.frameLabels())
        EXPECT_FALSE(label->isVisible());

    // Moves the real pointer. The dialog reacts through the event loop, so the changes are awaited
    // with a timeout.
    QCursor::setPos(dialog.geometry().center());
    QTRY_VERIFY_WITH_TIMEOUT(dialog.captureButton()->isVisible(), 10000);
    for (QLabel *label : dialog.frameLabels())
        EXPECT_TRUE(label->isVisible());
    QCoreApplication::processEvents();
    const QImage shot = pictor_test::grab(&dialog);
    ASSERT_FALSE(pictor_test::saveGrab(shot, QStringLiteral("views_second_camera_video_dialog")).isEmpty());
    EXPECT_LT(dialog.switchButton()->x(), dialog.captureButton()->x());
    EXPECT_LT(dialog.captureButton()->x(), dialog.closeButton()->x());
    // The button ends 11 pixels above the lower edge, 10 of them the width of the frame.
    EXPECT_EQ(dialog.height() - dialog.closeButton()->geometry().bottom() - 1, 10 + 1);
    EXPECT_EQ(dialog.frameLabels().first()->geometry(), QRect(0, 0, 10, 10));

    QCursor::setPos(10, 10);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.captureButton()->isVisible(), 10000);
    // The pointer left above, so the buttons must come back before Close can be clicked.
    QCursor::setPos(dialog.geometry().center());
    QTRY_VERIFY_WITH_TIMEOUT(dialog.closeButton()->isVisible(), 10000);
    QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 5000);
}

TEST_F(ScreenTest, ShutterShowsThePictureAndInfoBoxItsText)
{
    QShutterWin shutter;
    const QImage picture = page(QSize(320, 240));
    shutter.startAnimation({}, picture, QRect(200, 200, 320, 240), QRect(900, 600, 80, 60), 300, 30);
    // The flight is already running here; the grab shows a moment in it, so the checks hold for
    // any size the window has by then.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shutter, 30000));
    shutter.move();
    const QImage shot = pictor_test::grab(&shutter);
    pictor_test::saveGrab(shot, QStringLiteral("views_shutter"));
    EXPECT_EQ(shot.size(), shutter.size());
    // Three rows above the lower edge lies the page's bottom margin: in the 240 pixel picture the
    // last line is at 210. The point stays clear of lines when the picture is shrunk.
    EXPECT_LT(distance(shot.pixel(shot.width() / 2, shot.height() - 3), QColor(240, 240, 230)), 60);
    QTRY_VERIFY_WITH_TIMEOUT(!shutter.flying(), 5000);

    QInfoBox box;
    box.setText(QStringLiteral("Saving the recording, please wait ..."));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, 30000));
    pictor_test::saveGrab(pictor_test::grab(&box), QStringLiteral("views_info_box"));
    // The test sets no size, so the width is the box's own.
    EXPECT_GT(box.width(), 300);
}

}  // namespace
