// The main window's pane layouts, focus borders and fitting.
#include "pictor/DiagramScene.h"
#include "pictor/DiagramScene2.h"
#include "pictor/MainWindow.h"
#include "pictor/PaneLayout.h"
#include "pictor/QMyView.h"
#include "pictor_testsupport/WindowTest.h"
#include "presenter/WorkModes.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGraphicsPixmapItem>
#include <QSignalSpy>
#include <QSlider>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace pictor_test;

namespace {

// The borders are compared as exact style sheet strings, so even a changed space fails a test. The
// thin frame marks a pane focused through the FocusToView calls; the thick one is expected on pane
// 1 right after ShowViews(2) or ShowViews(3), while the last pane is the active one.
const QString kNoBorder = QStringLiteral("border: 0px");
const QString kFocusBorder = QStringLiteral("border: 1px solid rgba(186, 0, 0, 100%)");
const QString kFirstPaneBorder = QStringLiteral("border: 2px solid rgba(186, 0, 0, 100%)");

// Fixture that gives each test its own window, already shown at 1280 x 800. The tests pick a work
// mode and a layout themselves, usually through compareLayout(), and then read back focus, style
// sheets, splitters or scale. The size matters beyond SetUp(): the expected trees are computed for
// the same 1280 x 800.
class PanesTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        buildShown(QSize(1280, 800));
    }
    QToolButton *countButton(int panes) const
    {
        switch (panes) {
        case 1: return window->compare1Btn;
        case 2: return window->compare2Btn;
        case 3: return window->compare3Btn;
        case 4: return window->compare4Btn;
        case 8: return window->compare8Btn;
        // Sixteen and any count not listed end up here, so callers must pass one of 1, 2, 3, 4, 8
        // or 16.
        default: return window->compare16Btn;
        }
    }
    // Compare mode with `panes` panes, the pointer tool on, as the pane-count
    // buttons leave it.
    void compareLayout(int panes)
    {
        // The mode and the tool are set before ShowViews(), so the layout is built in compare mode
        // and points can pick panes afterwards.
        window->setWorkModeOnly(presenter::CompareMode);
        window->mouseToolAct->setChecked(true);
        countButton(panes)->setChecked(true);
        window->ShowViews(panes);
        // Pending layout work has to run first, because the tests compute points from the widths
        // and heights of the panes.
        QCoreApplication::processEvents();
    }
    QStringList styleSheets() const
    {
        // The list has sixteen entries, with pane 1 at index 0. A pane without a view gets a
        // placeholder, so two snapshots can be compared entry by entry.
        QStringList styles;
        for (int pane = 1; pane <= 16; ++pane) {
            pictor::QMyView *view = paneViewOf(window, pane);
            styles << (view ? view->styleSheet() : QStringLiteral("<none>"));
        }
        return styles;
    }
    QSplitter *container() const { return namedChild<QSplitter>(window, "paneContainer"); }
    // The pane layout's splitters alive in the window (the container and the
    // inner ones).
    int paneSplitters() const
    {
        int count = 0;
        // findChildren() searches the whole widget tree, so nested splitters count too, as does a
        // splitter of an earlier layout that is still a child of the window. The names keep other
        // splitters of the window out of the count.
        for (QSplitter *splitter : window->findChildren<QSplitter *>())
            count += splitter->objectName() == QLatin1String("paneContainer")
                     || splitter->objectName().startsWith(QLatin1String("paneSplitter"));
        return count;
    }
};

