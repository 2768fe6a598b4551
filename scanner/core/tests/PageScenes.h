#pragma once
// Generated camera scenes: a page on a desk, seen from above.

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QSizeF>

#include <array>

namespace scenes {

enum class Desk { Dark, Wood, White, Pattern };

struct PageScene {
    QSize frame = QSize(1280, 960);
    QSizeF page = QSizeF(600, 800);  // in frame pixels
    QPointF centreShift;             // page centre from the frame centre
    double angle = 0.0;              // degrees, clockwise on screen
    Desk desk = Desk::Dark;
    bool unevenLight = false;
    bool curl = false;               // one side bowed
    bool hand = false;               // a hand-coloured blob over one edge
    int seed = 1;
};

struct Drawn {
    QImage image;
    std::array<QPointF, 4> corners;  // the page's corners, clockwise from its top-left
};

Drawn drawScene(const PageScene &scene);

// The largest distance from a found corner to the nearest true corner.
double worstCornerError(const QPoint found[4], const std::array<QPointF, 4> &truth);
double pageDiagonal(const PageScene &scene);

}  // namespace scenes
