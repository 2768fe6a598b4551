// Picture preview: a picture that does not load, the wheel zoom steps and
// that the wheel never scrolls.
#include "presenter/QImageScene.h"
#include "presenter/QImageView.h"
#include "suite_testsupport/Pictures.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Loads small generated pictures into the preview scene and checks the picture, rectangle and
// error text it keeps, then puts views on it and turns the wheel. Pictures are written to a
// temporary folder first, because the scene loads by path. Wheel events are sent straight to the
// viewport and handled before the call returns, so scale and scroll positions can be read right
// after. Several tests load twice or share one scene between two views, to show that old state is
// replaced and that views keep their own scale.
QString writePicture(const QTemporaryDir &dir, const QString &name, QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Draws a red diagonal; the remainder keeps x inside a picture that is taller than wide.
    for (int y = 0; y < size.height(); ++y)
        image.setPixel(y % size.width(), y, qRgb(200, 0, 0));
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, format));
    return path;
}

// One notch of a usual wheel is a delta of 120, positive for zooming in. The pointer is put in the
// middle of the viewport.
void wheel(QImageView &view, int delta)
{
    const QPointF pos(view.viewport()->width() / 2.0, view.viewport()->height() / 2.0);
    QWheelEvent event(pos, view.viewport()->mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
}

}  // namespace

TEST(PicturePreview, LoadsAPictureAndSizesTheScene)
{
    QTemporaryDir dir;
    QImageScene scene;
    EXPECT_TRUE(scene.picture().isNull());
    ASSERT_TRUE(scene.loadImage(writePicture(dir, QStringLiteral("card.jpg"), QSize(64, 48), "JPG")));
    EXPECT_EQ(scene.sceneRect(), QRectF(0, 0, 64, 48));
    // The format comes from the contents: a PNG named .jpg still loads.
    ASSERT_TRUE(scene.loadImage(writePicture(dir, QStringLiteral("png.jpg"), QSize(30, 20), "PNG")));
    // The second picture is smaller on purpose: the rectangle must be set anew, as one that only
    // grows would stay at 64 x 48.
    EXPECT_EQ(scene.sceneRect(), QRectF(0, 0, 30, 20));
}

