// The edit pane's scene without a camera: pictures, modes and the drawing
// tools with the edit pane's area handling.
#include "FakeEditHost.h"
#include "ItemsTestSupport.h"

#include "pictor/DiagramScene2.h"
#include "pictor/QMyView.h"

#include "pictor_testsupport/Pictures.h"
#include "presenter/WorkModes.h"

using pictor::QMyView;

#include <QGraphicsView>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using editscene_test::FakeEditHost;
using pictor_test::hasDarkPixel;
using pictor_test::quarters;

namespace {

// QGraphicsScene::items() also lists child items, so only items without a parent are counted. A
// shape that carries child items still counts as one.
int topLevelItems(const QGraphicsScene &scene)
{
    int count = 0;
    for (QGraphicsItem *item : scene.items())
        count += item->parentItem() == nullptr;
    return count;
}

// Scene and view on a fake host, with no camera set up. The host is declared before the scene that
// holds its address, so it is destroyed after it. Tests steer the scene through the host's members
// and read the effects back from the host, the scene or the view.
class EditScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = std::make_unique<DiagramScene2>(nullptr, nullptr, &host);
        view = std::make_unique<QMyView>(scene.get());
        // ShowPictureByPathAndMode depends on this size: its 400 x 300 placeholder is 402 - 2 by
        // 302 - 2. Change both together.
        view->resize(402, 302);
    }
    void TearDown() override
    {
        // The view shows the scene, so it goes first.
        view.reset();
        scene.reset();
    }
    // The format follows from the extension in the name. A failed save is reported but does not
    // stop the test, and the path is returned either way. The files vanish with the temporary
    // directory.
    QString savePicture(const QImage &image, const QString &name)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    QTemporaryDir dir;
    FakeEditHost host;
    std::unique_ptr<DiagramScene2> scene;
    std::unique_ptr<QMyView> view;
};

}  // namespace

TEST_F(EditScene, PictureIsThePaintedBackgroundWithItemsOverIt)
{
    scene->switchMode(presenter::EditMode);
    // The four quarters have different colours, so the samples below, each 10 pixels from a
    // corner, also show a picture that is mirrored, turned or shifted.
    scene->showPicture(savePicture(quarters(200, 100), QStringLiteral("page.png")));
    EXPECT_EQ(scene->sceneRect(), QRectF(0, 0, 200, 100));
    EXPECT_TRUE(scene->items().isEmpty());  // no pixmap item: painted by the scene

    QImage shown = renderScene(*scene);
    EXPECT_EQ(QColor(shown.pixel(10, 10)), QColor(Qt::red));
    EXPECT_EQ(QColor(shown.pixel(190, 10)), QColor(Qt::green));
    EXPECT_EQ(QColor(shown.pixel(10, 90)), QColor(Qt::blue));
    EXPECT_EQ(QColor(shown.pixel(190, 90)), QColor(Qt::yellow));

    // A filled rectangle drawn with the mouse covers the picture.
    scene->applyFillColour(Qt::black);
    scene->setMode(AnnotatingScene::ShapeMode);
    SceneMouse mouse(*scene);
    mouse.drag(QPointF(120, 10), QPointF(180, 40));
    ASSERT_EQ(topLevelItems(*scene), 1);
    shown = renderScene(*scene);
    // The drag spans x 120 to 180 and y 10 to 40, so (150, 25) is the middle of the filled
    // rectangle. The next sample lies outside it and must still show the picture.
    EXPECT_EQ(QColor(shown.pixel(150, 25)), QColor(Qt::black));
    EXPECT_EQ(QColor(shown.pixel(10, 10)), QColor(Qt::red));

    // The edit commands change the pixmap and refit the scene.
    scene->setBackgroundPixmap(QPixmap::fromImage(quarters(100, 300)));
    scene->fitSceneToPicture();
    // The new picture is narrower and taller than the first, so a rectangle that only grew would
    // fail here.
    EXPECT_EQ(scene->sceneRect(), QRectF(0, 0, 100, 300));
}