// The panes of a splitter tree in the order they sit in it, and its splitters.
void walk(QSplitter *splitter, QVector<int> &panes, QList<QSplitter *> &splitters, const MainWindow &w)
{
    // The splitter is recorded before its children, which makes this a depth-first walk: the
    // container comes first, and the panes are appended left to right or top to bottom within each
    // splitter.
    splitters << splitter;
    for (int i = 0; i < splitter->count(); ++i) {
        QWidget *item = splitter->widget(i);
        if (auto *inner = qobject_cast<QSplitter *>(item)) {
            walk(inner, panes, splitters, w);
            continue;
        }
        // A view doesn't tell its pane number here, so it is found by comparing pointers. A widget
        // that is no pane view adds nothing to the list, which the caller's comparison of the
        // order would reveal if a pane were expected there.
        for (int p = 1; p <= 16; ++p)
            if (item == paneViewOf(&w, p))
                panes << p;
    }
}

TEST_F(PanesTest, EveryLayoutIsTheTreeOfItsCountWithFixedHandles)
{
    // The counts run in one and the same window, so from the second round on each layout has to
    // replace an earlier one completely.
    for (int panes : {1, 2, 3, 4, 8, 16}) {
        SCOPED_TRACE(panes);
        compareLayout(panes);
        // The container is looked up again for each count instead of being kept, as a new layout
        // may bring a new one.
        QSplitter *outer = container();
        ASSERT_NE(outer, nullptr);
        EXPECT_EQ(window->centralWidget(), outer);
        EXPECT_EQ(outer->orientation(), Qt::Horizontal);

        QVector<int> order;
        QList<QSplitter *> splitters;
        walk(outer, order, splitters, *window);
        // The widgets really found in the window are held against the order computed from the tree
        // for the same count and window size.
        EXPECT_EQ(order, pictor::panes::panesInOrder(pictor::panes::paneTree(panes, 1280, 800)));
        // Nothing of an earlier layout stays behind.
        EXPECT_EQ(paneSplitters(), splitters.size());
        for (QSplitter *splitter : splitters) {
            EXPECT_EQ(splitter->handleWidth(), 2);
            // Handles start at 1 because QSplitter keeps handle 0 hidden; handle i sits before
            // widget i.
            for (int i = 1; i < splitter->count(); ++i)
                EXPECT_FALSE(splitter->handle(i)->isEnabled()) << i;
        }
        // Views outside the layout stay hidden; those inside are shown.
        for (int p = 1; p <= 16; ++p) {
            pictor::QMyView *view = paneViewOf(window, p);
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->isVisible(), order.contains(p)) << p;
        }
        // The button of this count is disabled, the others enabled and unchecked.
        for (int other : {1, 2, 3, 4, 8, 16}) {
            QToolButton *button = countButton(other);
            EXPECT_EQ(button->isEnabled(), other != panes) << other;
            // Only the other buttons are tested for being unchecked; for the button of this count
            // the test asks just that it is disabled.
            if (other != panes) {
                EXPECT_FALSE(button->isChecked()) << other;
            }
        }
        // Compare mode: every pane starts as an empty compare pane.
        for (int pane = 1; pane <= 16; ++pane)
            EXPECT_FALSE(window->paneScene(pane)->paneToolBar()->isHidden()) << pane;
        EXPECT_NE(editViewOf(window), nullptr);
        // isHidden() reads the view's own hidden state, whereas isVisible() would also be false
        // merely because a parent is hidden.
        EXPECT_TRUE(editViewOf(window)->isHidden());
    }
}

TEST_F(PanesTest, NoPanesKeepsTheFirstViewAndSetsNoCentralWidget)
{
    window->setWorkModeOnly(presenter::ScanMode);
    window->ShowViews(0);
    EXPECT_EQ(window->centralWidget(), nullptr);
    EXPECT_EQ(paneSplitters(), 0);
    ASSERT_NE(paneViewOf(window, 1), nullptr);
    // With a count of 0 only pane 1 has a view. Code that runs in this state must expect null for
    // panes 2 to 16.
    for (int pane = 2; pane <= 16; ++pane)
        EXPECT_EQ(paneViewOf(window, pane), nullptr) << pane;
    EXPECT_EQ(window->activeScene(), window->paneScene(1));
    EXPECT_EQ(window->activeView(), paneViewOf(window, 1));
    EXPECT_EQ(editViewOf(window)->scene(), window->editModeScene());
    // A pane without a view is not focused (manage mode keeps the layout of 0).
    window->setWorkModeOnly(presenter::ManageMode);
    // Pane 5 has no view in this layout, so the call must leave the active view on pane 1 rather
    // than set it to null.
    window->FocusToView5();
    EXPECT_EQ(window->activeView(), paneViewOf(window, 1));
}

