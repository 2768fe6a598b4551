// Page editing in the window (offscreen): the rules' tables, turning,
// mirroring and cropping the shown page, stacking and deleting items, the
// eraser cursor, an empty text, the editing switch and "Restore".
#include "WindowFixture.h"

#include "scanner/DiagramScene.h"
#include "scanner/EditRules.h"
#include "scanner/ModeTables.h"
#include "scanner/QMyView.h"

#include "presenter/Arrow.h"
#include "presenter/DiagramItem.h"
#include "presenter/DiagramTextItem.h"
#include "presenter/IconPainters.h"
#include "presenter/ImageListWin.h"

#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using scanner_test::waitFor;

// The angle is handed back into the rule as the next start, so the rule keeps no state of its own.
// Four right turns from 0 give 90, 180, -90 and 0: three quarters round is written as -90, not
// 270.
TEST(EditRules, TurnAngles)
{
    double a = 0;
    std::vector<double> right;
    for (int i = 0; i < 4; ++i)
        right.push_back(a = scanner::turnedAngle(a, true));
    EXPECT_EQ(right, std::vector<double>({90, 180, -90, 0}));
    a = scanner::turnedAngle(0, false);
    EXPECT_EQ(a, -90);
    // Here a is still -90 from the line above. Another left turn gives 180 and not -180, so a half
    // turn has one spelling whichever way it was reached.
    EXPECT_EQ(scanner::turnedAngle(a, false), 180);
    EXPECT_EQ(scanner::turnedAngle(180, false), 90);
    EXPECT_EQ(scanner::turnedAngle(180, true), -90);
}

TEST(EditRules, ScaleTextsAndFit)
{
    struct Row {
        const char *text;
        bool fits;
        double factor;
    };
    const Row rows[] = {{"Fit window", true, 0}, {"125%", false, 1.25}, {"50%", false, 0.5}, {"200", false, 2.0}};
    // The factor is compared only for rows that are not the fit entry. The 0 in the first row is a
    // filler, and the test says nothing of what is left in f there.
    for (const Row &r : rows) {
        double f = 0;
        EXPECT_EQ(scanner::scaleTextFits(r.text, &f), r.fits) << r.text;
        if (!r.fits) {
            EXPECT_DOUBLE_EQ(f, r.factor) << r.text;
        }
    }
    // The expected values come out when two pixels are taken off each side of the first size and
    // the smaller ratio wins: 1000/2000 = 0.5 against 698/1000 = 0.698. The next row gives 700/700
    // = 1.0, also from the width, and the last is held by the height, 300/1000 = 0.3.
    EXPECT_DOUBLE_EQ(scanner::fitFactor(1002, 700, 2000, 1000), 0.5);
    EXPECT_DOUBLE_EQ(scanner::fitFactor(702, 1000, 700, 350), 1.0);
    EXPECT_DOUBLE_EQ(scanner::fitFactor(500, 302, 1000, 1000), 0.3);
}

TEST(EditRules, EditingSwitchLists)
{
    QStringList names = scanner::editCommandNames();
    EXPECT_EQ(names.size(), 35);
    // removeDuplicates returns how many entries it took out, so 0 proves that the 35 names are all
    // different.
    EXPECT_EQ(names.removeDuplicates(), 0);
    // These four must stay out of the switch's list. Otherwise turning editing back on would also
    // enable Save or Undo when there is nothing to save or undo.
    for (const char *always : {"saveAct", "redoAct", "undoAct", "restoreAct"}) {
        EXPECT_TRUE(scanner::alwaysDisabledByEditSwitch().contains(always));
        EXPECT_FALSE(names.contains(always));
    }
}

namespace {

// Shared set-up for the window tests. Call open() first: until then w is empty and scene is null,
// and shape() needs the scene. The window is declared after the fixture that made it, so it is
// destroyed before it.
struct EditFixture {
    WindowFixture fx;
    std::unique_ptr<MainWindow> w;
    DiagramScene *scene = nullptr;
    QString page;

