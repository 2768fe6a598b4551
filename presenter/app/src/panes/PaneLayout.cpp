/*
 * Computes pane layouts as plain data, without widgets. paneTree describes a layout as nested
 * nodes, and place walks that tree to share an area out into rectangles, which paneRects returns,
 * paneRows sorts into rows and pickPane searches for a point. A node with a pane above 0 is a leaf
 * and the others are splitters, a test the recursive functions rely on. fitFactor and
 * editFitFactor stand apart and compute zoom factors from sizes.
 */
#include "pictor/PaneLayout.h"

#include <algorithm>
#include <map>

namespace pictor {
namespace panes {

namespace {

PaneNode leaf(int pane)
{
    PaneNode node;
    node.pane = pane;
    return node;
}

PaneNode splitter(Qt::Orientation orientation, QList<int> sizes, std::vector<PaneNode> items)
{
    PaneNode node;
    node.orientation = orientation;
    node.sizes = std::move(sizes);
    node.items = std::move(items);
    return node;
}

// Two items of one orientation, each given `size`.
PaneNode pair(Qt::Orientation orientation, int size, PaneNode a, PaneNode b)
{
    std::vector<PaneNode> items;
    items.push_back(std::move(a));
    items.push_back(std::move(b));
    return splitter(orientation, {size, size}, std::move(items));
}

void collect(const PaneNode &node, QVector<int> &out)
{
    if (node.pane > 0) {
        out.append(node.pane);
        return;
    }
    for (const PaneNode &item : node.items)
        collect(item, out);
}

void place(const PaneNode &node, const QRect &area, int handle, QVector<QRect> &rects)
{
    if (node.pane > 0) {
        if (node.pane <= rects.size())
            rects[node.pane - 1] = area;
        return;
    }
    const int n = int(node.items.size());
    if (n == 0)
        return;
    const bool across = node.orientation == Qt::Horizontal;
    const int length = across ? area.width() : area.height();
    const int avail = std::max(0, length - (n - 1) * handle);
    for (int i = 0; i < n; ++i) {
        // Both cuts come from the whole length, so rounding leaves no gap: 100 pixels for three
        // items are cut at 0, 33, 66 and 100, and the last item gets the extra pixel.
        const int from = int(qint64(avail) * i / n);
        const int to = int(qint64(avail) * (i + 1) / n);
        const int offset = i * handle + from;
        const QRect part = across ? QRect(area.x() + offset, area.y(), to - from, area.height())
                                  : QRect(area.x(), area.y() + offset, area.width(), to - from);
        place(node.items[size_t(i)], part, handle, rects);
    }
}

}  // namespace

// A count accepted here needs its own case in paneTree, whose default gives an empty splitter; 0
// is the one that means no panes.
bool isLayoutCount(int panes)
{
    switch (panes) {
    case 0: case 1: case 2: case 3: case 4: case 8: case 16:
        return true;
    default:
        return false;
    }
}

PaneNode paneTree(int panes, int width, int height)
{
    const int w2 = width / 2, w3 = width / 3, w4 = width / 4;
    const int h2 = height / 2, h4 = height / 4;
    const Qt::Orientation H = Qt::Horizontal, V = Qt::Vertical;
    switch (panes) {
    case 1:
        return splitter(H, {}, {leaf(1)});
    case 2:
        return splitter(H, {w2, w2}, {leaf(1), leaf(2)});
    case 3:
        return splitter(H, {w3, w3, w3}, {leaf(1), leaf(2), leaf(3)});
    case 4:
        return pair(H, w2, pair(V, h2, leaf(1), leaf(2)), pair(V, h2, leaf(3), leaf(4)));
    case 8: {
        auto half = [&](int first) {
            return pair(V, h2, pair(H, w4, leaf(first), leaf(first + 1)),
                        pair(H, w4, leaf(first + 2), leaf(first + 3)));
        };
        return pair(H, w2, half(1), half(5));
    }
    // Numbers run down each column, then through the quadrant below, then on to the right half:
    // the top row reads 1, 3, 9, 11 and the second 2, 4, 10, 12.
    case 16: {
        auto column = [&](int first) { return pair(V, h4, leaf(first), leaf(first + 1)); };
        auto quadrant = [&](int first) { return pair(H, w4, column(first), column(first + 2)); };
        auto half = [&](int first) { return pair(V, h2, quadrant(first), quadrant(first + 4)); };
        return pair(H, w2, half(1), half(9));
    }
    default:
        return splitter(H, {}, {});
    }
}

QVector<int> panesInOrder(const PaneNode &tree)
{
    QVector<int> out;
    collect(tree, out);
    return out;
}

QVector<QVector<int>> paneRows(const PaneNode &tree)
{
    // Lay the tree out without handles on an area every count divides.
    const QVector<QRect> rects = paneRects(tree, QRect(0, 0, 4800, 4800), 0);
    std::map<int, std::map<int, int>> byRow;  // top -> left -> pane
    for (int i = 0; i < rects.size(); ++i)
        if (!rects[i].isNull())
            byRow[rects[i].top()][rects[i].left()] = i + 1;
    // std::map iterates in key order, so rows come from top to bottom and panes from left to
    // right: four panes give 1, 3 and 2, 4.
    QVector<QVector<int>> rows;
    for (const auto &row : byRow) {
        QVector<int> line;
        for (const auto &cell : row.second)
            line.append(cell.second);
        rows.append(line);
    }
    return rows;
}

QVector<QRect> paneRects(const PaneNode &tree, const QRect &area, int handle)
{
    QVector<QRect> rects(16);
    place(tree, area, handle, rects);
    return rects;
}

int pickCandidates(bool sixteenChecked, bool eightChecked, int layoutPanes)
{
    if (sixteenChecked)
        return 16;
    if (eightChecked)
        return 8;
    // Held between 0 and 4: a layout of three gives 3 candidates.
    return std::max(0, std::min(4, layoutPanes));
}

int pickPane(const QVector<QRect> &rects, int candidates, const QPoint &point)
{
    const int n = std::min(candidates, int(rects.size()));
    for (int i = 0; i < n; ++i)
        if (!rects[i].isNull() && rects[i].contains(point))
            return i + 1;
    return 0;
}

std::optional<double> fitFactor(double w, double h, double rotation, double vw, double vh)
{
    // Negated comparisons refuse NaN along with zero and negative sizes.
    if (!(w > 0) || !(h > 0) || !(vw > 0) || !(vh > 0))
        return std::nullopt;
    // Any rotation other than exactly 0 or 180 counts as a quarter turn, with the sides swapped.
    const bool upright = rotation == 0.0 || rotation == 180.0;
    const double aspect = upright ? w / h : h / w;
    double factor;
    // The tighter side decides, less 2 pixels: 800 by 600 is wider in shape than a view of 402 by
    // 402, so the factor is 400 / 800 = 0.5.
    if (vw / vh > aspect)
        factor = (vh - 2) / (upright ? h : w);
    else
        factor = (vw - 2) / (upright ? w : h);
    // A view of two pixels or less leaves nothing to fit into.
    if (!(factor > 0))
        return std::nullopt;
    return factor;
}

std::optional<double> editFitFactor(double vw, double vh, double sw, double sh)
{
    if (!(vw > 0) || !(vh > 0) || !(sw > 0) || !(sh > 0))
        return std::nullopt;
    // The same choice as in fitFactor, for a scene without rotation.
    const double factor = vw / vh > sw / sh ? (vh - 2) / sh : (vw - 2) / sw;
    if (!(factor > 0))
        return std::nullopt;
    return factor;
}

}  // namespace panes
}  // namespace pictor