TEST_F(PanesTest, PointsPickThePaneOfTheScreenTable)
{
    for (int panes : {1, 2, 3, 4, 8, 16}) {
        SCOPED_TRACE(panes);
        compareLayout(panes);
        QSplitter *outer = container();
        const QVector<QVector<int>> rows = pictor::panes::paneRows(pictor::panes::paneTree(panes, 1280, 800));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c) {
                // The centre of cell (r, c), in integer arithmetic: with 4 columns in a width of
                // 1280, column 1 gives 3 * 1280 / 8 = 480, the middle of 320 to 640. Centres stay
                // well clear of the handles.
                const QPoint inContainer((2 * c + 1) * outer->width() / (2 * int(rows[r].size())),
                                         (2 * r + 1) * outer->height() / (2 * int(rows.size())));
                // Another pane is focused first: the pick has to change it.
                rows[r][c] == 1 ? window->FocusToView2() : window->FocusToView1();
                ASSERT_NE(window->focusedPane(), rows[r][c]);
                // FocusToView() takes window coordinates, so the point has to be mapped out of the
                // container first.
                window->FocusToView(outer->mapTo(window.get(), inContainer));
                EXPECT_EQ(window->focusedPane(), rows[r][c]) << "row " << r << " col " << c;
                EXPECT_EQ(window->activeScene(), window->paneScene(rows[r][c]));
                EXPECT_EQ(window->activeView(), paneViewOf(window, rows[r][c]));
            }
    }
}

TEST_F(PanesTest, SixteenPanesRowThreeColumnOneIsPaneFiveAndHandlesFocusNothing)
{
    compareLayout(16);
    QSplitter *outer = container();
    // In a grid of four by four, 1/8 of the width is the middle of the first column and 5/8 of the
    // height the middle of the third row.
    window->FocusToView(outer->mapTo(window.get(), QPoint(outer->width() / 8, outer->height() * 5 / 8)));
    EXPECT_EQ(window->focusedPane(), 5);

    window->FocusToView1();
    pictor::QMyView *five = paneViewOf(window, 5);
    const QPoint fiveInContainer = five->mapTo(outer, QPoint(0, 0));
    // The handle right of pane 5 and the one below it.
    for (const QPoint &onHandle : {QPoint(fiveInContainer.x() + five->width(), fiveInContainer.y() + 10),
                                   QPoint(fiveInContainer.x() + 10, fiveInContainer.y() + five->height())}) {
        // The snapshot shows that a point on a handle redraws no border either, which the focused
        // pane number alone would not prove.
        const QStringList before = styleSheets();
        window->FocusToView(outer->mapTo(window.get(), onHandle));
        EXPECT_EQ(window->focusedPane(), 1);
        EXPECT_EQ(styleSheets(), before);
    }
}

TEST_F(PanesTest, PointsAreTakenInTheWindowNotInTheContainer)
{
    // A bar above the panes moves the container away from the window's origin.
    auto *bar = new QToolBar(window.get());
    // The fixed height guarantees an offset of at least 60 pixels between window and container.
    // With a smaller offset, both readings of the point could fall into the same pane and the test
    // would prove nothing.
    bar->setFixedHeight(60);
    bar->addAction(QStringLiteral("x"));
    window->addToolBar(Qt::TopToolBarArea, bar);
    bar->show();
    compareLayout(4);
    QSplitter *outer = container();
    ASSERT_GE(outer->mapTo(window.get(), QPoint(0, 0)).y(), 60);
    // Just above the handle in the container: pane 1, though the same numbers
    // in the window's coordinates lie in pane 2.
    const QPoint inContainer(20, paneViewOf(window, 1)->height() - 5);
    window->FocusToView(outer->mapTo(window.get(), inContainer));
    EXPECT_EQ(window->focusedPane(), 1);
    // Thirty pixels below pane 1 is well past the handle, so the same conversion must now reach
    // pane 2.
    window->FocusToView(outer->mapTo(window.get(), QPoint(20, paneViewOf(window, 1)->height() + 30)));
    EXPECT_EQ(window->focusedPane(), 2);
}