// The first switch resets picture, items, rotation and drag mode. A second switch to the mode
// already set must change nothing.
TEST_F(EditScene, SwitchModeEmptiesTheSceneOnce)
{
    host.rotation = 90;
    // Rotation and drag mode start at values the switch has to change. Otherwise the checks below
    // would pass without a reset.
    view->setDragMode(QGraphicsView::NoDrag);
    scene->switchMode(presenter::EditMode);
    EXPECT_EQ(scene->sceneMode(), presenter::EditMode);
    EXPECT_EQ(scene->backgroundPixmap().size(), QSize(1, 1));
    EXPECT_EQ(QColor(scene->backgroundPixmap().toImage().pixel(0, 0)), QColor(Qt::white));
    EXPECT_EQ(host.itemsDeleted, 1);
    // The number of fits during a switch is left open. The second half compares with a count taken
    // just before instead.
    EXPECT_GE(host.fits, 1);
    EXPECT_EQ(host.rotation, 0);
    EXPECT_EQ(view->dragMode(), QGraphicsView::ScrollHandDrag);  // area selection off
    EXPECT_FALSE(scene->isCamera0Open());

    scene->showPicture(savePicture(quarters(20, 20), QStringLiteral("a.png")));
    // Taken after showPicture, which may refit the view itself, so that only the second switch is
    // measured.
    const int fits = host.fits;
    // Serves as a marker: another reset would put it back to 0.
    host.rotation = 90;
    scene->switchMode(presenter::EditMode);
    EXPECT_EQ(host.itemsDeleted, 1);
    EXPECT_EQ(host.fits, fits);
    EXPECT_EQ(host.rotation, 90);
    EXPECT_EQ(scene->backgroundPixmap().size(), QSize(20, 20));
}

TEST_F(EditScene, ShowPictureByPathAndMode)
{
    const QString good = savePicture(quarters(64, 48), QStringLiteral("good.png"));
    struct Case {
        QString path;
        int mode;
        QSize pixmap;  // invalid: a null pixmap
        bool text;
    };
    const QSize placeholder(400, 300);  // the view less 2 pixels each way
    // The PDF files are never created, so the extension alone, in upper or lower case, leads to
    // the placeholder. A missing file of another type and an empty path give a null pixmap
    // instead.
    const Case cases[] = {
        {good, 2, QSize(64, 48), true},
        {dir.filePath(QStringLiteral("doc.pdf")), 2, placeholder, true},   // "Can't edit !"
        {dir.filePath(QStringLiteral("doc.PdF")), 1, placeholder, true},   // "Can't display !"
        {dir.filePath(QStringLiteral("doc.PDF")), 4, placeholder, false},  // no text
        {QString(), 2, QSize(), false},
        {dir.filePath(QStringLiteral("missing.png")), 2, QSize(), false},
    };
    for (const Case &c : cases) {
        // The mode is changed in the host without switchMode, so the scene has to take it from the
        // host when the picture is shown.
        host.mode = c.mode;
        scene->showPicture(c.path);
        const QPixmap pixmap = scene->backgroundPixmap();
        if (!c.pixmap.isValid()) {
            EXPECT_TRUE(pixmap.isNull()) << c.path.toStdString();
            // The cases share one scene, so this also shows that the rectangle of the previous
            // picture is gone.
            EXPECT_TRUE(scene->sceneRect().isEmpty()) << c.path.toStdString();
            continue;
        }
        EXPECT_EQ(pixmap.size(), c.pixmap) << c.path.toStdString();
        EXPECT_EQ(scene->sceneRect(), QRectF(QPointF(0, 0), QSizeF(c.pixmap))) << c.path.toStdString();
        // The text flag describes the placeholder only. The real picture has its own colours and
        // is left out.
        if (c.path != good) {
            EXPECT_EQ(hasDarkPixel(pixmap.toImage()), c.text) << c.path.toStdString();
        }
    }

    // Work mode 0 keeps the scene rectangle.
    scene->setSceneRect(0, 0, 10, 10);
    // The 10 x 10 rectangle set above differs from the 64 x 48 picture, so a refit would be
    // noticed.
    host.mode = 0;
    scene->showPicture(good);
    EXPECT_EQ(scene->sceneRect(), QRectF(0, 0, 10, 10));
    EXPECT_EQ(scene->backgroundPixmap().size(), QSize(64, 48));
}