    // Goes through the edit mode button as a user would, then writes a test page into the current
    // folder and shows it. It returns false instead of asserting, because the fatal gtest
    // assertions work only in functions returning void; callers wrap it in ASSERT_TRUE.
    bool open(const QSize &size = QSize(1600, 1200))
    {
        w = fx.makeWindow();
        w->resize(1000, 760);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get(), 30000))
            return false;
        qobject_cast<QPushButton *>(w->barWidget("editModeButton"))->click();
        if (w->currentWorkMode() != scanner::EditMode)
            return false;
        scene = w->cameraScene();
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter p(&picture);
        // Only the top left quarter is red, so one pixel near a corner tells how the page lies
        // after a turn or a mirror. On the default 1600 x 1200 page the red part is 800 x 600.
        p.fillRect(0, 0, size.width() / 2, size.height() / 2, Qt::red);
        p.end();
        page = w->currentFolderPath() + "/page.png";
        if (!picture.save(page))
            return false;
        w->DisplayImage(page);
        return scene->picture.size() == size;
    }

    // Only the centre of the rectangle is used, as the item's position; its width and height do
    // not set the size of the shape. The scene owns the item once it is added, so tests must not
    // delete it.
    DiagramItem *shape(const QRectF &at, double z)
    {
        auto *item = new DiagramItem(DiagramItem::Rect, nullptr);
        item->setPos(at.center());
        scene->addItem(item);
        item->setZValue(z);
        return item;
    }
};

}  // namespace

TEST(ScannerEditing, TurnLeftInEditModeTurnsThePicture)
{
    EditFixture e;
    ASSERT_TRUE(e.open());
    EXPECT_FALSE(e.w->action("saveAct")->isEnabled());
    e.w->action("turnLeftAct")->trigger();
    EXPECT_EQ(e.scene->picture.size(), QSize(1200, 1600));
    // The scene rectangle has to follow the turned picture, or the view would keep the old
    // landscape area.
    EXPECT_EQ(e.scene->sceneRect(), QRectF(0, 0, 1200, 1600));
    // The red quarter was top left: turned left it is bottom left.
    const QImage turned = e.scene->picture.toImage();
    // The red part is now 600 wide and 800 high and covers rows 800 to 1599, so row 1590 is red
    // and row 10 is white.
    EXPECT_EQ(turned.pixel(10, 1590), qRgb(255, 0, 0));
    EXPECT_EQ(turned.pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_TRUE(e.w->action("saveAct")->isEnabled());
    EXPECT_TRUE(e.w->action("restoreAct")->isEnabled());
    // A right turn after the left one must give back both the size and the red corner.
    e.w->action("turnRightAct")->trigger();
    EXPECT_EQ(e.scene->picture.size(), QSize(1600, 1200));
    EXPECT_EQ(e.scene->picture.toImage().pixel(10, 10), qRgb(255, 0, 0));
}

TEST(ScannerEditing, MirrorsTable)
{
    EditFixture e;
    ASSERT_TRUE(e.open(QSize(400, 300)));
    struct Row {
        const char *action;
        QPoint red;
    };
    // The rows build on each other, as the page is not reloaded between them. The red corner goes
    // top right, bottom right, bottom left and home to top left, so the order of the rows matters.
    const Row rows[] = {{"mirrorHAct", {390, 10}}, {"mirrorVAct", {390, 290}}, {"mirrorHAct", {10, 290}},
                        {"mirrorVAct", {10, 10}}};
    for (const Row &r : rows) {
        e.w->action(r.action)->trigger();
        EXPECT_EQ(e.scene->picture.toImage().pixel(r.red), qRgb(255, 0, 0)) << r.action;
        EXPECT_EQ(e.scene->picture.size(), QSize(400, 300));
    }
    // The fourth mirror has brought the first picture back, yet Save stays on: a page counts as
    // changed because it was edited, not because its pixels differ.
    EXPECT_TRUE(e.w->action("saveAct")->isEnabled());
}

TEST(ScannerEditing, CropOnlyWithAVisibleRectangle)
{
    EditFixture e;
    ASSERT_TRUE(e.open(QSize(800, 600)));
    // With no rectangle drawn the command must do nothing at all, which includes not marking the
    // page as changed.
    e.w->action("cropAct")->trigger();
    EXPECT_EQ(e.scene->picture.size(), QSize(800, 600));
    EXPECT_FALSE(e.w->action("saveAct")->isEnabled());

    // "Select", then a drag over the page draws the crop rectangle.
    e.w->action("selectAct")->trigger();
    ASSERT_TRUE(e.w->action("selectAct")->isChecked());
    QMyView *view = e.w->cameraView();
    QWidget *port = view->viewport();
    // The corners are given in scene units and mapped to the viewport, which is where the mouse
    // events go. The drag therefore covers the same part of the page at whatever zoom the view
    // has.
    const QPoint from = view->mapFromScene(QPointF(100, 50));
    const QPoint to = view->mapFromScene(QPointF(500, 350));
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, from);
    // Moves in fifths of the way; the fifth step lands exactly on the end point, where the button
    // is released.
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(port, from + (to - from) * i / 5);
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_TRUE(e.scene->cropRectItem());
    ASSERT_TRUE(e.scene->cropRectItem()->isVisible());
    // Measured before the crop, since cropping changes the scene. Mapping a rectangle to the scene
    // gives a polygon, hence the second boundingRect.
    const QRectF area = e.scene->cropRectItem()->mapToScene(e.scene->cropRectItem()->boundingRect()).boundingRect();
    e.w->action("cropAct")->trigger();
    // The two pixels of slack allow for rounding between viewport, scene and picture coordinates.
    EXPECT_NEAR(e.scene->picture.width(), area.width(), 2.0);
    EXPECT_NEAR(e.scene->picture.height(), area.height(), 2.0);
    EXPECT_EQ(e.scene->sceneRect().size().toSize(), e.scene->picture.size());
    EXPECT_TRUE(e.w->action("saveAct")->isEnabled());
    // A crop ends the selecting: the tool falls back to moving, so the next drag does not start
    // another rectangle.
    EXPECT_FALSE(e.w->action("selectAct")->isChecked());
    EXPECT_TRUE(e.w->action("moveAct")->isChecked());
}

