// The view and edit commands on a window whose panes show still pictures
// (no camera), with an edit pane for the edit-mode commands.
#include "ItemsTestSupport.h"

#include "pictor/DiagramScene.h"
#include "pictor/DiagramScene2.h"
#include "pictor/MainWindow.h"
#include "pictor/QMyView.h"
#include "presenter/ViewCommandRules.h"
#include "presenter/WorkModes.h"

#include "capture/VirtualCamera.h"

#include "pictor_testsupport/Pictures.h"
#include "pictor_testsupport/WindowTest.h"

#include <QAction>
#include <QButtonGroup>
#include <QGraphicsPixmapItem>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using capture::VirtualCamera;
using pictor::QMyView;
using namespace pictor_test;

namespace {

// The QColor(QRgb) constructor ignores alpha, so the result is opaque and compares equal to
// QColor(Qt::red) and the like. x and y must lie inside the picture. The pixmap is converted on
// every call, which is fine for a few samples but not for a loop; allOf converts once for that
// reason.
QColor at(const QPixmap &pixmap, int x, int y)
{
    return QColor(pixmap.toImage().pixel(x, y));
}

// Every pixel of the picture has this colour.
bool allOf(const QPixmap &pixmap, const QColor &colour)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) != colour)
                return false;
    // A null image has height 0, so the loops above find no mismatch. Without this check an empty
    // pixmap would count as a match for whatever colour is asked.
    return !image.isNull();
}

// QImage equality also compares the pixel format. Bringing pixmaps to one fixed format lets two
// pictures be compared by size and colour, whatever format the platform pixmap converts to.
QImage rgb(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

// Each test gets a freshly built window without a camera. Tests of the edit mode call
// buildEditPane themselves; the others work on the active pane's scene alone.
class ViewCommands : public WindowTest {
protected:
    // Runs once, before the first test of the suite, so the variable is set before SetUp builds a
    // window. It belongs to the whole process and is not unset afterwards.
    static void SetUpTestSuite() { qputenv("SUITE_CAMERA", "virtual"); }
    void SetUp() override
    {
        // The camera set-up is static state, so it must be in place before the base SetUp and
        // build() run.
        VirtualCamera::configure({});  // still pictures only
        WindowTest::SetUp();
        build();
        // A failed ASSERT in SetUp makes gtest skip the test body, so the tests may use
        // activeScene() without checking it again.
        ASSERT_FALSE(window->noCameraStop());
        ASSERT_NE(window->activeScene(), nullptr);
        // The zoom test relies on this size: it expects a fitted picture to fill 400 of the 402
        // pixels of width.
        window->activeView()->resize(402, 302);
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        // Put back only after the base class has torn down, so the camera set-up does not change
        // while that runs. Without the reset the empty set-up would carry over to later tests in
        // the same process.
        VirtualCamera::resetToDefault();
    }

    // The window's edit pane with a picture, the window in the edit mode.
    void buildEditPane(const QImage &picture)
    {
        editScene = window->editModeScene();
        editView = editViewOf(window);
        ASSERT_NE(editScene, nullptr);
        ASSERT_NE(editView, nullptr);
        editView->resize(402, 302);
        // The window's work mode and the scene's content mode are separate states, and both are
        // set here. QuarterTurnsInTheEditModeByContentKind later changes the scene's mode alone
        // and leaves the window in the edit mode.
        window->setWorkModeOnly(presenter::EditMode);
        editScene->switchMode(presenter::EditMode);
        // The picture goes in before the fit, because the fit takes the scene rectangle from it: a
        // 200 x 100 picture gives the rectangle (0, 0, 200, 100).
        editScene->setBackgroundPixmap(QPixmap::fromImage(picture));
        editScene->fitSceneToPicture();
    }
    // Leaves the edit pane's picture for the next case.
    void clearEditPane()
    {
        // Removing the rectangle makes the next selectArea start without an old selection. The
        // window's work mode is left as it is; buildEditPane sets it again together with a new
        // picture.
        editScene->removeAreaRect();
        editScene->switchMode(presenter::WhiteboardMode);
    }

    // An area rectangle drawn with the mouse, then placed exactly.
    DiagramItem *selectArea(const QRectF &area)
    {
        // The button and the scene's select mode are set separately, since setting the button here
        // is not relied on to switch the scene. The mouse can draw an area only once the scene is
        // in that mode.
        window->selectAreaBtn->setChecked(true);
        editScene->applySelectMode(true);
        SceneMouse mouse(*editScene);
        // This drag only brings the rectangle into being. Its position and size are overwritten
        // below, so the numbers here do not reach the test.
        mouse.drag(QPointF(10, 10), QPointF(60, 60));
        DiagramItem *item = editScene->areaRect();
        // ASSERT_* can only be used in a function returning void, so a missing rectangle is
        // reported as null and the callers assert on the result.
        if (!item)
            return nullptr;
        // The position is held by the item and the size by itemWidth and itemHeight, so all three
        // are needed. QRectF(150, 50, 110, 110) becomes position (150, 50) with 110 x 110,
        // reaching to (260, 160).
        item->setPos(area.topLeft());
        item->itemWidth = area.width();
        item->itemHeight = area.height();
        // act_Cut ignores a hidden selection, so the rectangle must be visible for the cut to have
        // an effect.
        item->show();
        return item;
    }

    QString tipText() const { return window->activeView()->zoomTip().label()->text(); }

    // Both pointers stay null until buildEditPane has run; selectArea and clearEditPane need them
    // set.
    DiagramScene2 *editScene = nullptr;
    QMyView *editView = nullptr;
};

}  // namespace