TEST(PicturePreview, APictureThatDoesNotLoadLeavesANullPictureAndAnEmptyRectangle)
{
    QTemporaryDir dir;
    QImageScene scene;
    // A good picture is loaded first, so the failures below have something to clear.
    ASSERT_TRUE(scene.loadImage(writePicture(dir, QStringLiteral("a.png"), QSize(40, 30), "PNG")));
    const QString broken = dir.filePath(QStringLiteral("broken.jpg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    // Three ways to fail: contents that are no picture, a missing file and an empty path.
    for (const QString &path : {broken, dir.filePath(QStringLiteral("missing.jpg")), QString()}) {
        EXPECT_FALSE(scene.loadImage(path)) << path.toStdString();
        EXPECT_TRUE(scene.picture().isNull());
        EXPECT_EQ(scene.sceneRect().size(), QSizeF(0, 0));
    }
    // Drawing the empty scene paints nothing and does not fail.
    QImage target(10, 10, QImage::Format_RGB32);
    target.fill(Qt::black);
    QPainter painter(&target);
    scene.render(&painter);
    painter.end();
    EXPECT_EQ(target.pixel(5, 5), qRgb(0, 0, 0));
}

// A picture over the suite's pixel limit is refused from its header (never
// decoded), and the scene says why in its place.
TEST(PicturePreview, APictureOverThePixelLimitIsRefusedWithTheReason)
{
    QTemporaryDir dir;
    const QString huge = dir.filePath(QStringLiteral("huge.png"));
    ASSERT_TRUE(suite_test::writeLargePng(huge, 12000, 9000));
    QImageScene scene;
    EXPECT_FALSE(scene.loadImage(huge));
    EXPECT_TRUE(scene.picture().isNull());
    // The full size is known even though no pixels were decoded.
    EXPECT_EQ(scene.fullSize(), QSize(12000, 9000));
    EXPECT_TRUE(scene.loadError().contains(QStringLiteral("12000 x 9000"))) << qPrintable(scene.loadError());
    QImage shown(400, 100, QImage::Format_RGB32);
    shown.fill(Qt::white);
    QPainter painter(&shown);
    // The source rectangle is centred on the scene's origin and as large as the target, so the
    // text is drawn unscaled.
    scene.render(&painter, QRectF(0, 0, 400, 100), QRectF(-200, -50, 400, 100));
    painter.end();
    bool text = false;
    for (int y = 0; y < shown.height() && !text; ++y)
        for (int x = 0; x < shown.width() && !text; ++x)
            text = qGray(shown.pixel(x, y)) < 128;
    EXPECT_TRUE(text) << "the reason is shown";
}

// A picture larger than a preview needs is decoded scaled down.
TEST(PicturePreview, ALargePictureIsDecodedScaledDown)
{
    QTemporaryDir dir;
    const QString large = dir.filePath(QStringLiteral("large.png"));
    ASSERT_TRUE(suite_test::writeLargePng(large, 6000, 4000));
    QImageScene scene;
    ASSERT_TRUE(scene.loadImage(large));
    const QSize shown = scene.picture().size();
    // The product is taken in 64 bits. The next check asks for more than nine tenths of the
    // allowance, so the picture is not shrunk further than needed.
    EXPECT_LE(qint64(shown.width()) * shown.height(), QImageScene::kPreviewPixels);
    EXPECT_GT(qint64(shown.width()) * shown.height(), QImageScene::kPreviewPixels * 9 / 10);
    EXPECT_NEAR(double(shown.width()) / shown.height(), 1.5, 0.01);
    EXPECT_EQ(scene.sceneRect().size(), QSizeF(shown));
    EXPECT_EQ(scene.fullSize(), QSize(6000, 4000));
}

TEST(PicturePreview, WheelStepsSetAnAbsoluteScale)
{
    QTemporaryDir dir;
    QImageScene scene;
    ASSERT_TRUE(scene.loadImage(writePicture(dir, QStringLiteral("a.png"), QSize(400, 300), "PNG")));
    QImageView view(&scene);
    view.resize(200, 150);
    view.show();
    EXPECT_DOUBLE_EQ(view.zoom(), 1.0);
    for (int i = 0; i < 3; ++i)
        wheel(view, 120);
    // Each notch multiplies by 1.2: 1.2 * 1.2 * 1.2 = 1.728, and one notch back gives 1.728 / 1.2
    // = 1.44.
    EXPECT_NEAR(view.zoom(), 1.728, 1e-12);
    EXPECT_NEAR(view.transform().m11(), 1.728, 1e-12);
    wheel(view, -120);
    EXPECT_NEAR(view.zoom(), 1.44, 1e-12);
    EXPECT_NEAR(view.transform().m11(), 1.44, 1e-12);
    EXPECT_NEAR(view.transform().m22(), 1.44, 1e-12);

    // An owner's fit sets the factor the wheel then steps from.
    view.applyScale(0.5);
    // applyScale changes what is shown, setZoom the factor the wheel starts from; an owner has to
    // call both. The next notch then gives 0.5 * 1.2 = 0.6.
    view.setZoom(0.5);
    wheel(view, 120);
    EXPECT_NEAR(view.transform().m11(), 0.6, 1e-12);
}

TEST(PicturePreview, TheWheelNeverScrolls)
{
    QTemporaryDir dir;
    QImageScene scene;
    ASSERT_TRUE(scene.loadImage(writePicture(dir, QStringLiteral("a.png"), QSize(2000, 2000), "PNG")));
    // Two views on the same scene: one zoomed by the wheel, the other by the
    // same scales set directly. A wheel that also scrolled would leave the
    // first one elsewhere.
    QImageView wheeled(&scene);
    QImageView reference(&scene);
    for (QImageView *view : {&wheeled, &reference}) {
        view->resize(200, 150);
        view->show();
    }
    // Pending show and layout events are handled first, so the scroll bars have their ranges.
    QApplication::processEvents();
    // Without room to scroll, the comparison would prove nothing.
    ASSERT_GT(wheeled.verticalScrollBar()->maximum(), 0);
    // Starting in the middle leaves room for a stray scroll in either direction.
    for (QImageView *view : {&wheeled, &reference}) {
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum() / 2);
    }
    wheel(wheeled, -120);
    wheel(wheeled, -120);
    wheel(wheeled, 120);
    // The scales are absolute: two notches out and one in pass through 1 / 1.2, 1 / 1.44 and again
    // 1 / 1.2.
    reference.applyScale(1.0 / 1.2);
    reference.applyScale(1.0 / 1.44);
    reference.applyScale(1.0 / 1.2);
    EXPECT_EQ(wheeled.verticalScrollBar()->value(), reference.verticalScrollBar()->value());
    EXPECT_EQ(wheeled.horizontalScrollBar()->value(), reference.horizontalScrollBar()->value());
    EXPECT_NEAR(wheeled.transform().m11(), reference.transform().m11(), 1e-12);
}

TEST(PicturePreview, TheViewHasAGreySurround)
{
    QImageScene scene;
    QImageView view(&scene);
    // A palette keeps a brush for each group, so the grey must also hold for an inactive or
    // disabled view.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(view.palette().brush(group, QPalette::Window).color(), QColor(155, 155, 155));
}
