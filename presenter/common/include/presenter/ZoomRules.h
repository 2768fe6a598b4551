#pragma once
// The zoom rules of the zoomable views: limits, steps, the slider and the
// two-finger pinch.

namespace presenter {

// Zoom limits and steps.
namespace zoomrules {
constexpr double minFactor = 0.01;
constexpr double maxFactor = 15.0;
constexpr double step = 1.1;
// The factor after zoom(mode, factor) from `current`; `changed` false when
// nothing at all happens (a step at a limit).
double nextFactor(int mode, double current, double factor, bool *changed);
// Drawn line width of the edit-mode area rectangle at `factor`.
double areaLineWidth(double factor, double baseWidth);
// The slider value and tip percentage for a factor.
int percent(double factor);
// The factor the zoom slider's value asks for (150 -> 1.5).
double factorFromSlider(int value);
// to - from for two QLineF angles, in (-180, 180]: turning across 0 degrees is
// a small turn, not one of nearly 360.
double angleChange(double to, double from);
// True when a pinch step is taken: each finger moved less than S/20 screen
// pixels since the last step, the fingers are more than S/40 apart, the angle
// change is under 20 degrees and 0.85 < q < 1.15.
bool acceptPinchStep(double moved1, double moved2, double fingerDistance, double angle, double ratio,
                     int screenWidth);
}  // namespace zoomrules

}  // namespace presenter