TEST_F(ViewCommands, QuarterTurnsOfTheShownPicture)
{
    DiagramScene *scene = window->activeScene();
    scene->ShowImage(quarters(200, 100));
    QGraphicsItem *item = scene->shownItem();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isVisible());
    // Taken before the first turn, to show at the end that only the item was rotated and not the
    // pixels.
    const QImage stored = rgb(scene->storedPicture());
    window->saveAct->setEnabled(false);

    struct Case {
        double from;
        bool left;
        double to;
    };
    // A turn goes on to the next quarter instead of adding 90 degrees: 100 to the right gives 180.
    // Whole degrees are snapped while a fraction stays, so 45.5 to the left gives 0.5. Past the
    // ends the angle wraps: 0 to the left gives 270, and 270 to the right gives 0.
    const Case cases[] = {{0, true, 270}, {45.5, true, 0.5}, {270, false, 0}, {100, false, 180}, {90, true, 0}};
    for (const Case &c : cases) {
        item->setRotation(c.from);
        if (c.left)
            window->turnLeft();
        else
            window->turnRight();
        EXPECT_DOUBLE_EQ(item->rotation(), c.to) << c.from;
        EXPECT_DOUBLE_EQ(window->viewTurnDegrees(), c.to) << c.from;
        // The slider holds whole numbers and the tip shows the same value, so the fraction is cut
        // off: 0.5 degrees appears as 0 in both, while the item keeps 0.5.
        const int whole = int(std::trunc(c.to));
        EXPECT_EQ(window->rotateSlider->value(), whole) << c.from;
        EXPECT_EQ(tipText(), QString::number(whole) + QChar(0x00B0)) << c.from;
    }
    // Not a picture content (display mode 4): the picture itself stays.
    EXPECT_EQ(rgb(scene->storedPicture()), stored);
    EXPECT_FALSE(window->saveAct->isEnabled());

    // A hidden item is not turned.
    item->setRotation(90);
    item->hide();
    window->turnLeft();
    EXPECT_DOUBLE_EQ(item->rotation(), 90);
}

