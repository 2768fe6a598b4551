#pragma once
// The guidance drawn over a live frame during a two-sided scan: a font and a
// pen chosen by the scene height, the two halves of the scene, and the texts.

#include <QRect>
#include <QString>

namespace presenter {

struct GuidanceStyle {
    int fontPointSize = 0;  // Arial, weight 50
    int penWidth = 0;       // colour (0, 0, 200)
};

// The style for a scene `height` pixels high (truncated).
GuidanceStyle guidanceStyle(int height);

// The left half (x 0 .. trunc(W/2) - 1) and the right half (trunc(W/2) ..
// W - 1) of a W x H scene.
QRect guidanceLeftHalf(int width, int height);
QRect guidanceRightHalf(int width, int height);

// Before the first side is captured (drawn in the right half) and after it
// (drawn in the left half).
QString guidanceFirstSideText();
QString guidanceSecondSideText();

// The play bar's prompt during a timed scan of `total` pictures with `taken`
// taken so far.
QString timedScanPrompt(int taken, int total);

}  // namespace presenter