TEST_F(PanesTest, PickingNeedsTheCompareModeAndThePointer)
{
    compareLayout(4);
    window->FocusToView1();
    // A point 10 pixels inside the lower right corner, where pane 4 sits. It is computed once and
    // used for the three attempts, of which only the last has both the mode and the tool right.
    // That last pick also proves that the first two failed because of the state and not because of
    // the point.
    const QPoint inFour = container()->mapTo(window.get(), QPoint(container()->width() - 10, container()->height() - 10));
    window->mouseToolAct->setChecked(false);
    window->FocusToView(inFour);
    EXPECT_EQ(window->focusedPane(), 1);
    window->mouseToolAct->setChecked(true);
    window->setWorkModeOnly(presenter::PictureMode);
    window->FocusToView(inFour);
    EXPECT_EQ(window->focusedPane(), 1);
    window->setWorkModeOnly(presenter::CompareMode);
    window->FocusToView(inFour);
    EXPECT_EQ(window->focusedPane(), 4);
}

TEST_F(PanesTest, FocusBorders)
{
    compareLayout(2);
    // A new layout of two makes pane 2 active but puts the thick border on pane 1, so the border
    // right after ShowViews() doesn't mark the active pane.
    EXPECT_EQ(window->activeScene(), window->paneScene(2));
    EXPECT_EQ(window->activeView(), paneViewOf(window, 2));
    EXPECT_EQ(paneViewOf(window, 1)->styleSheet(), kFirstPaneBorder);

    window->FocusToView1();
    EXPECT_EQ(window->focusedPane(), 1);
    EXPECT_EQ(window->activeScene(), window->paneScene(1));
    EXPECT_EQ(paneViewOf(window, 1)->styleSheet(), kFocusBorder);
    // The loop goes beyond the two panes of the layout: in compare mode the panes outside it have
    // views too, and focusing must leave those without a border as well.
    for (int pane = 2; pane <= 16; ++pane)
        EXPECT_EQ(paneViewOf(window, pane)->styleSheet(), kNoBorder) << pane;

    window->FocusToView2();
    EXPECT_EQ(window->focusedPane(), 2);
    EXPECT_EQ(paneViewOf(window, 1)->styleSheet(), kNoBorder);
    EXPECT_EQ(paneViewOf(window, 2)->styleSheet(), kFocusBorder);

    // Three panes: pane 1 framed, pane 3 current; 4, 8, 16: pane 4 current.
    compareLayout(3);
    EXPECT_EQ(paneViewOf(window, 1)->styleSheet(), kFirstPaneBorder);
    EXPECT_EQ(window->activeScene(), window->paneScene(3));
    for (int panes : {4, 8, 16}) {
        compareLayout(panes);
        EXPECT_EQ(window->activeScene(), window->paneScene(4)) << panes;
        // From four panes on, pane 1 is expected to have no style sheet at all after ShowViews(),
        // which is not the same as kNoBorder. This also shows that the thick border from the
        // layout of three is gone.
        EXPECT_EQ(paneViewOf(window, 1)->styleSheet(), QString()) << panes;
    }
}