// With the scene in the edit mode a turn rewrites the pixels instead of rotating the item. The
// test picture has red at the top left, green at the top right, blue at the bottom left and yellow
// at the bottom right, so a few samples show which way it went.
TEST_F(ViewCommands, QuarterTurnOfAnEditedPictureTurnsThePictureAndMarksIt)
{
    DiagramScene *scene = window->activeScene();
    scene->switchMode(presenter::EditMode);
    ASSERT_EQ(scene->sceneMode(), presenter::EditMode);
    scene->ShowImage(quarters(200, 100));
    // Both actions are switched off first, so finding them enabled later proves that the turn did
    // it.
    window->saveAct->setEnabled(false);
    window->restoreAct->setEnabled(false);

    window->turnRight();
    const QPixmap right = scene->storedPicture();
    // Width and height swap. An ASSERT is used because the samples below would lie outside a
    // picture that is still 100 pixels high.
    ASSERT_EQ(right.size(), QSize(100, 200));
    // Clockwise: red goes to the top right, blue to the top left.
    EXPECT_EQ(at(right, 90, 10), QColor(Qt::red));
    EXPECT_EQ(at(right, 10, 10), QColor(Qt::blue));
    EXPECT_EQ(at(right, 90, 190), QColor(Qt::green));
    EXPECT_TRUE(window->saveAct->isEnabled());
    EXPECT_TRUE(window->restoreAct->isEnabled());

    window->turnLeft();
    // Quarter turns move whole pixels without blending, so a turn right and one left give back the
    // exact picture.
    EXPECT_EQ(rgb(scene->storedPicture()), quarters(200, 100));
}

TEST_F(ViewCommands, RotationSliderTurnsTheItemAndShowsTheAngle)
{
    DiagramScene *scene = window->activeScene();
    scene->ShowImage(quarters(200, 100));
    // The handler is called directly, not through the slider. The slider check below therefore
    // shows that the handler writes the value back.
    window->RotateValChanged(33);
    EXPECT_DOUBLE_EQ(scene->shownItem()->rotation(), 33);
    // C2 B0 is the UTF-8 form of the degree sign, the same character as QChar(0x00B0) above.
    EXPECT_EQ(tipText(), QString::fromUtf8("33\xC2\xB0"));
    EXPECT_EQ(window->rotateSlider->value(), 33);
    EXPECT_FALSE(window->activeView()->zoomTip().isHidden());
}

TEST_F(ViewCommands, ZoomStepsActOnTheShownViewOrTheEditView)
{
    DiagramScene *scene = window->activeScene();
    scene->ShowImage(quarters(200, 100));
    QMyView *view = window->activeView();
    const double start = view->zoomFactor();
    window->zoomIn();
    // One step in multiplies by 1.1 and one step out divides by it, so one in and two out leave
    // start / 1.1. The tolerance covers rounding in these products.
    EXPECT_NEAR(view->zoomFactor(), start * 1.1, 1e-9);
    // In a pane the zoom shows up as the scale of the item. For the edit view further down it is
    // the view's own transform that changes.
    EXPECT_NEAR(scene->shownItem()->scale(), start * 1.1, 1e-9);
    window->zoomOut();
    window->zoomOut();
    EXPECT_NEAR(view->zoomFactor(), start / 1.1, 1e-9);

    // The slider counts in per cent, so 250 means a factor of 2.5.
    window->ZoomValChanged(250);
    EXPECT_NEAR(view->zoomFactor(), 2.5, 1e-9);
    EXPECT_EQ(window->zoomSlider->value(), 250);

    // The drawing layer over the desktop is not zoomed by the commands.
    const double layerStart = layerViewOf(window)->zoomFactor();
    // One step in and one out would cancel each other, so the direct value of 300 is the call that
    // would leave a clear trace if the layer were zoomed.
    window->workOnDrawingLayer();
    window->zoomIn();
    window->zoomOut();
    window->ZoomValChanged(300);
    EXPECT_DOUBLE_EQ(layerViewOf(window)->zoomFactor(), layerStart);
    window->workOnPane(1);

    // The edit mode zooms the edit view alone.
    buildEditPane(quarters(200, 100));
    // Read after the return to the pane and before the edit zooms, to show that those leave the
    // pane's factor exactly as it was.
    const double paneFactor = view->zoomFactor();
    const double editStart = editView->zoomFactor();
    window->zoomIn();
    EXPECT_NEAR(editView->zoomFactor(), editStart * 1.1, 1e-9);
    EXPECT_NEAR(editView->transform().m11(), editStart * 1.1, 1e-9);
    window->zoomOut();
    window->zoomOut();
    EXPECT_NEAR(editView->zoomFactor(), editStart / 1.1, 1e-9);
    EXPECT_DOUBLE_EQ(view->zoomFactor(), paneFactor);
}