TEST(ScannerEditing, StackingTable)
{
    EditFixture e;
    ASSERT_TRUE(e.open(QSize(800, 600)));
    struct Row {
        std::vector<double> others;
        const char *action;
        double z;
    };
    // The new level is a tenth beyond the outermost other item: 0.5 gives 0.6 in front, -0.3 gives
    // -0.4 behind. The moved shape's own 3.0 must not count, or the first row would give 3.1. With
    // no other item the level goes back to 0.
    const Row rows[] = {{{0.0, 0.5}, "bringToFrontAct", 0.6},
                        {{0.0, -0.3}, "sendToBackAct", -0.4},
                        {{}, "bringToFrontAct", 0.0},
                        {{}, "sendToBackAct", 0.0}};
    for (const Row &r : rows) {
        // Clears the shapes of the row before, which would otherwise count as neighbours in this
        // one.
        e.w->deleteAllItem();
        for (double z : r.others)
            e.shape(QRectF(200, 200, 100, 100), z);
        DiagramItem *moved = e.shape(QRectF(210, 210, 100, 100), 3.0);
        // Qt ignores setSelected(true) on an item without the selectable flag, so the flag has to
        // come first.
        moved->setFlag(QGraphicsItem::ItemIsSelectable, true);
        moved->setSelected(true);
        e.w->action(r.action)->trigger();
        EXPECT_NEAR(moved->zValue(), r.z, 1e-9) << r.action;
    }
}