// Each case makes the same drag under another combination of work mode, select button and drag
// mode. The drag must give an area rectangle, a drawn shape or nothing.
TEST_F(EditScene, AreaPathByWorkModeSelectButtonAndDragMode)
{
    struct Case {
        int mode;
        bool select;
        QGraphicsView::DragMode drag;
        bool area;  // an area rectangle, else a drawn shape (tool path) or nothing
        bool shape;
    };
    const Case cases[] = {
        {0, false, QGraphicsView::NoDrag, true, false},
        {2, true, QGraphicsView::NoDrag, true, false},
        {2, false, QGraphicsView::NoDrag, false, true},
        {6, true, QGraphicsView::NoDrag, false, true},  // the live scene's area path, not here
        {2, true, QGraphicsView::ScrollHandDrag, false, false},
        {0, false, QGraphicsView::RubberBandDrag, false, false},
    };
    for (const Case &c : cases) {
        // All cases use the same scene, so items left from the previous case would be taken for a
        // shape of this one.
        scene->clear();
        host.mode = c.mode;
        host.selectChecked = c.select;
        scene->setSceneRect(0, 0, 1600, 800);
        scene->setMode(AnnotatingScene::ShapeMode);
        view->setDragMode(c.drag);
        SceneMouse mouse(*scene);
        mouse.drag(QPointF(100, 100), QPointF(300, 200));
        const std::string label = std::to_string(c.mode) + "/" + std::to_string(c.select) + "/" +
                                  std::to_string(c.drag);
        EXPECT_EQ(scene->areaRect() != nullptr, c.area) << label;
        // The area rectangle can itself be among the items, so they count as a shape only where no
        // area is expected. For {2, false, NoDrag} there is no area and the list is not empty,
        // which gives shape = true.
        const bool shape = !scene->items().isEmpty() && !c.area;
        EXPECT_EQ(shape, c.shape) << label;
        // Drags that draw no shape must leave the chosen tool alone. What the tool becomes after a
        // drawn shape is not checked here.
        if (!c.shape) {
            EXPECT_EQ(scene->mode(), AnnotatingScene::ShapeMode) << label;
        }
        if (c.area) {
            // A finished area hands the view back to hand dragging, so a second area needs select
            // mode switched on again.
            EXPECT_EQ(view->dragMode(), QGraphicsView::ScrollHandDrag) << label;
            // The next case starts by expecting areaRect() to be null or newly made, so this one
            // must not stay.
            scene->removeAreaRect();
        }
    }
}

TEST_F(EditScene, AreaRectangleLineFollowsZoomAndClickRemovesIt)
{
    host.mode = 2;
    host.selectChecked = true;
    scene->setSceneRect(0, 0, 1600, 800);
    view->zoom(2, 0, 2.0, QPointF(), 0);
    ASSERT_DOUBLE_EQ(view->zoomFactor(), 2.0);
    scene->applySelectMode(true);
    EXPECT_EQ(view->dragMode(), QGraphicsView::NoDrag);

    SceneMouse mouse(*scene);
    mouse.press(QPointF(100, 100));
    ASSERT_NE(scene->areaRect(), nullptr);
    EXPECT_DOUBLE_EQ(scene->areaRect()->baseLineWidth, 2.0);  // 1600 / 800
    // At zoom 2 with a base width of 2 the line is 2.5 wide.
    EXPECT_DOUBLE_EQ(scene->areaRect()->lineWidth, 0.5 + 2.0);
    mouse.move(QPointF(300, 250));
    mouse.release(QPointF(300, 250));
    ASSERT_NE(scene->areaRect(), nullptr);
    // The position is the press point and the size is the way to the release point: 300 - 100 =
    // 200 and 250 - 100 = 150.
    EXPECT_EQ(QRectF(scene->areaRect()->pos(), QSizeF(scene->areaRect()->itemWidth, scene->areaRect()->itemHeight)),
              QRectF(100, 100, 200, 150));
    EXPECT_EQ(view->dragMode(), QGraphicsView::ScrollHandDrag);
    EXPECT_EQ(scene->mode(), AnnotatingScene::MoveMode);  // tool mode left alone

    // A hand-drag view moves nothing; a click without a move removes the rectangle.
    mouse.drag(QPointF(400, 400), QPointF(500, 500));
    ASSERT_NE(scene->areaRect(), nullptr);
    EXPECT_EQ(scene->areaRect()->pos(), QPointF(100, 100));
    // The finished area left the view in hand dragging, where the mouse makes or removes no area,
    // so select mode is needed again for the click.
    scene->applySelectMode(true);
    mouse.press(QPointF(50, 50));
    // After the press there is still a rectangle. It goes only at the release, when it is known
    // that the mouse did not move.
    ASSERT_NE(scene->areaRect(), nullptr);
    mouse.release(QPointF(50, 50));
    EXPECT_EQ(scene->areaRect(), nullptr);
}

