// The picture preview on a real X display: the picture in the middle of a
// grey surround, zoomed by the wheel.
#include "presenter/QImageScene.h"
#include "presenter/QImageView.h"
#include "suite_testsupport/Pictures.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

TEST(PicturePreviewScreen, ShowsThePictureOnGreyAndZooms)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QTemporaryDir dir;
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(QColor(30, 90, 200));
    QPainter painter(&picture);
    painter.fillRect(10, 10, 60, 40, Qt::yellow);
    painter.end();
    const QString path = dir.filePath(QStringLiteral("card.jpg"));
    ASSERT_TRUE(picture.save(path, "JPG", 95));

    QImageScene scene;
    ASSERT_TRUE(scene.loadImage(path));
    QImageView view(&scene);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, 30000));

    QImage shot = view.grab().toImage();
    QDir().mkpath(QStringLiteral(SUITE_SCREENSHOT_DIR));
    shot.save(QStringLiteral(SUITE_SCREENSHOT_DIR "/preview_view.png"));
    // Grey surround in a corner, the picture's blue in the middle.
    const QColor corner = shot.pixelColor(5, 5);
    EXPECT_NEAR(corner.red(), 155, 3);
    EXPECT_NEAR(corner.green(), 155, 3);
    const QColor centre = shot.pixelColor(shot.width() / 2 + 40, shot.height() / 2 + 30);
    EXPECT_GT(centre.blue(), 150);
    EXPECT_LT(centre.red(), 80);

    const QPointF pos(200, 150);
    for (int i = 0; i < 2; ++i) {
        QWheelEvent event(pos, view.viewport()->mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    }
    QApplication::processEvents();
    shot = view.grab().toImage();
    shot.save(QStringLiteral(SUITE_SCREENSHOT_DIR "/preview_view_zoomed.png"));
    // 1.44 times larger: the blue reaches further out than 160 / 2 pixels.
    int blue = 0;
    for (int x = 0; x < shot.width(); ++x)
        blue += shot.pixelColor(x, shot.height() / 2).blue() > 150 && shot.pixelColor(x, shot.height() / 2).red() < 80;
    EXPECT_GT(blue, 200);
    EXPECT_LT(blue, 260);
}

// A picture over the suite's pixel limit: the view says why in its middle.
TEST(PicturePreviewScreen, ARefusedPictureShowsTheReason)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QTemporaryDir dir;
    const QString huge = dir.filePath(QStringLiteral("huge.png"));
    ASSERT_TRUE(suite_test::writeLargePng(huge, 12000, 9000));
    QImageScene scene;
    ASSERT_FALSE(scene.loadImage(huge));
    QImageView view(&scene);
    view.resize(500, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, 30000));
    const QImage shot = view.grab().toImage();
    QDir().mkpath(QStringLiteral(SUITE_SCREENSHOT_DIR));
    shot.save(QStringLiteral(SUITE_SCREENSHOT_DIR "/preview_refused.png"));
    // Dark text across the middle row band, the grey surround in a corner.
    int dark = 0;
    for (int y = shot.height() / 2 - 20; y < shot.height() / 2 + 20; ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += qGray(shot.pixel(x, y)) < 80;
    EXPECT_GT(dark, 100);
    EXPECT_NEAR(shot.pixelColor(5, 5).red(), 155, 3);
}
