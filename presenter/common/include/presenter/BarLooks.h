#pragma once
// How a program's main tool bar shows its buttons as the window narrows: the
// looks in order, from the roomiest to the narrowest, and the first one whose
// width fits. Pictor's top bar and the scanner's main bar use the same order.

#include <QString>

#include <functional>
#include <vector>

namespace presenter {

// From the roomiest to the narrowest: text under a 24-pixel icon beside the
// mode bar, the same with 16-pixel icons, the texts on two lines (then in the
// window's own font size); the same again on a row of their own under the
// mode bar, last with a font a point smaller; the icons alone only when even
// that row is too narrow.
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
// fits in `available`; the last one when none does; -1 for no looks.
int firstFittingLook(int count, const std::function<int(int look)> &neededWidth, int available);

}  // namespace presenter