// Leaving select mode hides the area but keeps the object, and neither direction touches the
// drawing tool.
TEST_F(EditScene, SelectModeSetsOnlyDragModeAndHidesTheArea)
{
    host.mode = 0;
    scene->setSceneRect(0, 0, 800, 400);
    // Differs from the MoveMode a new scene has, so a tool reset by applySelectMode would show at
    // the end.
    scene->setMode(AnnotatingScene::LineMode);
    scene->applySelectMode(true);
    SceneMouse mouse(*scene);
    mouse.drag(QPointF(10, 10), QPointF(100, 100));
    ASSERT_NE(scene->areaRect(), nullptr);
    EXPECT_TRUE(scene->areaRect()->isVisible());

    scene->applySelectMode(false);
    EXPECT_EQ(view->dragMode(), QGraphicsView::ScrollHandDrag);
    ASSERT_NE(scene->areaRect(), nullptr);
    EXPECT_FALSE(scene->areaRect()->isVisible());
    scene->applySelectMode(true);
    EXPECT_EQ(view->dragMode(), QGraphicsView::NoDrag);
    EXPECT_EQ(scene->mode(), AnnotatingScene::LineMode);
}

// The host names a window to keep on top that was never shown. Drawing a shape and releasing the
// mouse must neither show it nor set its stay-on-top flag.
TEST_F(EditScene, ReleaseLeavesFloatingBarsAlone)
{
    QWidget panel;
    host.onTop = {&panel};
    scene->setSceneRect(0, 0, 400, 300);
    scene->setMode(AnnotatingScene::ShapeMode);
    SceneMouse mouse(*scene);
    mouse.drag(QPointF(10, 10), QPointF(60, 60));
    EXPECT_EQ(topLevelItems(*scene), 1);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(EditScene, RecordingSlotsAreInert)
{
    // The spies are connected before the first call so that a signal sent directly from
    // startRecord is counted too.
    QSignalSpy ticks(scene.get(), &DiagramScene2::CaptureTik2);
    QSignalSpy finished(scene.get(), &DiagramScene2::Record_Finish);
    // Starting reports success, even twice in a row, although no tick, finish signal or message
    // follows.
    EXPECT_TRUE(scene->startRecord());
    EXPECT_TRUE(scene->startRecord());
    scene->RecordWriteToBuff();
    scene->stopRecord();
    EXPECT_EQ(ticks.count(), 0);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(host.messages().isEmpty());
}

TEST_F(EditScene, SizeChangesWithoutSizesDoNothing)
{
    // With no camera open there is no size list to index, so negative, first and far too large
    // indexes are treated alike: the frame size stays 1280 x 960 and no camera is opened.
    for (int index : {-1, 0, 3, 48}) {
        scene->ChangeVideoSize(index);
        EXPECT_EQ(scene->mainFrameSize(), QSize(1280, 960));
        EXPECT_FALSE(scene->isCamera0Open());
    }
    EXPECT_TRUE(host.messages().isEmpty());
}