TEST_F(PanesTest, OnePaneKeepsItsStyleAndScanModeFocusesNothing)
{
    compareLayout(1);
    EXPECT_EQ(paneViewOf(window, 1)->styleSheet(), kNoBorder);
    // With a single pane there is nothing to tell apart, so focusing it must not add the thin
    // border.
    const QStringList before = styleSheets();
    window->FocusToView1();
    EXPECT_EQ(window->focusedPane(), 1);
    EXPECT_EQ(styleSheets(), before);

    compareLayout(16);
    window->FocusToView1();
    window->setWorkModeOnly(presenter::ScanMode);
    // Taken after the mode switch, so that a style change made by the switch itself would not be
    // blamed on the focus call. Pane 5 has a view in the layout of sixteen, so it is the scan mode
    // that refuses the focus here.
    const QStringList scanBefore = styleSheets();
    window->FocusToView5();
    EXPECT_EQ(window->focusedPane(), 1);
    EXPECT_EQ(window->activeScene(), window->paneScene(1));
    EXPECT_EQ(styleSheets(), scanBefore);
}

TEST_F(PanesTest, CameraControlsHideWithoutALiveCamera)
{
    compareLayout(2);
    // The controls are shown explicitly first; otherwise they might have been hidden all along and
    // the checks after FocusToView2() would pass without it doing anything.
    for (QWidget *w : std::initializer_list<QWidget *>{window->highSpeedBtn, window->highDefinitionBtn,
                                                       window->videoSetBtn, window->outputSizeCombo,
                                                       window->deskewBtn, window->lockBtn, window->captureBtn})
        w->show();
    window->FocusToView2();
    for (QWidget *w : std::initializer_list<QWidget *>{window->highSpeedBtn, window->highDefinitionBtn,
                                                       window->videoSetBtn, window->outputSizeCombo,
                                                       window->deskewBtn, window->lockBtn, window->captureBtn})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
}

// A pane showing a still picture of w x h turned by `rotation`.
QGraphicsItem *showPicture(MainWindow &window, int w, int h, double rotation)
{
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    // The picture goes to whichever scene is active, so the wanted pane must be focused before the
    // call. The returned item belongs to the scene; callers fetch it again after showing another
    // picture instead of keeping the old pointer.
    window.activeScene()->ShowImage(picture);
    QGraphicsItem *item = window.activeScene()->shownItem();
    item->setRotation(rotation);
    return item;
}

TEST_F(PanesTest, FitToViewFactorTable)
{
    window->setWorkModeOnly(presenter::PictureMode);
    window->ShowViews(1);
    window->FocusToView1();
    QCoreApplication::processEvents();
    pictor::QMyView *view = window->activeView();
    // Read after processEvents(), when the single pane has its final size; the factors below are
    // computed from these numbers.
    const double vw = view->width(), vh = view->height();
    ASSERT_GT(vw, 100);
    // The item's bounding rectangle (a smoothly drawn picture is half a pixel
    // wider on each side) gives w and h.
    enum Side { ViewWidthOverW, ViewWidthOverH, ViewHeightOverW, ViewHeightOverH };
    struct Case {
        int w, h;
        double rotation;
        Side side;
    };
    // In each case the divisor is the longer side of the picture, and the view side is the one
    // that longer side lies along. At 90 or 270 degrees the two view sides swap: a 4000 x 1000
    // picture then stands 4000 high and is measured against the view height.
    const Case cases[] = {
        {4000, 1000, 0, ViewWidthOverW},     // wider picture: widths
        {1000, 4000, 0, ViewHeightOverH},    // taller picture: heights
        {1000, 4000, 180, ViewHeightOverH},
        {4000, 1000, 90, ViewHeightOverW},   // turned: its width stands upright
        {1000, 4000, 90, ViewWidthOverH},
        {1000, 4000, 270, ViewWidthOverH},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " r" << c.rotation);
        QGraphicsItem *item = showPicture(*window, c.w, c.h, c.rotation);
        const double w = item->boundingRect().width(), h = item->boundingRect().height();
        ASSERT_NEAR(w, c.w, 1);
        ASSERT_NEAR(h, c.h, 1);
        // The fit leaves 2 pixels of the view side free. In a view 1280 wide, a 4000 x 1000
        // picture with a bounding width of 4001 gives 1278 / 4001, about 0.319.
        const double expected = c.side == ViewWidthOverW    ? (vw - 2) / w
                                : c.side == ViewWidthOverH  ? (vw - 2) / h
                                : c.side == ViewHeightOverW ? (vh - 2) / w
                                                            : (vh - 2) / h;
        window->FitToView();
        EXPECT_DOUBLE_EQ(item->scale(), expected);
        EXPECT_DOUBLE_EQ(view->zoomFactor(), expected);
        // The slider holds whole percents and cuts the rest off, so a factor of 0.319 shows as 31.
        EXPECT_EQ(window->zoomSlider->value(), int(std::trunc(expected * 100)));
        // Centred: the item turns about its middle, which the view shows in its centre.
        EXPECT_EQ(item->pos(), QPointF(0, 0));
        EXPECT_EQ(item->transformOriginPoint(), QPointF(w / 2, h / 2));
        // The middle is a fixed point of the item's rotation and scaling, so it can be followed
        // into the view in any of the cases. The tolerance of 2 covers rounding to whole pixels.
        const QPoint middle = view->mapFromScene(item->mapToScene(QPointF(w / 2, h / 2)));
        EXPECT_NEAR(middle.x(), view->viewport()->width() / 2, 2);
        EXPECT_NEAR(middle.y(), view->viewport()->height() / 2, 2);
    }
}

