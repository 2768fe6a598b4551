#pragma once
// The pane layouts of the main window as plain data: the splitter tree of each
// pane count with the sizes it is given, the pane numbers by screen position,
// picking a pane by a point, and the zoom factor that fits a picture.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QVector>

#include <optional>
#include <vector>

namespace pictor {
namespace panes {

// Handle width of every pane splitter.
constexpr int kHandleWidth = 2;

// A splitter of a pane layout, or one pane (a leaf with pane > 0).
struct PaneNode {
    int pane = 0;                                  // 1..16 for a leaf, 0 for a splitter
    Qt::Orientation orientation = Qt::Horizontal;  // Horizontal: items side by side
    QList<int> sizes;                              // given with setSizes; empty: none
    std::vector<PaneNode> items;                   // left to right or top to bottom
};

// True for the pane counts the layouts know: 0, 1, 2, 3, 4, 8 and 16.
bool isLayoutCount(int panes);

// The container (an H-splitter) of a layout of `panes` panes in a window of
// width x height pixels; an empty container for 0 or an unknown count.
PaneNode paneTree(int panes, int width, int height);

// The pane numbers in tree order (the order the views are added).
QVector<int> panesInOrder(const PaneNode &tree);

// The pane numbers row by row from the top, left to right, as the tree puts
// them on the screen.
QVector<QVector<int>> paneRows(const PaneNode &tree);

// The rectangle of each pane (index pane - 1, 16 entries, null for panes
// outside the layout) when the tree fills `area`: every splitter shares its
// length evenly among its items, less its handles.
QVector<QRect> paneRects(const PaneNode &tree, const QRect &area, int handle = kHandleWidth);

// How many panes, from pane 1 on, a point may pick: 16 while the 16-pane
// button is checked, else 8 while the 8-pane one is, else those of panes 1 to
// 4 that the current layout holds.
int pickCandidates(bool sixteenChecked, bool eightChecked, int layoutPanes);

// The first of panes 1..candidates whose rectangle (index pane - 1; null:
// not in the layout) contains `point`, border included; 0 when none does.
int pickPane(const QVector<QRect> &rects, int candidates, const QPoint &point);

// Zoom factor that fits an item of w x h turned by `rotation` degrees into a
// vw x vh view with a pixel to spare on each side; nothing when a size is not
// positive (an empty item or a view not laid out yet).
std::optional<double> fitFactor(double w, double h, double rotation, double vw, double vh);

// The edit view's factor for a scene rectangle of sw x sh; nothing when a
// size is not positive.
std::optional<double> editFitFactor(double vw, double vh, double sw, double sh);

}  // namespace panes
}  // namespace pictor
