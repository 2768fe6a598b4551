// The main window's annotation tools over its scenes: tool choice, move and
// pass-through, stacking, hiding, clearing, style values, fonts and texts.
#include "FakeViewHost.h"

#include "pictor/DiagramScene.h"
#include "pictor/DiagramScene2.h"
#include "pictor/MainWindow.h"
#include "pictor/QMyView.h"

#include "presenter/Arrow.h"
#include "presenter/DiagramItem.h"
#include "presenter/DiagramTextItem.h"
#include "presenter/WorkModes.h"

#include "pictor_testsupport/WindowTest.h"

#include "platform/RegistryStore.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontComboBox>
#include <QGraphicsProxyWidget>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace pictor_test;

// A window that notes the drawing layer's calls (the layer's slots belong to
// another part of the window).
class RecordingWindow : public MainWindow {
    Q_OBJECT
public:
    using MainWindow::MainWindow;
    // Arguments in call order, so {true} means one request to open the layer, {false} one request
    // to close it, and an empty list no request. The overrides record and do not call the base
    // class, so nothing else happens when the window makes these calls.
    QList<bool> shown;
    QList<bool> passThrough;

public slots:
    void ShowViewForDrawing(bool on) override { shown << on; }
    void TransViewForDrawing(bool on) override { passThrough << on; }
};

namespace {

// The window's tool button with this object name.
QToolButton *toolButton(MainWindow *window, const char *name)
{
    return namedChild<QToolButton>(window, name);
}

// Builds the text without a parent; addItem() then hands it to the scene, which deletes it along
// with its other items. The text enters the scene directly, so the scene's own insertion steps and
// signals do not run, and a test that needs them connects or emits them itself.
DiagramTextItem *addText(QGraphicsScene *scene, const QString &text, QPointF pos = {}, double z = 0)
{
    auto *item = new DiagramTextItem(nullptr);
    item->setPlainText(text);
    item->setPos(pos);
    item->setZValue(z);
    scene->addItem(item);
    return item;
}

// The selectable flag is set here because Qt ignores setSelected(true) on an item without it, and
// the tests below would then act on an empty selection.
DiagramItem *addShape(QGraphicsScene *scene)
{
    auto *item = new DiagramItem(DiagramItem::Rect, nullptr);
    item->setFlag(QGraphicsItem::ItemIsSelectable);
    scene->addItem(item);
    return item;
}

// Finds a menu entry by the value it carries rather than by its label. The result is null when no
// entry has that value, and the callers trigger it unchecked, so pass a value the button's menu
// offers.
QAction *entryWith(QToolButton *button, const QVariant &value)
{
    for (QAction *a : button->menu()->actions())
        if (a->data() == value)
            return a;
    return nullptr;
}

// Builds its window as a RecordingWindow, so the tests can read shown and passThrough after a
// command.
class MainWindowAnnotationTest : public WindowTestOf<RecordingWindow> {
protected:
    // Hides the base class's build() and adds a faked keyboard to the window it makes. The first
    // lambda plays the program start and counts it in starts, the second answers whether the
    // program still runs from keyboardRuns, so no real process is involved.
    RecordingWindow *build()
    {
        WindowTestOf::build();
        starts = 0;
        window->useOnScreenKeyboard(std::make_unique<pictor::OnScreenKeyboard>(
            QStringLiteral("keyboard"),
            [this](const QString &, qint64 *pid) {
                *pid = 4242;
                // Reporting success together with a positive process id makes the starter believe
                // that it has a keyboard of its own to ask about at the next selection.
                ++starts;
                return true;
            },
            [this](qint64) { return keyboardRuns; }));
        return window.get();
    }
    // The edit scene and its view, as the work modes make them.
    DiagramScene2 *addEditScene()
    {
        // Sets editView, which is null until this call, so a test must add the edit scene before
        // it touches the view.
        editView = editViewOf(window);
        viewHost.mode = 2;
        return window->editModeScene();
    }
    FakeViewHost viewHost;
    pictor::QMyView *editView = nullptr;
    int starts = 0;
    // What the faked run check answers. Tests flip it to play a keyboard that is still open (true)
    // or has been closed by the user (false).
    bool keyboardRuns = false;
};

}  // namespace

