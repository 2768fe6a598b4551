/*
 * Holds the arithmetic of zooming and pinching: stepping the factor within its limits, converting
 * it to and from slider percent, and judging finger movement. The functions depend only on their
 * arguments and the fixed limits.
 */
#include "presenter/ZoomRules.h"

#include <algorithm>
#include <cmath>

namespace presenter {
namespace zoomrules {

double nextFactor(int mode, double current, double factor, bool *changed)
{
    bool moved = true;
    double next = current;
    switch (mode) {
    case 0:
        // The exact comparison works because std::min returns the limit itself once a step would
        // pass it. Only a further step from there reports no change.
        if (current == maxFactor)
            moved = false;
        else
            next = std::min(current * step, maxFactor);
        break;
    case 1:
        if (current == minFactor)
            moved = false;
        else
            next = std::max(current / step, minFactor);
        break;
    case 2:
        next = std::max(std::min(factor, maxFactor), minFactor);
        break;
    default:
        break;
    }
    if (changed)
        *changed = moved;
    return next;
}

// Thins the line as the zoom grows, but not below 0.5: factor 4 with base 0 would give 0.25 and is
// raised to 0.5.
double areaLineWidth(double factor, double baseWidth)
{
    return std::max(1.0 / factor + baseWidth, 0.5);
}

int percent(double factor)
{
    // The nudge keeps slider values such as 29 (0.29 * 100 = 28.999...) whole.
    return static_cast<int>(std::trunc(factor * 100.0 + 1e-9));
}

double factorFromSlider(int value)
{
    return value / 100.0;
}

// Takes the short way round, with a result above -180 and up to 180: from 10 to 350 is -20, not
// 340.
double angleChange(double to, double from)
{
    double a = std::fmod(to - from, 360.0);
    if (a > 180.0)
        a -= 360.0;
    else if (a <= -180.0)
        a += 360.0;
    return a;
}

bool acceptPinchStep(double moved1, double moved2, double fingerDistance, double angle, double ratio,
                     int screenWidth)
{
    // The limits scale with the screen: at 1920 pixels each finger must move less than 96 and the
    // fingers must be more than 48 apart. Larger jumps in movement, angle or ratio are refused.
    const int maxMove = screenWidth / 20;
    const int minDistance = screenWidth / 40;
    return moved1 < maxMove && moved2 < maxMove && fingerDistance > minDistance && std::fabs(angle) < 20.0
           && ratio > 0.85 && ratio < 1.15;
}

}  // namespace zoomrules
}  // namespace presenter