TEST_F(ViewCommands, ZoomPresetScalesThePicture)
{
    DiagramScene *scene = window->activeScene();
    scene->ShowImage(quarters(200, 100));
    // The preset text is read as a percentage. Item scale, view factor and slider must agree
    // afterwards: 1.25, 1.25 and 125.
    window->sceneScaleChanged(QStringLiteral("125%"));
    EXPECT_NEAR(scene->shownItem()->scale(), 1.25, 1e-9);
    EXPECT_NEAR(window->activeView()->zoomFactor(), 1.25, 1e-9);
    EXPECT_EQ(window->zoomSlider->value(), 125);
    window->sceneScaleChanged(QStringLiteral("150%"));
    EXPECT_NEAR(scene->shownItem()->scale(), 1.5, 1e-9);
    window->fullSize();
    EXPECT_NEAR(scene->shownItem()->scale(), 1.0, 1e-9);
    // "Fit window": 200 x 100 in a 402 x 302 view fits by the width (of the
    // item, which reaches half a pixel beyond the picture).
    window->sceneScaleChanged(QStringLiteral("Fit window"));
    // The smaller ratio decides: the width allows about 400 / 200 = 2 and the height about 300 /
    // 100 = 3. The exact value comes from the bounding rectangle, because that is slightly wider
    // than the picture.
    EXPECT_NEAR(scene->shownItem()->scale(), 400.0 / scene->shownItem()->boundingRect().width(), 1e-9);
    // An empty compare pane (its tool bar up) keeps its scale at 100 per cent.
    window->sceneScaleChanged(QStringLiteral("150%"));
    // The scale is 1.5 at this point, so a fullSize that still acted on the pane would be seen as
    // 1.0.
    scene->paneToolBar()->show();
    window->fullSize();
    EXPECT_NEAR(scene->shownItem()->scale(), 1.5, 1e-9);
}