// Clicks a checkable button that is already on. The click itself turns it off, so the tool stays
// chosen only if the window's slot turns it back on and leaves mode, item type and cursor as they
// were.
TEST_F(MainWindowAnnotationTest, ClickingTheCheckedToolAgainKeepsIt)
{
    RecordingWindow *w = build();
    toolButton(w, "rectBtn")->click();
    toolButton(w, "ellipseBtn")->click();
    EXPECT_FALSE(toolButton(w, "rectBtn")->isChecked());
    toolButton(w, "ellipseBtn")->click();  // unchecks it, the slot checks it again
    EXPECT_TRUE(toolButton(w, "ellipseBtn")->isChecked());
    // Adding the bools counts the checked buttons of the whole group: a tool left on beside the
    // ellipse would give 2, and losing the ellipse would give 0.
    int checked = 0;
    for (QAbstractButton *b : namedChild<QButtonGroup>(w, "shapeGroup")->buttons())
        checked += b->isChecked();
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(w->activeScene()->mode(), AnnotatingScene::ShapeMode);
    EXPECT_EQ(w->activeScene()->itemType(), DiagramItem::Ellipse);
    EXPECT_EQ(w->activeView()->cursor().shape(), Qt::CrossCursor);
    EXPECT_FALSE(w->moveToolAct->isChecked());
    EXPECT_EQ(w->activeView()->dragMode(), QGraphicsView::NoDrag);
}

