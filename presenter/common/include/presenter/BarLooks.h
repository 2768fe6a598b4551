#pragma once
// How a main tool bar's buttons look as the window narrows: the looks from
// the roomiest to the narrowest, the first that fits, two-line button texts,
// and a look put on a bar.

#include <QString>

#include <functional>
#include <vector>

class QFont;
class QMainWindow;
class QToolBar;

namespace presenter {

// How the main bar's buttons look, from the roomiest to the narrowest: text
// under a 24-pixel icon beside the mode bar, the same with 16-pixel icons,
// the texts on two lines (then in the window's own font size); the same
// again on a row of their own under the mode bar, last with a font a point
// smaller; the icons alone only when even that row is too narrow.
struct BarLook {
    bool textUnderIcon;
    int iconSize;
    bool ownRow;
    bool twoLines = false;    // texts of several words broken into two lines
    int fontDelta = 1;        // points over the window's font size
};
std::vector<BarLook> mainBarLooks();
// A button's text on two lines: the action's text without its mnemonic,
// broken at the blank nearest its middle; a single word stays as it is.
QString twoLineText(const QString &text);
// The first of `count` looks whose needed width (measured by `neededWidth`)
// fits in `available`; the last one when none does.
int firstFittingLook(int count, const std::function<int(int look)> &neededWidth, int available);

// Puts `look` on `bar`: button style, icon size, the buttons' texts (two
// lines when the look asks, the text they had again otherwise) and
// the font, `base` plus the look's points. The bar lays out anew. A button
// whose action changes its text later shows the new text in the look the
// bar has then.
void applyBarLook(QToolBar *bar, const BarLook &look, const QFont &base);
// Puts `bar` on a row of its own in `window`'s tool bar area, or back beside
// the bars before it.
void placeBarRow(QMainWindow &window, QToolBar *bar, bool ownRow);

}  // namespace presenter