TEST(ScannerEditing, StackingOverTheCropRectangleOnly)
{
    EditFixture e;
    ASSERT_TRUE(e.open(QSize(800, 600)));
    e.w->action("selectAct")->trigger();
    QMyView *view = e.w->cameraView();
    const QPoint from = view->mapFromScene(QPointF(100, 100));
    const QPoint to = view->mapFromScene(QPointF(600, 500));
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(view->viewport(), (from + to) / 2);
    QTest::mouseMove(view->viewport(), to);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_TRUE(e.scene->cropRectItem());
    // Lifts the crop rectangle to a level that would show in the result: if it counted as a
    // neighbour, the shape would end at 0.8 and not at 0.
    e.scene->cropRectItem()->setZValue(0.7);
    DiagramItem *moved = e.shape(QRectF(300, 300, 50, 50), 2.0);
    moved->setFlag(QGraphicsItem::ItemIsSelectable, true);
    // Leaves the shape as the only selected item, so the command cannot act on the crop rectangle
    // instead.
    e.scene->clearSelection();
    moved->setSelected(true);
    e.w->action("bringToFrontAct")->trigger();
    EXPECT_EQ(moved->zValue(), 0.0);
}

TEST(ScannerEditing, DeleteTakesArrowsFirstAndKeepsTheCropRectangle)
{
    EditFixture e;
    ASSERT_TRUE(e.open(QSize(800, 600)));
    e.w->action("selectAct")->trigger();
    QMyView *view = e.w->cameraView();
    const QPoint from = view->mapFromScene(QPointF(50, 50));
    const QPoint to = view->mapFromScene(QPointF(300, 300));
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(view->viewport(), (from + to) / 2);
    QTest::mouseMove(view->viewport(), to);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    DiagramItem *crop = e.scene->cropRectItem();
    ASSERT_TRUE(crop);

    DiagramItem *shape = e.shape(QRectF(400, 300, 100, 100), 0);
    auto *arrow = new Arrow(QLineF(400, 300, 600, 500), nullptr);
    e.scene->addItem(arrow);
    // The arrow is tied to the shape and is also selected itself below, so the deletion meets it
    // by two ways and must still remove it only once.
    shape->addArrow(arrow);
    auto *loose = new Arrow(QLineF(10, 500, 200, 550), nullptr);  // another shape's, unselected
    e.scene->addItem(loose);
    DiagramItem *holder = e.shape(QRectF(700, 500, 50, 50), 0);
    holder->addArrow(loose);
    // The casts give the list one element type; shapes and arrows are different classes, and the
    // loop could not deduce a common one.
    for (QGraphicsItem *item : {static_cast<QGraphicsItem *>(shape), static_cast<QGraphicsItem *>(arrow),
                                static_cast<QGraphicsItem *>(crop)}) {
        item->setFlag(QGraphicsItem::ItemIsSelectable, true);
        item->setSelected(true);
    }
    e.w->action("deleteAct")->trigger();
    // The pointers are only compared with the list and never followed, because the deleted items
    // may already be freed.
    const QList<QGraphicsItem *> left = e.scene->items();
    EXPECT_FALSE(left.contains(shape));
    EXPECT_FALSE(left.contains(arrow));
    // The crop rectangle was selected like the others, but the command has to pass it over.
    EXPECT_TRUE(left.contains(crop));
    EXPECT_TRUE(left.contains(holder));
    EXPECT_TRUE(left.contains(loose));
    // The holder of the other arrow still lets it go cleanly.
    holder->setFlag(QGraphicsItem::ItemIsSelectable, true);
    e.scene->clearSelection();
    holder->setSelected(true);
    e.w->action("deleteAct")->trigger();
    EXPECT_FALSE(e.scene->items().contains(holder));
    // The arrow was not selected this time. It goes because the shape holding it goes.
    EXPECT_FALSE(e.scene->items().contains(loose));
}