TEST_F(MainWindowAnnotationTest, ToolsSetModeTypeAndCursor)
{
    RecordingWindow *w = build();
    // The eraser's edge length in pixels. It is set before the click because the cursor is made
    // when the tool is chosen: 40 gives a 40 by 40 pixmap.
    w->config.Info33 = 40;
    toolButton(w, "textBtn")->click();
    EXPECT_EQ(w->activeScene()->mode(), AnnotatingScene::TextMode);
    EXPECT_EQ(w->activeView()->cursor().shape(), Qt::IBeamCursor);
    toolButton(w, "eraserBtn")->click();
    EXPECT_EQ(w->activeScene()->mode(), AnnotatingScene::EraseMode);
    EXPECT_EQ(w->activeView()->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(w->activeView()->cursor().pixmap().size(), QSize(40, 40));
    toolButton(w, "freeHandBtn")->click();
    EXPECT_EQ(w->activeScene()->mode(), AnnotatingScene::ShapeMode);
    EXPECT_EQ(w->activeScene()->itemType(), DiagramItem::FreeHand);
    // The pen's hot spot is the bottom left pixel of its picture, at x 0 and y height - 1; a
    // picture 32 pixels high would give (0, 31). A null pixmap has height 0 and would make the
    // expected point meaningless, so its loading is asserted first.
    const QPixmap pen(QStringLiteral(":/images/pen4.png"));
    ASSERT_FALSE(pen.isNull());
    EXPECT_EQ(w->activeView()->cursor().hotSpot(), QPoint(0, pen.height() - 1));
    toolButton(w, "triangleBtn")->click();
    EXPECT_EQ(w->activeScene()->itemType(), DiagramItem::Triangle);
    EXPECT_FALSE(toolButton(w, "eraserBtn")->isChecked());
}

// Checks per work mode whether choosing a tool asks for the drawing layer. The exact list is
// compared, so a second request in the same click would fail as well.
TEST_F(MainWindowAnnotationTest, DrawingLayerOpensOutsideScanAndEditModes)
{
    RecordingWindow *w = build();
    struct Case {
        int mode;
        bool opens;
    };
    // Modes 0 and 2 are the scan and edit modes, where the shape tool must leave the layer alone;
    // the other three must open it. The mode number is printed with a failure, since the cases
    // share one line.
    for (const Case &c : {Case{0, false}, Case{2, false}, Case{6, true}, Case{7, true}, Case{10, true}}) {
        w->shown.clear();
        w->setWorkModeOnly(c.mode);
        // From the second case on rectBtn is already checked, so these clicks also show that
        // choosing the same tool again still asks for the layer.
        toolButton(w, "rectBtn")->click();
        EXPECT_EQ(w->shown, c.opens ? QList<bool>{true} : QList<bool>{}) << c.mode;
    }
    // "Move" opens it in scan mode too, not in edit mode.
    for (const Case &c : {Case{0, true}, Case{6, true}, Case{2, false}}) {
        w->shown.clear();
        w->setWorkModeOnly(c.mode);
        // Puts the action back to unchecked without emitting triggered(), so the trigger below
        // turns it on in each round. Without this the second round would start from the checked
        // action the first one left.
        w->moveToolAct->setChecked(false);
        w->moveToolAct->trigger();
        EXPECT_EQ(w->shown, c.opens ? QList<bool>{true} : QList<bool>{}) << c.mode;
    }
}

TEST_F(MainWindowAnnotationTest, MoveEndsTheToolsAndStaysChecked)
{
    RecordingWindow *w = build();
    w->setWorkModeOnly(presenter::CameraMode);
    // Switched on by hand, without a click, so that its being off further down can be put down to
    // the tool changes.
    w->selectAreaBtn->setChecked(true);
    toolButton(w, "ellipseBtn")->click();
    w->moveToolAct->trigger();
    EXPECT_TRUE(w->moveToolAct->isChecked());
    EXPECT_FALSE(toolButton(w, "ellipseBtn")->isChecked());
    EXPECT_FALSE(w->selectAreaBtn->isChecked());
    EXPECT_EQ(w->activeScene()->mode(), AnnotatingScene::MoveMode);
    EXPECT_EQ(w->activeView()->cursor().shape(), Qt::ArrowCursor);
    w->moveToolAct->trigger();  // a click that unchecks it
    EXPECT_TRUE(w->moveToolAct->isChecked());

    // Edit mode: the edit view scrolls by hand while moving.
    DiagramScene2 *edit = addEditScene();
    w->setWorkModeOnly(presenter::EditMode);
    // Calls the method behind the action directly. Turning the mode on must reach both the edit
    // view's drag mode and the edit scene's mode; turning it off must restore NoDrag and uncheck
    // the action.
    w->setMoveMode(true);
    EXPECT_EQ(editView->dragMode(), QGraphicsView::ScrollHandDrag);
    EXPECT_EQ(edit->mode(), AnnotatingScene::MoveMode);
    w->setMoveMode(false);
    EXPECT_EQ(editView->dragMode(), QGraphicsView::NoDrag);
    EXPECT_FALSE(w->moveToolAct->isChecked());
}

// Starts from a checked action. The first trigger would uncheck it, and the window checks it again
// without a pass-through request; only a trigger that goes from unchecked to checked records one.
TEST_F(MainWindowAnnotationTest, BackCannotBeUncheckedAndPassesTheMouseThrough)
{
    RecordingWindow *w = build();
    ASSERT_TRUE(w->mouseToolAct->isChecked());
    w->mouseToolAct->trigger();
    EXPECT_TRUE(w->mouseToolAct->isChecked());
    EXPECT_TRUE(w->passThrough.isEmpty());
    // setChecked() does not emit triggered(), so this changes the state alone and the single
    // recorded true comes from the trigger that follows.
    w->mouseToolAct->setChecked(false);
    w->mouseToolAct->trigger();
    EXPECT_EQ(w->passThrough, QList<bool>{true});
}

// Follows the pointer group through a text insertion. Button 1 selects the line mode and button 3
// the move mode, and the group's choice has to survive while the text tool is in use.
TEST_F(MainWindowAnnotationTest, PointerGroupAndTextInsertion)
{
    RecordingWindow *w = build();
    namedChild<QButtonGroup>(w, "pointerGroup")->button(1)->click();
    EXPECT_EQ(w->activeScene()->mode(), AnnotatingScene::LineMode);
    toolButton(w, "textBtn")->click();
    ASSERT_TRUE(toolButton(w, "textBtn")->isChecked());
    auto *text = addText(w->activeScene(), QStringLiteral("x"));
    // Emitted by hand in place of the scene's own insertion. The window answers by unchecking the
    // text tool and returning to the mode of the pointer button that is still checked, here button
    // 1.
    emit w->activeScene()->textInserted(text);
    EXPECT_FALSE(toolButton(w, "textBtn")->isChecked());
    EXPECT_EQ(w->activeScene()->mode(), AnnotatingScene::LineMode);  // back to the line pointer
    // Sets a drag mode that button 3 must undo. Without this line the NoDrag check below would
    // hold even if the button did nothing to the view.
    w->activeView()->setDragMode(QGraphicsView::ScrollHandDrag);
    namedChild<QButtonGroup>(w, "pointerGroup")->button(3)->click();
    EXPECT_EQ(w->activeScene()->mode(), AnnotatingScene::MoveMode);
    EXPECT_EQ(w->activeView()->dragMode(), QGraphicsView::NoDrag);
}

// The eraser's size is multiplied by the edit view's zoom in edit mode and taken as it is
// elsewhere. With size 20 and zoom 1.5 the cursor is 30 by 30 with its hot spot at 15, 15.
TEST_F(MainWindowAnnotationTest, EraserCursorFollowsTheEditZoom)
{
    RecordingWindow *w = build();
    addEditScene();
    editView->zoom(2, 0, 1.5, QPointF(), 0);
    ASSERT_DOUBLE_EQ(editView->zoomFactor(), 1.5);
    w->config.Info33 = 20;
    w->setWorkModeOnly(presenter::EditMode);
    QCursor cursor = w->EraseCursor();
    EXPECT_EQ(cursor.pixmap().size(), QSize(30, 30));
    EXPECT_EQ(cursor.hotSpot(), QPoint(15, 15));
    // The edit view keeps its zoom of 1.5, yet outside edit mode the size stays 20 and the hot
    // spot 10, 10. The hot spot remains the centre in both cases.
    w->setWorkModeOnly(presenter::CameraMode);
    cursor = w->EraseCursor();
    EXPECT_EQ(cursor.pixmap().size(), QSize(20, 20));
    EXPECT_EQ(cursor.hotSpot(), QPoint(10, 10));
}

// To the front means 0.1 above the highest overlapping annotation, to the back 0.1 below the
// lowest. The two other texts are shifted by just 10 and 5 pixels, so both overlap the moved one.
TEST_F(MainWindowAnnotationTest, FrontAndBackOverTheOverlappingItems)
{
    RecordingWindow *w = build();
    QGraphicsScene *scene = w->activeScene();
    auto *moved = addText(scene, QStringLiteral("MMMMMMMM"), QPointF(5000, 5000), 1);
    moved->setSelected(true);
    addText(scene, QStringLiteral("MMMMMMMM"), QPointF(5010, 5000), 0.5);
    addText(scene, QStringLiteral("MMMMMMMM"), QPointF(5000, 5005), 2);
    auto *other = scene->addRect(QRectF(4990, 4990, 50, 50));
    other->setZValue(9);  // not an annotation: passed over
    // The overlapping texts lie at 0.5 and 2, so the result is 2 + 0.1 = 2.1. Had the plain
    // rectangle at 9 counted, it would be 9.1.
    w->bringToFrontAct->trigger();
    EXPECT_DOUBLE_EQ(moved->zValue(), 2.1);

    // Lowers the neighbours for the second half: the text at 2 goes to 0 and the one at 0.5 to -1.
    // The lowest is then -1, and sending back must give -1 - 0.1 = -1.1.
    for (QGraphicsItem *item : moved->collidingItems())
        if (item != other)
            item->setZValue(item->zValue() > 1 ? 0 : -1);
    w->sendToBackAct->trigger();
    EXPECT_DOUBLE_EQ(moved->zValue(), -1.1);

    // Placed far from the other texts, so it overlaps none of them. With nothing to compare
    // against, both commands set the z value to 0, whether it was 5 or -5 before.
    auto *alone = addText(scene, QStringLiteral("x"), QPointF(-9000, -9000), 5);
    scene->clearSelection();
    alone->setSelected(true);
    w->bringToFront();
    EXPECT_EQ(alone->zValue(), 0);
    alone->setZValue(-5);
    w->sendToBack();
    EXPECT_EQ(alone->zValue(), 0);
    scene->clearSelection();
    w->bringToFront();  // nothing selected: nothing happens
}

// Deleting hides selected texts and shapes but keeps them in the scene. The area frame and the
// scene's picture are selected as well, and the command has to pass them over.
TEST_F(MainWindowAnnotationTest, DeleteOnlyHides)
{
    RecordingWindow *w = build();
    DiagramScene *scene = w->activeScene();
    auto *text = addText(scene, QStringLiteral("note"));
    auto *shape = addShape(scene);
    auto *area = addShape(scene);
    scene->setAreaItem(area);
    QGraphicsItem *picture = scene->pictureItem();
    // Qt refuses to select an item that is hidden or lacks this flag. Both calls are needed, or
    // the picture would never be in the selection and its check would prove nothing.
    picture->setFlag(QGraphicsItem::ItemIsSelectable);
    picture->show();
    // The casts give the list a single element type, without which the braces could not be
    // deduced.
    for (QGraphicsItem *item : {static_cast<QGraphicsItem *>(text), static_cast<QGraphicsItem *>(shape),
                                static_cast<QGraphicsItem *>(area), picture})
        item->setSelected(true);
    w->deleteItemAct->trigger();
    EXPECT_FALSE(text->isVisible());
    EXPECT_FALSE(shape->isVisible());
    EXPECT_TRUE(area->isVisible());
    EXPECT_TRUE(picture->isVisible());
    // Still being in the scene is what tells hiding from removal; isVisible() alone could not show
    // it.
    EXPECT_EQ(text->scene(), scene);
    EXPECT_EQ(shape->scene(), scene);
}

// In edit mode a deleted shape gives up its arrows, which leave the scene, while the shape itself
// is just hidden. An arrow that is also selected may therefore be gone before a walk over the
// selection gets to it.
TEST_F(MainWindowAnnotationTest, DeleteInEditModeDropsTheShapesArrowsEvenWhenSelected)
{
    RecordingWindow *w = build();
    DiagramScene2 *edit = addEditScene();
    w->setWorkModeOnly(presenter::EditMode);
    // Selected shapes with selected arrows: the selection lists them in no
    // particular order, so with sixteen pairs some arrow comes after its shape.
    QList<DiagramItem *> shapes;
    QList<Arrow *> arrows;
    for (int i = 0; i < 16; ++i) {
        auto *shape = addShape(edit);
        auto *arrow = new Arrow(QLineF(0, 0, 10 + i, 10), nullptr);
        // The arrow needs the flag for the same reason as the shapes: without it the selection
        // would hold no arrows, and the order of shape and arrow would not be tried.
        arrow->setFlag(QGraphicsItem::ItemIsSelectable);
        edit->addItem(arrow);
        shape->addArrow(arrow);
        shape->setSelected(true);
        arrow->setSelected(true);
        shapes << shape;
        arrows << arrow;
    }
    auto *text = addText(edit, QStringLiteral("t"));
    text->setSelected(true);
    w->deleteItemAct->trigger();
    for (DiagramItem *shape : shapes) {
        EXPECT_FALSE(shape->isVisible());
        // The shape's own list must be emptied too, or it would go on pointing to arrows that are
        // no longer in the scene.
        EXPECT_TRUE(shape->arrows.isEmpty());
        EXPECT_EQ(shape->scene(), edit);
    }
    // Looks for arrows by type among the items the scene still holds, so no pointer to a removed
    // arrow is followed.
    for (QGraphicsItem *item : edit->items())
        EXPECT_NE(item->type(), int(Arrow::Type));
    EXPECT_FALSE(text->isVisible());
    EXPECT_EQ(text->scene(), edit);
}

// Clearing differs from deleting: the items leave the scene, hidden ones included, instead of
// being hidden. The area frame and the background pixmap remain, and the drawing layer is asked to
// close.
TEST_F(MainWindowAnnotationTest, ClearInEditModeKeepsOnlyTheAreaFrame)
{
    RecordingWindow *w = build();
    DiagramScene2 *edit = addEditScene();
    w->setWorkModeOnly(presenter::EditMode);
    addText(edit, QStringLiteral("visible"));
    addText(edit, QStringLiteral("hidden"))->hide();
    addShape(edit);
    auto *area = addShape(edit);
    edit->setAreaItem(area);
    auto *pane = w->activeScene();
    auto *paneText = addText(pane, QStringLiteral("pane"));
    edit->setBackgroundPixmap(QPixmap(10, 10));
    toolButton(w, "clearBtn")->click();
    EXPECT_EQ(w->shown, QList<bool>{false});
    // items() also lists child items, so the area frame counts as itself plus its children. The
    // sum stays right whatever number of children the frame has.
    EXPECT_EQ(edit->items().size(), 1 + area->childItems().size());
    EXPECT_TRUE(edit->items().contains(area));
    EXPECT_EQ(edit->areaRect(), area);
    EXPECT_FALSE(edit->backgroundPixmap().isNull());
    EXPECT_EQ(paneText->scene(), pane);  // the current pane is not touched
}

// Outside edit mode the command works on the drawing layer and takes its area frame away too,
// unlike in edit mode. Items the scene owned from the start must survive, since it goes on using
// them.
TEST_F(MainWindowAnnotationTest, ClearOutsideEditModeEmptiesTheDrawingLayerOfUserItemsOnly)
{
    RecordingWindow *w = build();
    DiagramScene *layer = w->drawingLayerScene();
    // Taken before the test adds anything, this is the exact set that must be left after clearing.
    const QList<QGraphicsItem *> own = layer->items();
    ASSERT_FALSE(own.isEmpty());  // its picture, video and pane bar
    addText(layer, QStringLiteral("a"));
    addShape(layer)->hide();
    auto *area = addShape(layer);
    layer->setAreaItem(area);
    auto *paneText = addText(w->activeScene(), QStringLiteral("pane"));
    w->setWorkModeOnly(presenter::CameraMode);
    w->deleteAllItem();
    EXPECT_EQ(w->shown, QList<bool>{false});
    // The frame was removed with the other items, so the scene must also forget its pointer to it.
    EXPECT_EQ(layer->areaRect(), nullptr);
    QList<QGraphicsItem *> left = layer->items();
    // items() returns stacking order, which clearing may change. Sorting both lists by pointer
    // compares them as sets.
    std::sort(left.begin(), left.end());
    QList<QGraphicsItem *> expected = own;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(layer->pictureItem()->scene(), layer);
    EXPECT_EQ(paneText->scene(), w->activeScene());
    // The layer still shows a picture afterwards.
    layer->ShowImage(QImage(64, 48, QImage::Format_RGB32));
}

// Puts two shapes and a text into four scenes and selects one shape and the text in each. The
// style commands must change the selected items of the drawing layer, the edit scene and the
// active pane, and leave pane 2 alone.
TEST_F(MainWindowAnnotationTest, StyleValuesReachTheSelectedItemsOfTheThreeScenesOnly)
{
    RecordingWindow *w = build();
    DiagramScene2 *edit = addEditScene();
    w->setWorkModeOnly(presenter::CameraMode);
    struct Pair {
        DiagramItem *selected, *unselected;
        DiagramTextItem *text;
    };
    // The order matters: the first three scenes are to be reached and the last is the control,
    // which the loop below tells apart by index.
    QList<QGraphicsScene *> scenes = {w->drawingLayerScene(), edit, w->activeScene(), w->paneScene(2)};
    QList<Pair> pairs;
    for (QGraphicsScene *s : scenes) {
        Pair p{addShape(s), addShape(s), addText(s, QStringLiteral("t"))};
        p.selected->setSelected(true);
        p.text->setSelected(true);
        pairs << p;
    }
    // A shape fresh from its constructor supplies the expected values for untouched items, so a
    // change of the defaults needs no edit here.
    const DiagramItem reference(DiagramItem::Rect, nullptr);

    entryWith(toolButton(w, "lineSizeBtn"), 30)->trigger();
    entryWith(toolButton(w, "lineColorBtn"), QColor(Qt::blue))->trigger();
    entryWith(toolButton(w, "fillColorBtn"), QColor(Qt::yellow))->trigger();
    entryWith(toolButton(w, "transparencyBtn"), 70)->trigger();
    entryWith(toolButton(w, "textColorBtn"), QColor(Qt::red))->trigger();
    entryWith(toolButton(w, "eraseSizeBtn"), 25)->trigger();
    for (int i = 0; i < pairs.size(); ++i) {
        const bool reached = i < 3;
        SCOPED_TRACE(i);
        const Pair &p = pairs[i];
        EXPECT_EQ(p.selected->lineWidth, reached ? 30 : reference.lineWidth);
        EXPECT_EQ(p.selected->lineColor, reached ? QColor(Qt::blue) : reference.lineColor);
        EXPECT_EQ(p.selected->fillColor, reached ? QColor(Qt::yellow) : reference.fillColor);
        EXPECT_EQ(p.selected->alpha, reached ? 70 : reference.alpha);
        EXPECT_EQ(p.unselected->lineWidth, reference.lineWidth);
        EXPECT_EQ(p.unselected->lineColor, reference.lineColor);
        EXPECT_EQ(p.unselected->alpha, reference.alpha);
        // rgb() leaves the alpha part out, so the check concerns the text's colour and would not
        // notice a change in its opacity.
        EXPECT_EQ(p.text->defaultTextColor().rgb(), reached ? QColor(Qt::red).rgb() : QColor(Qt::black).rgb());
        // The list holds plain QGraphicsScene pointers, but its four entries are annotating
        // scenes, which is what makes this static cast valid. An eraser size of 100 is the value
        // of a scene the command did not reach.
        auto *scene = static_cast<AnnotatingScene *>(scenes[i]);
        EXPECT_EQ(scene->eraserSize(), reached ? 25 : 100);
    }
    // Besides reaching the items, the chosen values are kept in the configuration: line width in
    // Info26, transparency in Info32 and eraser size in Info33.
    EXPECT_EQ(w->config.Info26, 30);
    EXPECT_EQ(w->config.Info32, 70);
    EXPECT_EQ(w->config.Info33, 25);
    EXPECT_EQ(w->config.lineColor, QColor(Qt::blue));
    // The menu has to mark the chosen entry as its default and check it, so the button reflects
    // the last choice.
    QAction *lineSize = toolButton(w, "lineSizeBtn")->menu()->defaultAction();
    ASSERT_NE(lineSize, nullptr);
    EXPECT_EQ(lineSize->data().toInt(), 30);
    EXPECT_TRUE(lineSize->isChecked());

    // With the eraser chosen, a new size renews the view's cursor.
    toolButton(w, "eraserBtn")->click();
    entryWith(toolButton(w, "eraseSizeBtn"), 60)->trigger();
    EXPECT_EQ(w->activeView()->cursor().pixmap().size(), QSize(60, 60));
}

// handleFontChange() puts a font together from the buttons and both combo boxes and gives it to
// the selected text. The second text is not selected and must keep its font.
TEST_F(MainWindowAnnotationTest, FontBarBuildsTheTextFont)
{
    RecordingWindow *w = build();
    auto *text = addText(w->activeScene(), QStringLiteral("abc"));
    auto *other = addText(w->activeScene(), QStringLiteral("def"));
    text->setSelected(true);
    const QFont before = other->font();
    w->boldBtn->setChecked(true);
    w->underlineBtn->setChecked(true);
    namedChild<QComboBox>(w, "fontSizeCombo")->setEditText(QStringLiteral("30"));
    w->handleFontChange();
    EXPECT_EQ(text->font().pointSize(), 30);
    // 75 is the bold and 50 the normal weight on the 0 to 99 scale this test expects of QFont.
    EXPECT_EQ(text->font().weight(), 75);
    EXPECT_TRUE(text->font().underline());
    EXPECT_FALSE(text->font().italic());
    EXPECT_EQ(text->font().family(), namedChild<QFontComboBox>(w, "fontCombo")->currentFont().family());
    EXPECT_EQ(other->font(), before);
    EXPECT_EQ(w->config.textPointSize, 30);
    // A size that is not a number falls back to the point size of the font combo's current font,
    // instead of giving the text a size of 0.
    namedChild<QComboBox>(w, "fontSizeCombo")->setEditText(QStringLiteral("x"));
    w->boldBtn->setChecked(false);
    w->handleFontChange();
    EXPECT_EQ(text->font().pointSize(), namedChild<QFontComboBox>(w, "fontCombo")->currentFont().pointSize());
    EXPECT_EQ(text->font().weight(), 50);
}

// Runs the opposite way to the font bar test: the selected text's font sets the buttons and the
// size box. Selecting also opens the bars and starts the keyboard, unless the one started before
// still runs.
TEST_F(MainWindowAnnotationTest, SelectingATextShowsItsFontBarsAndOneKeyboard)
{
    RecordingWindow *w = build();
    w->setWorkModeOnly(presenter::CameraMode);
    DiagramScene *scene = w->activeScene();
    auto *text = addText(scene, QStringLiteral("hello"));
    QFont font = text->font();
    font.setPointSize(22);
    font.setItalic(true);
    font.setWeight(QFont::Bold);
    text->setFont(font);
    // The text was put into the scene by hand, so the link from its selection signal to the scene
    // is made here. Without it the window would not hear of the selection.
    QObject::connect(text, &DiagramTextItem::selectedChange, scene, &AnnotatingScene::itemSelected);
    text->setSelected(true);
    EXPECT_TRUE(w->boldBtn->isChecked());
    EXPECT_TRUE(w->italicBtn->isChecked());
    EXPECT_FALSE(w->underlineBtn->isChecked());
    EXPECT_EQ(namedChild<QComboBox>(w, "fontSizeCombo")->currentText(), QStringLiteral("22"));
    EXPECT_TRUE(w->fontBarDock.isVisible());
    EXPECT_TRUE(w->pointerBarDock.isVisible());
    EXPECT_EQ(starts, 1);
    // From here the faked check reports a running keyboard, so the next selection must not raise
    // starts above 1. Setting it back to false plays a closed keyboard, and the selection after
    // that starts a second one.
    keyboardRuns = true;
    text->setSelected(false);
    EXPECT_FALSE(w->fontBarDock.isVisible());
    EXPECT_EQ(text->textInteractionFlags(), Qt::NoTextInteraction);
    text->setSelected(true);
    EXPECT_EQ(starts, 1);  // ours still runs
    keyboardRuns = false;
    text->setSelected(false);
    text->setSelected(true);
    EXPECT_EQ(starts, 2);
    text->setSelected(false);
    // Lets queued work run first, so that a removal put off to the event loop has a chance to show
    // before the scene is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(text->scene(), scene);  // a text with words stays
}

// A text of nothing but spaces and line breaks counts as blank and is destroyed when it loses the
// selection. The test goes through two work modes, the second of them edit mode.
TEST_F(MainWindowAnnotationTest, DeselectingABlankTextDestroysIt)
{
    RecordingWindow *w = build();
    for (int mode : {6, 2}) {
        w->setWorkModeOnly(mode);
        QGraphicsScene *scene = w->activeScene();
        // QPointer turns null when the object is destroyed, which makes the destruction visible
        // without touching the freed item.
        QPointer<DiagramTextItem> blank = addText(scene, QStringLiteral("   \n  \n "));
        QObject::connect(blank.data(), &DiagramTextItem::selectedChange, w->activeScene(),
                         &AnnotatingScene::itemSelected);
        blank->setSelected(true);
        blank->setSelected(false);
        // The text may be destroyed some time after the deselection, so the test polls for up to
        // 2000 ms. The assertion stops here if the text is still alive.
        ASSERT_TRUE(waitFor([&] { return blank.isNull(); }, 2000)) << mode;
        for (QGraphicsItem *item : scene->items())
            EXPECT_NE(item->type(), int(DiagramTextItem::Type)) << mode;
    }
}

TEST_F(MainWindowAnnotationTest, TextToolbarAndBackgroundButtons)
{
    RecordingWindow *w = build();
    w->setWorkModeOnly(presenter::CameraMode);
    w->showTextToolbar(true, QPoint(300, 200));
    EXPECT_TRUE(w->fontBarDock.isVisible());
    EXPECT_TRUE(w->pointerBarDock.isVisible());
    EXPECT_EQ(w->fontBarDock.pos(), QPoint(300, 200));
    w->showTextToolbar(false, QPoint());
    EXPECT_FALSE(w->fontBarDock.isVisible());
    w->setWorkModeOnly(presenter::EditMode);
    // In edit mode the same call must leave the bar closed, so visibility depends on the work mode
    // as well as on the argument.
    w->showTextToolbar(true, QPoint(10, 10));
    EXPECT_FALSE(w->fontBarDock.isVisible());

    // A group of the test's own, unknown to the window. The handler has just the button it is
    // given to go by, with its text and its group.
    QButtonGroup group;
    QToolButton blue, grey;
    blue.setText(QStringLiteral("Blue Grid"));
    grey.setText(QStringLiteral("Gray Grid"));
    for (QToolButton *b : {&blue, &grey}) {
        b->setCheckable(true);
        b->setChecked(true);
        group.addButton(b);
    }
    // An exclusive group would uncheck one of the two by itself. With that off, grey can be
    // checked beside blue, and its being unchecked afterwards is the handler's work.
    group.setExclusive(false);
    grey.setChecked(true);
    w->backgroundButtonGroupClicked(&blue);
    EXPECT_FALSE(grey.isChecked());
    const QImage tile = w->activeScene()->backgroundBrush().textureImage();
    ASSERT_FALSE(tile.isNull());
    // Images are compared in a common format, because the brush may hold the tile in another pixel
    // format than the file.
    EXPECT_EQ(tile, QImage(QStringLiteral(":/images/background1.png")).convertToFormat(tile.format()));
}

// Without a stored value the program is "onboard". The setting is picked up when a window is
// built, so a second window is made after it is written, and the inner scope ends the first one
// before that.
TEST_F(MainWindowAnnotationTest, KeyboardProgramComesFromTheUsersSettings)
{
    {
        MainWindow plain(services->services());
        ASSERT_TRUE(plain.onScreenKeyboard());
        EXPECT_EQ(plain.onScreenKeyboard()->program(), QStringLiteral("onboard"));
    }
    services->registry->setValue(platform::Hive::CurrentUser, QStringLiteral("Software\\Pictor"),
                                 QStringLiteral("OnScreenKeyboard"), QStringLiteral("/opt/kb/keys"));
    MainWindow w(services->services());
    ASSERT_TRUE(w.onScreenKeyboard());
    EXPECT_EQ(w.onScreenKeyboard()->program(), QStringLiteral("/opt/kb/keys"));
}

#include "test_main_window_annotation.moc"