TEST_F(ViewCommands, CutKeepsTheSelectionWithinThePicture)
{
    struct Case {
        QRectF selection;
        QSize size;
        QColor colour;  // of every pixel kept
    };
    // The kept part is the overlap with the 200 x 100 picture. The first area spans 150 to 260 by
    // 50 to 160 and leaves 50 x 50; the second spans -20 to 50 by -10 to 30 and leaves 50 x 30. In
    // the third the fractions are dropped, so 30.9 x 20.2 becomes 30 x 20. Each overlap lies
    // within one quarter, hence the single colour.
    const Case cases[] = {
        {QRectF(150, 50, 110, 110), QSize(50, 50), Qt::yellow},  // past the right and bottom edges
        {QRectF(-20, -10, 70, 40), QSize(50, 30), Qt::red},       // above and left of the picture
        {QRectF(110.8, 5.6, 30.9, 20.2), QSize(30, 20), Qt::green},
    };
    // ModifiedMarkOnlyForAnEditedPicture shows the modified mark following the mode of the active
    // pane's scene, so that scene is put into the edit mode too for the Save check below.
    window->activeScene()->switchMode(presenter::EditMode);
    for (const Case &c : cases) {
        // A cut replaces the picture and shrinks the scene, so each case needs a new 200 x 100
        // picture.
        buildEditPane(quarters(200, 100));
        ASSERT_EQ(editScene->sceneRect(), QRectF(0, 0, 200, 100));
        window->selectAreaBtn->setChecked(true);
        // Start states are the opposite of what is expected after the cut, so the checks cannot
        // pass by themselves.
        window->moveToolAct->setChecked(false);
        window->saveAct->setEnabled(false);
        DiagramItem *area = selectArea(c.selection);
        ASSERT_NE(area, nullptr);

        window->act_Cut();
        const QPixmap cut = editScene->backgroundPixmap();
        EXPECT_EQ(cut.size(), c.size) << c.selection.x();
        EXPECT_TRUE(allOf(cut, c.colour)) << c.selection.x();
        // The scene rectangle starts at (0, 0) again and has the size of the cut, wherever the
        // selection lay.
        EXPECT_EQ(editScene->sceneRect(), QRectF(QPointF(0, 0), QSizeF(c.size))) << c.selection.x();
        EXPECT_FALSE(window->selectAreaBtn->isChecked());
        EXPECT_TRUE(window->moveToolAct->isChecked());
        // The cut hides the rectangle but leaves the item in place, so the pointer can still be
        // read here, before clearEditPane removes it.
        EXPECT_FALSE(area->isVisible());
        EXPECT_TRUE(window->saveAct->isEnabled());
        clearEditPane();
    }
}

TEST_F(ViewCommands, CutWithoutAPartOfThePictureChangesNothing)
{
    buildEditPane(quarters(200, 100));
    window->selectAreaBtn->setChecked(true);
    // Starts at x = 250 while the picture ends at 200, so the overlap is empty.
    DiagramItem *area = selectArea(QRectF(250, 20, 40, 40));
    ASSERT_NE(area, nullptr);
    window->act_Cut();
    EXPECT_EQ(editScene->backgroundPixmap().size(), QSize(200, 100));
    EXPECT_EQ(editScene->sceneRect(), QRectF(0, 0, 200, 100));
    // Contrast with a successful cut, which unchecks the button: with nothing to cut the selecting
    // goes on.
    EXPECT_TRUE(window->selectAreaBtn->isChecked());

    // A hidden selection, or another work mode: nothing either.
    area->setPos(0, 0);
    area->hide();
    window->act_Cut();
    EXPECT_EQ(editScene->backgroundPixmap().size(), QSize(200, 100));
    area->show();
    window->setWorkModeOnly(presenter::CameraMode);
    window->act_Cut();
    EXPECT_EQ(editScene->backgroundPixmap().size(), QSize(200, 100));
}

TEST_F(ViewCommands, MirrorInTheEditModeChangesOnlyTheEditedPicture)
{
    DiagramScene *pane = window->activeScene();
    pane->ShowImage(quarters(200, 100));
    // Both the stored and the displayed picture of the pane are kept, since a mirror aimed at the
    // wrong scene could change either of them.
    const QImage paneStored = rgb(pane->storedPicture());
    const QImage paneShown = rgb(pane->pictureItem()->pixmap());

    struct Case {
        bool horizontal;
        QColor topLeft, topRight, bottomLeft;
    };
    // Mirroring left to right brings green to the top left; mirroring top to bottom brings blue
    // there. The samples lie 5 pixels from the corners, well inside the 60 x 30 quarters.
    const Case cases[] = {{true, Qt::green, Qt::red, Qt::yellow}, {false, Qt::blue, Qt::yellow, Qt::red}};
    for (const Case &c : cases) {
        // A new picture for each case, so the second mirror does not build on the first.
        buildEditPane(quarters(120, 60));
        if (c.horizontal)
            window->act_MirrorH();
        else
            window->act_MirrorV();
        const QPixmap edited = editScene->backgroundPixmap();
        ASSERT_EQ(edited.size(), QSize(120, 60));
        EXPECT_EQ(at(edited, 5, 5), c.topLeft) << c.horizontal;
        EXPECT_EQ(at(edited, 115, 5), c.topRight) << c.horizontal;
        EXPECT_EQ(at(edited, 5, 55), c.bottomLeft) << c.horizontal;
        EXPECT_EQ(editScene->sceneRect(), QRectF(0, 0, 120, 60));
        EXPECT_EQ(rgb(pane->storedPicture()), paneStored);
        EXPECT_EQ(rgb(pane->pictureItem()->pixmap()), paneShown);
        clearEditPane();
    }
}