TEST(ScannerEditing, EmptyTextDisappearsWhenDeselected)
{
    EditFixture e;
    ASSERT_TRUE(e.open(QSize(800, 600)));
    auto *textButton = qobject_cast<QToolButton *>(e.w->barWidget("textButton"));
    ASSERT_TRUE(textButton);
    textButton->click();
    EXPECT_EQ(e.scene->mode(), AnnotatingScene::TextMode);
    EXPECT_EQ(e.w->cameraView()->cursor().shape(), Qt::IBeamCursor);
    QMyView *view = e.w->cameraView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(QPointF(200, 200)));
    DiagramTextItem *text = nullptr;
    // The scene is searched for the new text, since the click hands back no pointer. The items
    // present are walked to the end and the last text found is kept.
    for (QGraphicsItem *item : e.scene->items())
        if (auto *t = qgraphicsitem_cast<DiagramTextItem *>(item))
            text = t;
    ASSERT_TRUE(text);
    // The text tool serves for one text only: its button comes up again after the click that
    // placed it.
    EXPECT_FALSE(textButton->isChecked());
    // Selecting first makes the next line a real change. Clearing a selection that was not there
    // would tell the item nothing.
    text->setSelected(true);
    text->setSelected(false);
    // The scene is read afresh on each try and the old pointer is left alone, as the item may be
    // deleted while the test waits.
    EXPECT_TRUE(waitFor([&] {
        for (QGraphicsItem *item : e.scene->items())
            if (item->type() == DiagramTextItem::Type)
                return false;
        return true;
    }, 5000));
}

TEST(ScannerEditing, ToolCursorsAndTheEraserAtZoom)
{
    EditFixture e;
    ASSERT_TRUE(e.open(QSize(800, 600)));
    // The window hands out its settings as const. The cast writes into the live record, so the
    // window itself sees the new eraser size; it is set before the eraser is chosen.
    const_cast<scanner::AppConfig &>(e.w->settingsRecord()).Info33 = 10;
    e.w->sceneScaleChanged("150%");
    EXPECT_NEAR(e.w->cameraView()->zoomFactor(), 1.5, 1e-9);
    qobject_cast<QToolButton *>(e.w->barWidget("eraserButton"))->click();
    EXPECT_EQ(e.scene->mode(), AnnotatingScene::EraseMode);
    const QCursor eraser = e.w->cameraView()->cursor();
    // Size 10 at 150% gives a cursor 15 pixels wide. The hot spot is its middle in whole numbers,
    // 15 / 2 = 7.
    EXPECT_EQ(eraser.pixmap().size(), QSize(15, 15));
    EXPECT_EQ(eraser.hotSpot(), QPoint(7, 7));
    EXPECT_FALSE(e.w->action("moveAct")->isChecked());

    qobject_cast<QToolButton *>(e.w->barWidget("lineButton"))->click();
    EXPECT_EQ(e.scene->mode(), AnnotatingScene::ShapeMode);
    const QCursor pen = e.w->cameraView()->cursor();
    // The pen draws from its tip in the bottom left corner of the picture; the last row is the
    // height less one.
    EXPECT_EQ(pen.hotSpot(), QPoint(0, pen.pixmap().height() - 1));
    EXPECT_FALSE(qobject_cast<QToolButton *>(e.w->barWidget("eraserButton"))->isChecked());

    qobject_cast<QToolButton *>(e.w->barWidget("rectButton"))->click();
    EXPECT_EQ(e.w->cameraView()->cursor().shape(), Qt::CrossCursor);

    e.w->action("moveAct")->trigger();
    EXPECT_EQ(e.scene->mode(), AnnotatingScene::MoveMode);
    EXPECT_TRUE(e.w->action("moveAct")->isChecked());
    // Move is an action and not one of the tool buttons, yet choosing it must release the button
    // that was down.
    EXPECT_FALSE(qobject_cast<QToolButton *>(e.w->barWidget("rectButton"))->isChecked());
    EXPECT_EQ(e.w->cameraView()->dragMode(), QGraphicsView::ScrollHandDrag);
}

