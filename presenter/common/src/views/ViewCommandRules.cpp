/*
 * Holds the rules behind the view commands: turning to the next quarter, reading a zoom preset and
 * clipping a selection to the scene. The functions keep no state; the texts come from the
 * "MainWindow" translations, so the presets follow the language in use.
 */
#include "presenter/ViewCommandRules.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace presenter {
namespace viewrules {

namespace {

// The whole degrees of the angle past its quarter, with the angle's sign.
int pastQuarter(double degrees)
{
    const int whole = int(std::trunc(degrees));
    return whole % 90;
}

}  // namespace

// From an angle between quarters it goes back to the quarter just passed: 100 is first raised to
// 180, then lowered to 90. From 0 it wraps to 270.
double turnLeftAngle(double degrees)
{
    double r = degrees;
    const int m = pastQuarter(r);
    if (m != 0)
        r += 90 - m;
    r -= 90;
    if (r == -90)
        r = 270;
    return r;
}

// Goes on to the next quarter: 100 drops to 90 and then becomes 180. From 270 it reaches 360,
// which is returned as 0.
double turnRightAngle(double degrees)
{
    double r = degrees;
    const int m = pastQuarter(r);
    if (m != 0)
        r -= m;
    r += 90;
    if (r == 360)
        r = 0;
    return r;
}

QString rotationTip(int degrees)
{
    return QString::number(degrees) + QChar(0x00B0);
}

QString fitWindowText()
{
    return QCoreApplication::translate("MainWindow", "Fit window");
}

// Turns "150%" into 1.5; the percent sign may be missing. Returns false for the fit entry,
// unreadable text and values not above zero, and then leaves *scale untouched. scale may be null
// if only the check is wanted.
bool presetScale(const QString &text, double *scale)
{
    if (text == fitWindowText())
        return false;
    const QString percent = QCoreApplication::translate("MainWindow", "%");
    const int cut = text.indexOf(percent);
    const QString number = (cut >= 0 ? text.left(cut) : text).trimmed();
    bool ok = false;
    const double value = number.toDouble(&ok);
    // A scale of nothing would make the picture vanish.
    if (!ok || !(value > 0))
        return false;
    if (scale)
        *scale = value / 100.0;
    return true;
}

// Fractions are cut off and the edges are inclusive. A selection at x -5 with width 20 ends at 14
// and is clipped to 0 to 14. If nothing overlaps the scene, the result is an empty rectangle.
QRect cutRect(const QRectF &selection, const QSizeF &sceneSize)
{
    const int x = int(std::trunc(selection.x()));
    const int y = int(std::trunc(selection.y()));
    const int w = int(std::trunc(selection.width()));
    const int h = int(std::trunc(selection.height()));
    int right = x + w - 1;
    int bottom = y + h - 1;
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    right = std::min(right, int(std::trunc(sceneSize.width() - 1)));
    bottom = std::min(bottom, int(std::trunc(sceneSize.height() - 1)));
    if (right < left || bottom < top)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace viewrules
}  // namespace presenter
