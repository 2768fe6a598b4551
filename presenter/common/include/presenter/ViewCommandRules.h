#pragma once
// Rules of the picture view and edit commands: quarter turns, the rotation
// tip, the zoom presets and the crop rectangle.

#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace presenter {
namespace viewrules {

// The rotation after a quarter turn to the left from `degrees`: an angle
// between quarters first goes up to the next quarter; -90 becomes 270.
double turnLeftAngle(double degrees);
// The rotation after a quarter turn to the right: an angle between quarters
// first goes down to its quarter; 360 becomes 0.
double turnRightAngle(double degrees);
// The rotation tip: the degrees in decimal and the degree sign.
QString rotationTip(int degrees);

// The view scale a zoom-preset text asks for ("125%" -> 1.25). False for
// "Fit window" (the caller fits the view) and for text that holds no number.
bool presetScale(const QString &text, double *scale);
// The preset text that fits the view instead of scaling it.
QString fitWindowText();

// The crop of a selection (position and size in scene coordinates, truncated
// to integers) to a picture of `sceneSize`: inclusive corners, the left and
// top at least 0, the right and bottom at most the last column and row. An
// empty rectangle when nothing of the picture is selected.
QRect cutRect(const QRectF &selection, const QSizeF &sceneSize);

}  // namespace viewrules
}  // namespace presenter