// The eraser's cursor follows every zoom of the view: steps, fit, full size.
TEST(ScannerEditing, EraserCursorFollowsTheZoomCommands)
{
    EditFixture e;
    ASSERT_TRUE(e.open(QSize(800, 600)));
    const_cast<scanner::AppConfig &>(e.w->settingsRecord()).Info33 = 20;
    qobject_cast<QToolButton *>(e.w->barWidget("eraserButton"))->click();
    QMyView *view = e.w->cameraView();
    // Reads the zoom at each call, so one lambda serves after every command. The side is cut to
    // whole pixels, not rounded: 20 at 1.25 would be 25.
    auto expectedSide = [&] { return int(20 * view->zoomFactor()); };
    for (int i = 0; i < 3; ++i)
        e.w->action("zoomInAct")->trigger();
    EXPECT_EQ(view->cursor().pixmap().width(), expectedSide()) << view->zoomFactor();
    e.w->action("zoomOutAct")->trigger();
    EXPECT_EQ(view->cursor().pixmap().width(), expectedSide()) << view->zoomFactor();
    e.w->action("fullSizeAct")->trigger();
    // Full size means a factor of 1, so the cursor has its plain 20 pixels. The number is written
    // out here so that this check does not lean on the view's own factor.
    EXPECT_EQ(view->cursor().pixmap().width(), 20);
    e.w->action("fitViewAct")->trigger();
    EXPECT_EQ(view->cursor().pixmap().width(), expectedSide()) << view->zoomFactor();
}

// The text, fill and line colour buttons show their colours from the start.
TEST(ScannerEditing, ColourButtonsShowTheirColoursAtStart)
{
    // The window is neither shown nor put into a mode here, so the colours must already be in
    // place when it is made.
    WindowFixture fx;
    auto w = fx.makeWindow();
    const scanner::AppConfig &config = w->settingsRecord();
    const struct {
        const char *button;
        const char *icon;
        QColor colour;
    } buttons[] = {{"textColorButton", ":/images/textpointer.png", config.textColor},
                   {"fillColorButton", ":/images/floodfill.png", config.fillColor},
                   {"lineColorButton", ":/images/linecolor.png", config.lineColor}};
    for (const auto &b : buttons) {
        auto *button = qobject_cast<QToolButton *>(w->barWidget(b.button));
        ASSERT_TRUE(button) << b.button;
        const QPixmap expected = presenter::colourButtonPixmap(b.icon, b.colour);
        // The icon is asked for the expected size to avoid scaling, and both images are brought to
        // one format so that only their pixels can differ.
        EXPECT_EQ(button->icon().pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32),
                  expected.toImage().convertToFormat(QImage::Format_ARGB32))
            << b.button;
    }
}

// The projection layouts turn the drawing tools on, also after a mode that
// had nothing to edit.
TEST(ScannerEditing, ProjectionAfterAnEmptyManageEnablesTheDrawingTools)
{
    // Runs once for each of the two projection layouts, with a new window each time so that the
    // first cannot leave tools enabled for the second.
    for (void (MainWindow::*enter)() : {&MainWindow::Enter_Projection_whiteBoardMode,
                                        &MainWindow::Enter_Projection_cameraMode}) {
        WindowFixture fx;
        auto w = fx.makeWindow();
        w->EnterManageMode();
        ASSERT_EQ(w->currentWorkMode(), scanner::ManageMode);
        // Confirms that the tools really are off beforehand; without this the checks below could
        // pass with no switching done.
        EXPECT_FALSE(w->barWidget("rectButton")->isEnabled());
        (w.get()->*enter)();
        for (const char *name : {"ellipseButton", "rectButton", "textButton", "eraserButton", "clearButton"})
            EXPECT_TRUE(w->barWidget(name)->isEnabled()) << name;
        for (const char *name : {"moveAct", "deleteAct", "zoomInAct", "fullScreenAct", "turnLeftAct"})
            EXPECT_TRUE(w->action(name)->isEnabled()) << name;
    }
}