TEST_F(ViewCommands, MirrorOutsideTheEditModeMirrorsThePanePicture)
{
    DiagramScene *pane = window->activeScene();
    pane->ShowImage(quarters(200, 100));
    // buildEditPane is not called in this test, so the window is outside the edit mode and the
    // command goes to the active pane.
    window->act_MirrorH();
    EXPECT_EQ(at(pane->storedPicture(), 5, 5), QColor(Qt::green));
    EXPECT_EQ(at(pane->pictureItem()->pixmap(), 5, 5), QColor(Qt::green));
    EXPECT_EQ(at(pane->pictureItem()->pixmap(), 195, 95), QColor(Qt::blue));
    window->act_MirrorV();
    // The second mirror works on the result of the first. Together they equal a half turn, which
    // brings yellow from the bottom right to the top left.
    EXPECT_EQ(at(pane->pictureItem()->pixmap(), 5, 5), QColor(Qt::yellow));
    EXPECT_EQ(pane->sceneRect(), QRectF(0, 0, 200, 100));
}

TEST_F(ViewCommands, ModifiedMarkOnlyForAnEditedPicture)
{
    DiagramScene *pane = window->activeScene();
    struct Case {
        int mode;
        bool marked;
    };
    // Mode -1 leaves the scene in the mode it starts with. The cases share one scene, so each mode
    // stays until the next case changes it.
    const Case cases[] = {{-1, false}, {2, true}, {4, false}, {1, false}};
    for (const Case &c : cases) {
        if (c.mode >= 0)
            pane->switchMode(c.mode);
        window->saveAct->setEnabled(false);
        window->restoreAct->setEnabled(false);
        // A null picture is enough, because what is tested is that the mark depends on the scene's
        // mode.
        window->AddEditSetp(QPixmap());
        EXPECT_EQ(window->saveAct->isEnabled(), c.marked) << pane->sceneMode();
        EXPECT_EQ(window->restoreAct->isEnabled(), c.marked) << pane->sceneMode();
    }
}