TEST_F(PanesTest, FitToViewInTheEditModeScalesTheEditView)
{
    window->setWorkModeOnly(presenter::EditMode);
    // A layout of 0 leaves the window without a central widget, so the edit view can be put there
    // by hand. It must be shown and laid out before its width is read below.
    window->ShowViews(0);
    window->setCentralWidget(editViewOf(window));
    editViewOf(window)->show();
    QCoreApplication::processEvents();
    // In the edit mode the scene rectangle takes the place of a picture. It is wider than high, so
    // the width decides: a view 1280 wide gives 1278 / 3000 = 0.426.
    window->editModeScene()->setSceneRect(0, 0, 3000, 500);
    const double vw = editViewOf(window)->width();
    // A translation set beforehand shows that the fit replaces only the scale: m11 and m22 become
    // the factor, while dx and dy must still be 7 and 9.
    editViewOf(window)->setTransform(QTransform::fromTranslate(7, 9));
    window->FitToView();
    const double expected = (vw - 2) / 3000;
    EXPECT_DOUBLE_EQ(editViewOf(window)->zoomFactor(), expected);
    EXPECT_DOUBLE_EQ(editViewOf(window)->transform().m11(), expected);
    EXPECT_DOUBLE_EQ(editViewOf(window)->transform().m22(), expected);
    EXPECT_DOUBLE_EQ(editViewOf(window)->transform().dx(), 7);
    EXPECT_DOUBLE_EQ(editViewOf(window)->transform().dy(), 9);
}