// A PDF shows a placeholder: the editing commands stay off, and nothing
// marks it changed.
TEST(ScannerEditing, PdfPlaceholderIsNotEditable)
{
    // A page can be edited only if it has a path, the flag is true and it is not a PDF. The ending
    // is matched without regard to case.
    EXPECT_TRUE(scanner::pictureEditable("/f/a.jpg", true));
    EXPECT_FALSE(scanner::pictureEditable("/f/a.jpg", false));
    EXPECT_FALSE(scanner::pictureEditable("/f/a.PDF", true));
    EXPECT_FALSE(scanner::pictureEditable("/f/a.pdf", true));
    EXPECT_FALSE(scanner::pictureEditable("", true));

    EditFixture e;
    ASSERT_TRUE(e.open(QSize(800, 600)));
    const QString pdf = e.w->currentFolderPath() + "/letter.pdf";
    {
        // The inner block closes the file, so its bytes are on disk before the window opens it.
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n%%EOF\n");
    }
    e.w->DisplayImage(pdf);
    // The placeholder is a real picture, so a test for an empty scene would not be enough to keep
    // the editing commands off.
    EXPECT_FALSE(e.scene->picture.isNull());
    for (const char *name : {"turnRightAct", "mirrorHAct", "cropAct", "deskewAct", "zoomInAct", "moveAct"})
        EXPECT_FALSE(e.w->action(name)->isEnabled()) << name;
    EXPECT_FALSE(e.w->barWidget("rectButton")->isEnabled());
    e.w->turnRight();  // a road that does not ask the button
    EXPECT_FALSE(e.w->action("saveAct")->isEnabled());
    // With nothing changed the save reports success, which lets callers carry on, for instance
    // when leaving the page.
    EXPECT_TRUE(e.w->act_Save());  // goes on without a question
    EXPECT_TRUE(e.fx.prompter.messages().isEmpty());
}

// The watermark is off for a PDF as the other editing commands are: it
// would paint over the placeholder and mark it changed, and leaving the mode
// would then try to write the placeholder as the PDF.
TEST(ScannerEditing, WatermarkIsOffForAPdf)
{
    EditFixture e;
    ASSERT_TRUE(e.open(QSize(800, 600)));
    // Gives the watermark a text to draw, so that a picture left as it was further down cannot be
    // put down to an empty mark.
    const_cast<scanner::AppConfig &>(e.w->settingsRecord()).Info37 = QStringLiteral("Mark");
    QAction *watermark = e.w->action("watermarkAct");
    ASSERT_NE(watermark, nullptr);
    EXPECT_TRUE(watermark->isEnabled());
    const QString pdf = e.w->currentFolderPath() + "/letter.pdf";
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n%%EOF\n");
    }
    e.w->DisplayImage(pdf);
    EXPECT_FALSE(watermark->isEnabled());
    // Kept to compare pixel by pixel after the direct call, which passes by the disabled action.
    const QImage placeholder = e.scene->picture.toImage();
    e.w->AddWatermark();  // a road that does not ask the button
    EXPECT_EQ(e.scene->picture.toImage(), placeholder);
    EXPECT_FALSE(e.w->action("saveAct")->isEnabled());
    // Leaving the mode asks nothing and writes nothing.
    e.w->EnterManageMode();
    EXPECT_TRUE(e.fx.prompter.messages().isEmpty());
    // Reads the file back from disk: the exact bytes prove that the placeholder was not written
    // over it.
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("%PDF-1.4\n%%EOF\n"));
    f.close();

    // A picture again: the mark is drawn.
    e.w->EnterEditMode();
    e.w->DisplayImage(e.page);
    EXPECT_TRUE(watermark->isEnabled());
    const QImage page = e.scene->picture.toImage();
    watermark->trigger();
    EXPECT_NE(e.scene->picture.toImage(), page);
    EXPECT_TRUE(e.w->action("saveAct")->isEnabled());
}