TEST_F(ViewCommands, SelectAreaFollowsTheButton)
{
    buildEditPane(quarters(200, 100));
    // Another tool and the move tool are checked beforehand, to show that choosing the area tool
    // releases both.
    namedChild<QToolButton>(window, "rectBtn")->setChecked(true);
    window->selectAreaBtn->setChecked(true);
    window->moveToolAct->setChecked(true);
    // setChecked only changes the button's state; the handler then reads that state, so the call
    // must come second.
    window->act_SeletArea();
    EXPECT_EQ(editView->dragMode(), QGraphicsView::NoDrag);
    EXPECT_FALSE(window->moveToolAct->isChecked());
    EXPECT_FALSE(namedChild<QToolButton>(window, "rectBtn")->isChecked());
    EXPECT_EQ(window->activeView()->cursor().shape(), Qt::CrossCursor);

    window->selectAreaBtn->setChecked(false);
    window->act_SeletArea();
    EXPECT_EQ(editView->dragMode(), QGraphicsView::ScrollHandDrag);
    EXPECT_TRUE(window->moveToolAct->isChecked());

    // Outside the edit mode the pane scene selects, "Back" is checked.
    window->setWorkModeOnly(presenter::CameraMode);
    // Unchecked first, so the check below proves that the handler set it. The move tool is still
    // checked from the step before and must be released here.
    window->mouseToolAct->setChecked(false);
    window->selectAreaBtn->setChecked(true);
    window->act_SeletArea();
    EXPECT_EQ(window->activeScene()->mode(), AnnotatingScene::AreaMode);
    EXPECT_TRUE(window->mouseToolAct->isChecked());
    EXPECT_FALSE(window->moveToolAct->isChecked());
    window->selectAreaBtn->setChecked(false);
    window->act_SeletArea();
    EXPECT_EQ(window->activeScene()->mode(), AnnotatingScene::MoveMode);

    // On the drawing layer the button only unchecks itself.
    window->workOnDrawingLayer();
    window->selectAreaBtn->setChecked(true);
    // The move tool staying checked shows that the handler stops after unchecking its own button;
    // in the other modes it would have released this tool.
    window->moveToolAct->setChecked(true);
    window->act_SeletArea();
    EXPECT_FALSE(window->selectAreaBtn->isChecked());
    EXPECT_TRUE(window->moveToolAct->isChecked());
    EXPECT_NE(window->drawingLayerScene()->mode(), AnnotatingScene::AreaMode);
}

TEST_F(ViewCommands, QuarterTurnsInTheEditModeByContentKind)
{
    window->activeScene()->switchMode(presenter::EditMode);
    struct Case {
        int kind;
        bool left;
        QRectF rect;     // scene rectangle afterwards
        bool turned;     // the picture turned and marked
        QColor topLeft;  // of the picture afterwards
    };
    // Kinds 2 and 5 turn the pixels together with the scene rectangle. Kinds 0 and 7 only swap the
    // sides of the rectangle, from 200 x 100 to 100 x 200, and kind 4 leaves both alone. Red at
    // the top left means an unturned picture.
    const Case cases[] = {
        {2, true, QRectF(0, 0, 100, 200), true, Qt::green},   // counter-clockwise: green to the top left
        {2, false, QRectF(0, 0, 100, 200), true, Qt::blue},   // clockwise: blue to the top left
        {5, false, QRectF(0, 0, 100, 200), true, Qt::blue},
        {0, true, QRectF(0, 0, 100, 200), false, Qt::red},    // the frame area only
        {7, false, QRectF(0, 0, 100, 200), false, Qt::red},
        {4, true, QRectF(0, 0, 200, 100), false, Qt::red},    // nothing
    };
    for (const Case &c : cases) {
        buildEditPane(quarters(200, 100));
        // This replaces the scene mode set by buildEditPane, while the window stays in the edit
        // mode, so the turn still goes to the edit pane.
        editScene->switchMode(c.kind);
        ASSERT_EQ(editScene->sceneMode(), c.kind);
        // Picture and rectangle are set again after the switch, so each case starts from 200 x 100
        // whatever the mode change did to them.
        editScene->setBackgroundPixmap(QPixmap::fromImage(quarters(200, 100)));
        editScene->setSceneRect(0, 0, 200, 100);
        window->saveAct->setEnabled(false);
        const double paneRotation = window->activeScene()->shownItem()->rotation();

        if (c.left)
            window->turnLeft();
        else
            window->turnRight();
        EXPECT_EQ(editScene->sceneRect(), c.rect) << c.kind;
        const QPixmap picture = editScene->backgroundPixmap();
        EXPECT_EQ(picture.size(), c.turned ? QSize(100, 200) : QSize(200, 100)) << c.kind;
        EXPECT_EQ(at(picture, 5, 5), c.topLeft) << c.kind;
        EXPECT_EQ(window->saveAct->isEnabled(), c.turned) << c.kind;
        // The pane behind the edit view is not turned.
        EXPECT_DOUBLE_EQ(window->activeScene()->shownItem()->rotation(), paneRotation);

        clearEditPane();
    }
}