TEST_F(PanesTest, FitToViewLeavesEmptyPanesAndTheDrawingLayerAlone)
{
    window->setWorkModeOnly(presenter::PictureMode);
    window->ShowViews(1);
    window->FocusToView1();
    QGraphicsItem *item = showPicture(*window, 800, 600, 0);
    // A known factor is set before each attempt, so that a fit which wrongly goes ahead shows up
    // as a changed zoom or slider value.
    window->ScaleView(0.5);

    // An empty picture (no file, no frame yet): no division by zero.
    window->activeScene()->ShowImage(QImage());
    // Makes sure that the empty image really leads to an item without extent; dividing by its
    // width or height would give an infinite scale, which the isfinite() check further down would
    // catch.
    ASSERT_TRUE(window->activeScene()->shownItem()->boundingRect().isEmpty());
    window->FitToView();
    EXPECT_DOUBLE_EQ(window->activeView()->zoomFactor(), 0.5);
    EXPECT_EQ(window->zoomSlider->value(), 50);
    EXPECT_TRUE(std::isfinite(window->activeScene()->shownItem()->scale()));

    // An empty compare pane.
    compareLayout(2);
    window->FocusToView2();
    // The pane's visible tool bar is the sign of an empty compare pane; without it this step would
    // test some other state.
    ASSERT_FALSE(window->activeScene()->paneToolBar()->isHidden());
    window->ScaleView(0.25);
    window->FitToView();
    EXPECT_DOUBLE_EQ(window->activeView()->zoomFactor(), 0.25);
    EXPECT_EQ(window->zoomSlider->value(), 25);

    // The drawing layer is never fitted.
    window->setWorkModeOnly(presenter::PictureMode);
    window->ShowViews(1);
    window->FocusToView1();
    item = showPicture(*window, 800, 600, 0);
    window->ScaleView(0.75);
    // This makes the drawing layer the active scene, while `item` stays in the scene of pane 1.
    // Its scale of 0.75 must survive a FitToView() called in this state.
    window->ShowViewForDrawing(true);
    ASSERT_EQ(window->activeScene(), window->drawingLayerScene());
    window->FitToView();
    EXPECT_DOUBLE_EQ(item->scale(), 0.75);
    EXPECT_EQ(window->zoomSlider->value(), 75);
    window->ShowViewForDrawing(false);
}

TEST_F(PanesTest, ScaleViewMovesTheSliderWithoutItsCommand)
{
    window->setWorkModeOnly(presenter::PictureMode);
    window->ShowViews(1);
    window->FocusToView1();
    QGraphicsItem *item = showPicture(*window, 800, 600, 0);
    // The spies are attached after the picture is shown, so they count only signals caused by the
    // ScaleView() calls.
    QSignalSpy moved(window->zoomSlider, &QSlider::sliderMoved);
    QSignalSpy changed(window->zoomSlider, &QSlider::valueChanged);
    // Three of the factors tell cutting off from rounding: 0.4567 gives 45 and not 46, 0.289 gives
    // 28 and not 29, 2.999 gives 299 and not 300.
    for (double factor : {0.4567, 1.0, 0.289, 2.999}) {
        window->ScaleView(factor);
        EXPECT_EQ(window->zoomSlider->value(), int(std::trunc(factor * 100))) << factor;
        EXPECT_DOUBLE_EQ(item->scale(), factor);
        EXPECT_DOUBLE_EQ(window->activeView()->zoomFactor(), factor);
    }
    EXPECT_EQ(moved.count(), 0);
    // The value does change in the loop, and QSlider would normally report that with valueChanged,
    // so ScaleView() has to hold the slider's signals back. Otherwise code connected to the slider
    // could scale again with the truncated percentage, such as 0.45 instead of 0.4567.
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(PanesTest, DelayRefreshFitsAndStopsItsTimer)
{
    window->setWorkModeOnly(presenter::PictureMode);
    window->ShowViews(1);
    window->FocusToView1();
    QCoreApplication::processEvents();
    // A scene's mode switch asks for the delayed fit.
    window->activeScene()->switchMode(presenter::PictureMode);
    QGraphicsItem *item = showPicture(*window, 4000, 1000, 0);
    EXPECT_TRUE(window->refreshDue());
    // The slot is called directly instead of waiting for the timer, and the test runs no event
    // loop after the mode switch, so the refresh is still due at this point. The call must both
    // clear that state and fit the picture shown in the meantime.
    window->DelayRefresh();
    EXPECT_FALSE(window->refreshDue());
    EXPECT_DOUBLE_EQ(item->scale(), (window->activeView()->width() - 2.0) / item->boundingRect().width());
}

}  // namespace
