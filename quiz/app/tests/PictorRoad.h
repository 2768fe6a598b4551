#pragma once
// Steps of the teacher's road from Pictor into the real Quizmark: windows
// found by title, clicks and keys through the X server, grabs of the screen.

#include "quiz_testsupport/QuizTestSupport.h"
#include "suite_testsupport/OtherProgram.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <X11/keysym.h>

#include <functional>

namespace quiz_road {

inline const QString kMainTitle = QStringLiteral("OMR(Optical Mark Reader) System");

inline bool shown(const QString &title)
{
    return !suite_test::windowOnScreen(title).isEmpty();
}

// Waits until the window is shown and has the keyboard focus.
inline bool waitFocused(const QString &title, int ms = 60000)
{
    return suite_test::waitFor([&] { return shown(title) && suite_test::hasKeyboardFocus(title); }, ms);
}

// A click through the X server, made again while `done` does not come (a
// click lost on a loaded machine).
inline bool clickUntil(const QPoint &at, const std::function<bool()> &done, int tries = 4)
{
    for (int i = 0; i < tries; ++i) {
        if (!suite_test::clickOnScreen(at))
            return false;
        if (suite_test::waitFor(done, 20000))
            return true;
    }
    // What the screen showed instead, for the failure.
    suite_test::saveGrab(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                         QStringLiteral("quiz_pictor_road_failed"));
    return false;
}

// The window's place once it stopped moving and growing.
inline QRect settledWindow(const QString &title)
{
    QRect last;
    int same = 0;
    suite_test::waitFor(
        [&] {
            const QRect now = suite_test::windowOnScreen(title);
            same = (!now.isEmpty() && now == last) ? same + 1 : 0;
            last = now;
            return same >= 5;
        },
        60000);
    return same >= 5 ? last : QRect();
}

inline int countNear(const QImage &image, const QRect &area, QRgb colour, int tolerance = 40, int step = 2)
{
    int n = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); y += step)
        for (int x = inside.left(); x <= inside.right(); x += step) {
            const QColor c = image.pixelColor(x, y);
            n += qAbs(c.red() - qRed(colour)) < tolerance && qAbs(c.green() - qGreen(colour)) < tolerance &&
                 qAbs(c.blue() - qBlue(colour)) < tolerance;
        }
    return n;
}

inline QImage screenGrab()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

inline QRect rectOnScreen(QWidget *ruler, QWidget *widget, const QRect &window)
{
    return QRect(window.topLeft() + widget->mapTo(ruler, QPoint(0, 0)), widget->size());
}

// The frame the style draws round a field that has the keyboard focus.
inline QRgb focusOutline()
{
    QColor outline = QApplication::palette().color(QPalette::Highlight).darker(125);
    if (outline.value() > 160)
        outline.setHsl(outline.hue(), outline.saturation(), 160);
    return outline.rgb();
}

// Types into a field of the other program once the screen shows its focus
// frame: the program has taken the click and its window has the keyboard, so
// no key is lost on the way. Its text is selected first and replaced.
inline bool typeIntoField(const QRect &field, const QString &text)
{
    for (int i = 0; i < 4; ++i) {
        if (!suite_test::clickOnScreen(field.center()))
            return false;
        const bool focused = suite_test::waitFor(
            [&] { return countNear(screenGrab(), field.adjusted(-2, -2, 2, 2), focusOutline(), 20, 1) >= 8; }, 20000);
        if (focused)
            return suite_test::keyOnScreen(XK_a, Qt::ControlModifier) && suite_test::typeOnScreen(text);
    }
    suite_test::saveGrab(screenGrab(), QStringLiteral("quiz_pictor_road_failed"));
    return false;
}

}  // namespace quiz_road