TEST(ScannerEditing, EditingSwitchAndRestore)
{
    EditFixture e;
    ASSERT_TRUE(e.open(QSize(800, 600)));
    e.w->DisableEditBtns(true);
    for (const QString &name : scanner::editCommandNames()) {
        // A name may belong to an action or to a widget of the bars, and is looked up in that
        // order. A name found in neither fails the test, so the list cannot keep entries that no
        // longer exist.
        if (QAction *a = e.w->action(name))
            EXPECT_FALSE(a->isEnabled()) << name.toStdString();
        else if (QWidget *w = e.w->barWidget(name))
            EXPECT_FALSE(w->isEnabled()) << name.toStdString();
        else
            ADD_FAILURE() << "no entry " << name.toStdString();
    }
    e.w->DisableEditBtns(false);
    EXPECT_TRUE(e.w->action("mirrorHAct")->isEnabled());
    EXPECT_TRUE(e.w->barWidget("clearButton")->isEnabled());
    // Switching editing on again must not enable Save, because the page has not been changed.
    EXPECT_FALSE(e.w->action("saveAct")->isEnabled());

    // Turned and annotated, then restored: the file as saved, no items.
    auto *list = e.w->findChild<ImageListWin *>("imageList");
    // The page was written by the test itself, so the list has to read the folder before there is
    // a thumbnail to select. Both waits are needed, as selecting needs a thumbnail and the steps
    // after need the page to be current.
    list->LoadImages();
    ASSERT_TRUE(waitFor([&] { return !list->thumbnails.isEmpty(); }, 5000));
    list->SelectFirstImage();
    ASSERT_TRUE(waitFor([&] { return e.w->currentImageFile() == e.page; }, 5000));
    e.w->action("turnRightAct")->trigger();
    e.shape(QRectF(10, 10, 50, 50), 0);
    ASSERT_EQ(e.scene->picture.size(), QSize(600, 800));
    ASSERT_TRUE(e.w->action("restoreAct")->isEnabled());
    e.w->action("restoreAct")->trigger();
    EXPECT_TRUE(waitFor([&] { return e.scene->picture.size() == QSize(800, 600); }, 5000));
    // After the right turn the red part lay top right, so a red pixel at the top left shows that
    // the page is back as saved and not merely resized.
    EXPECT_EQ(e.scene->picture.toImage().pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_TRUE(e.scene->items().isEmpty());
    EXPECT_FALSE(e.w->action("saveAct")->isEnabled());

    // "Clear" removes every item.
    e.shape(QRectF(10, 10, 50, 50), 0);
    qobject_cast<QToolButton *>(e.w->barWidget("clearButton"))->click();
    EXPECT_TRUE(e.scene->items().isEmpty());
}

TEST(ScannerEditing, MenuEntriesReachTheScene)
{
    EditFixture e;
    ASSERT_TRUE(e.open(QSize(400, 300)));
    auto *fill = qobject_cast<QToolButton *>(e.w->barWidget("fillColorButton"));
    ASSERT_TRUE(fill && fill->menu());
    // A pixmap or icon gets a new cache key when its content is replaced, so comparing keys shows
    // that the button was painted again.
    const qint64 iconBefore = fill->icon().cacheKey();
    QAction *chosen = nullptr;
    // Looks for an opaque colour other than the current one; choosing the current entry again
    // would prove nothing. If several fit, the last is taken.
    for (QAction *a : fill->menu()->actions())
        if (a != e.w->currentMenuEntry("fillColorButton") && a->data().value<QColor>().alpha() == 255)
            chosen = a;
    ASSERT_TRUE(chosen);
    chosen->trigger();
    EXPECT_EQ(e.w->currentMenuEntry("fillColorButton"), chosen);
    EXPECT_EQ(e.w->settingsRecord().fillColor, chosen->data().value<QColor>());
    EXPECT_NE(fill->icon().cacheKey(), iconBefore);

    auto *eraseSize = qobject_cast<QToolButton *>(e.w->barWidget("eraseSizeButton"));
    ASSERT_TRUE(eraseSize && eraseSize->menu());
    QAction *size = eraseSize->menu()->actions().last();
    size->trigger();
    // The entry's number is cut to a whole one before it is stored, in the same field that sets
    // the side of the eraser cursor.
    EXPECT_EQ(e.w->settingsRecord().Info33, int(size->data().toDouble()));
}
