/*
 * Checks the arithmetic of the pane layouts with plain numbers, so no window is opened. paneTree
 * turns a pane count and an area into nested splitters, and panesInOrder, paneRows and paneRects
 * read that tree as a numbering, a screen table and pixel rectangles. pickPane then works on the
 * rectangles alone, taking a point back to a pane number or 0. The fit factor tests stand apart
 * from the tree: they scale an item or a scene into a view and expect an empty optional when there
 * is nothing to scale.
 */
#include "pictor/PaneLayout.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pictor::panes;

namespace {

// Walks down from the root, taking one child index per level, and returns the sizes of the
// splitter it ends on. An empty path gives the root's own sizes, and {1, 0} gives those of the
// first child of the second child.
QList<int> sizesAt(const PaneNode &tree, std::initializer_list<int> path)
{
    const PaneNode *node = &tree;
    for (int index : path)
        node = &node->items.at(size_t(index));
    return node->sizes;
}

}  // namespace

TEST(PaneTree, SixteenPanesOnAFullHdWindowAskForHalvesQuartersAndColumns)
{
    const PaneNode tree = paneTree(16, 1920, 1080);
    EXPECT_EQ(tree.orientation, Qt::Horizontal);
    EXPECT_EQ(sizesAt(tree, {}), QList<int>({960, 960}));
    for (int half : {0, 1}) {
        EXPECT_EQ(tree.items[size_t(half)].orientation, Qt::Vertical);
        EXPECT_EQ(sizesAt(tree, {half}), QList<int>({540, 540}));
        for (int quadrant : {0, 1}) {
            // Each level halves the side that its own orientation splits, so widths and heights
            // shrink in turn: 1920 to 960 to 480 across, and 1080 to 540 to 270 down.
            EXPECT_EQ(sizesAt(tree, {half, quadrant}), QList<int>({480, 480}));
            for (int column : {0, 1})
                EXPECT_EQ(sizesAt(tree, {half, quadrant, column}), QList<int>({270, 270}));
        }
    }
    EXPECT_EQ(panesInOrder(tree), QVector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
}

TEST(PaneTree, ThreePanesShareAThousandPixelsInThirds)
{
    const PaneNode tree = paneTree(3, 1000, 700);
    // 1000 / 3 is 333 in whole pixels. The pixel left over is given to no pane, so the sizes add
    // up to 999.
    EXPECT_EQ(tree.sizes, QList<int>({333, 333, 333}));
    EXPECT_EQ(panesInOrder(tree), QVector<int>({1, 2, 3}));
    // A pane number above 0 on every direct child shows that the three panes hang in one flat
    // splitter, with no nested one between.
    for (const PaneNode &item : tree.items)
        EXPECT_GT(item.pane, 0);
}

TEST(PaneTree, FourAndEightPaneLayouts)
{
    // The odd height is deliberate: 801 / 2 gives 400 for both rows, and the last pixel is
    // dropped.
    const PaneNode four = paneTree(4, 1280, 801);
    EXPECT_EQ(four.sizes, QList<int>({640, 640}));
    // The loop below would pass without checking anything on an empty list, so the number of
    // columns is asserted first.
    ASSERT_EQ(four.items.size(), 2u);
    for (const PaneNode &column : four.items) {
        EXPECT_EQ(column.orientation, Qt::Vertical);
        EXPECT_EQ(column.sizes, QList<int>({400, 400}));
    }
    EXPECT_EQ(panesInOrder(four), QVector<int>({1, 2, 3, 4}));

    // 1922 halves evenly to 961, but 961 does not: the inner splitters get 480 and 480, which
    // shows that the rounding down happens at each level.
    const PaneNode eight = paneTree(8, 1922, 1000);
    EXPECT_EQ(eight.sizes, QList<int>({961, 961}));
    for (int half : {0, 1}) {
        EXPECT_EQ(eight.items[size_t(half)].orientation, Qt::Vertical);
        EXPECT_EQ(sizesAt(eight, {half}), QList<int>({500, 500}));
        for (int row : {0, 1}) {
            EXPECT_EQ(eight.items[size_t(half)].items[size_t(row)].orientation, Qt::Horizontal);
            EXPECT_EQ(sizesAt(eight, {half, row}), QList<int>({480, 480}));
        }
    }
}

TEST(PaneTree, OneAndTwoPanesAndUnknownCounts)
{
    const PaneNode one = paneTree(1, 1920, 1080);
    // One pane has nothing to split, so the sizes are empty although the pane itself is still
    // listed.
    EXPECT_TRUE(one.sizes.isEmpty());
    EXPECT_EQ(panesInOrder(one), QVector<int>({1}));
    EXPECT_EQ(paneTree(2, 1001, 10).sizes, QList<int>({500, 500}));
    // 0 and the unsupported counts give the same empty tree. Only isLayoutCount tells them apart:
    // 0 is a valid layout without panes, the others are no layouts.
    for (int count : {0, 5, 7, 9, -1, 32}) {
        EXPECT_TRUE(panesInOrder(paneTree(count, 1920, 1080)).isEmpty()) << count;
        EXPECT_EQ(isLayoutCount(count), count == 0) << count;
    }
    for (int count : {1, 2, 3, 4, 8, 16})
        EXPECT_TRUE(isLayoutCount(count)) << count;
}

// The numbering follows the tree, not the reading order.
TEST(PaneRows, ScreenPositionsOfEveryLayout)
{
    struct Case {
        int panes;
        QVector<QVector<int>> rows;
    };
    // With 16 panes the innermost splitter is vertical, so 2 lies under 1 and 3 starts the next
    // column. Pane 5 starts the lower quarter of the left half, and 9 starts the right half.
    const Case cases[] = {
        {1, {{1}}},
        {2, {{1, 2}}},
        {3, {{1, 2, 3}}},
        {4, {{1, 3}, {2, 4}}},
        {8, {{1, 2, 5, 6}, {3, 4, 7, 8}}},
        {16, {{1, 3, 9, 11}, {2, 4, 10, 12}, {5, 7, 13, 15}, {6, 8, 14, 16}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(paneRows(paneTree(c.panes, 1920, 1080)), c.rows) << c.panes;
}

TEST(PaneRects, SplittersShareTheirLengthLessTheHandles)
{
    // The 2-pixel handle comes off before halving: (1000 - 2) / 2 = 499 and (600 - 2) / 2 = 299.
    // The second pane therefore starts at 499 + 2 = 501 across or 299 + 2 = 301 down.
    const QVector<QRect> rects = paneRects(paneTree(4, 1000, 600), QRect(0, 0, 1000, 600));
    EXPECT_EQ(rects[0], QRect(0, 0, 499, 299));
    EXPECT_EQ(rects[1], QRect(0, 301, 499, 299));
    EXPECT_EQ(rects[2], QRect(501, 0, 499, 299));
    EXPECT_EQ(rects[3], QRect(501, 301, 499, 299));
    // The result has entries up to index 15 even for four panes, with pane n at index n - 1. The
    // unused ones are null rectangles.
    for (int i = 4; i < 16; ++i)
        EXPECT_TRUE(rects[i].isNull());
}

TEST(PickPane, PointsFocusTheirPaneAndHandlesFocusNothing)
{
    const QRect area(0, 0, 1920, 1080);
    for (int panes : {1, 2, 3, 4, 8, 16}) {
        const PaneNode tree = paneTree(panes, area.width(), area.height());
        const QVector<QRect> rects = paneRects(tree, area);
        const QVector<QVector<int>> rows = paneRows(tree);
        // The centre of every cell of the screen table picks that cell's pane.
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c) {
                // The centre of cell c out of n lies at (2c + 1) / 2n of the length. Four columns
                // on 1920 pixels give 240, 720, 1200 and 1680, all well away from the handles.
                const QPoint centre((2 * c + 1) * area.width() / (2 * int(rows[r].size())),
                                    (2 * r + 1) * area.height() / (2 * int(rows.size())));
                EXPECT_EQ(pickPane(rects, 16, centre), rows[r][c]) << panes << " row " << r << " col " << c;
            }
    }
    // 16 panes: row 3, column 1 is pane 5; its borders count, the handle does not.
    const QVector<QRect> rects = paneRects(paneTree(16, 1920, 1080), area);
    EXPECT_EQ(pickPane(rects, 16, QPoint(100, 700)), 5);
    EXPECT_EQ(pickPane(rects, 16, rects[4].topLeft()), 5);
    EXPECT_EQ(pickPane(rects, 16, rects[4].bottomRight()), 5);
    // QRect::right() and bottom() are the last pixels inside the rectangle, so right() + 1 is
    // already on the handle, as is bottom() + 2 in the check below.
    const QPoint onHandle(rects[4].right() + 1, rects[4].center().y());
    EXPECT_EQ(pickPane(rects, 16, onHandle), 0);
    EXPECT_EQ(pickPane(rects, 16, QPoint(rects[4].center().x(), rects[4].bottom() + 2)), 0);
    EXPECT_EQ(pickPane(rects, 16, QPoint(-1, 5)), 0);
    // Only the candidates are tested.
    EXPECT_EQ(pickPane(rects, 4, QPoint(100, 700)), 0);
}

TEST(PickPane, CandidatesFollowThePaneCountButtons)
{
    // The first flag wins over the second. With both off the number decides, but no more than 4
    // come back here: 16 gives 4, while 3, 1 and 0 pass unchanged.
    EXPECT_EQ(pickCandidates(true, true, 2), 16);
    EXPECT_EQ(pickCandidates(false, true, 16), 8);
    EXPECT_EQ(pickCandidates(false, false, 16), 4);
    EXPECT_EQ(pickCandidates(false, false, 3), 3);
    EXPECT_EQ(pickCandidates(false, false, 1), 1);
    EXPECT_EQ(pickCandidates(false, false, 0), 0);
}

TEST(FitFactor, TableOfRotationsAndViewShapes)
{
    struct Case {
        double w, h, rotation, vw, vh, factor;
    };
    // The expected factors leave 2 pixels of the deciding view side free. For 2000 x 1000 in 1920
    // x 900 the view's ratio 2.13 exceeds the item's 2, so the result is 898 / 1000.
    const Case cases[] = {
        // Upright item, view relatively wider: the heights decide.
        {2000, 1000, 0, 1920, 900, (900.0 - 2) / 1000},
        // Upright item, view relatively taller: the widths decide.
        {2000, 1000, 0, 1000, 1000, (1000.0 - 2) / 2000},
        {2000, 1000, 180, 1000, 1000, (1000.0 - 2) / 2000},
        // Turned by 90: the item's width is its height on the screen.
        {2000, 1000, 90, 1920, 1080, (1080.0 - 2) / 2000},
        {2000, 1000, 270, 500, 1080, (500.0 - 2) / 1000},
        {2000, 1000, -90, 1920, 1080, (1080.0 - 2) / 2000},
        // Same aspect: not wider, so the widths decide.
        {1600, 1200, 0, 800, 600, (800.0 - 2) / 1600},
    };
    for (const Case &c : cases) {
        const auto factor = fitFactor(c.w, c.h, c.rotation, c.vw, c.vh);
        // An empty optional must stop the test here, because the next line dereferences it.
        ASSERT_TRUE(factor.has_value()) << c.w << "x" << c.h << " r" << c.rotation;
        EXPECT_DOUBLE_EQ(*factor, c.factor) << c.w << "x" << c.h << " r" << c.rotation;
    }
}

TEST(FitFactor, EmptyItemsAndViewsGiveNothing)
{
    EXPECT_FALSE(fitFactor(0, 0, 0, 800, 600).has_value());
    EXPECT_FALSE(fitFactor(640, 0, 0, 800, 600).has_value());
    EXPECT_FALSE(fitFactor(0, 480, 90, 800, 600).has_value());
    EXPECT_FALSE(fitFactor(640, 480, 0, 0, 600).has_value());
    EXPECT_FALSE(fitFactor(640, 480, 0, 800, -1).has_value());
    // Taking the 2 free pixels from a 2-pixel view leaves 0, which counts as nothing to fit into.
    EXPECT_FALSE(fitFactor(640, 480, 0, 2, 2).has_value());
    // Every ordered comparison with NaN is false, so a plain check for sizes of 0 or less would
    // let it through.
    EXPECT_FALSE(fitFactor(std::nan(""), 480, 0, 800, 600).has_value());
}

TEST(FitFactor, EditModeUsesTheSceneRectangle)
{
    // The view comes first and the scene second, the reverse of fitFactor. Here the view is the
    // wider shape, so the heights decide: 798 / 1000.
    EXPECT_DOUBLE_EQ(*editFitFactor(1600, 800, 1000, 1000), (800.0 - 2) / 1000);
    EXPECT_DOUBLE_EQ(*editFitFactor(800, 1600, 1000, 1000), (800.0 - 2) / 1000);
    EXPECT_DOUBLE_EQ(*editFitFactor(1000, 500, 4000, 1000), (1000.0 - 2) / 4000);
    EXPECT_FALSE(editFitFactor(800, 600, 0, 0).has_value());
    EXPECT_FALSE(editFitFactor(0, 600, 100, 100).has_value());
}
