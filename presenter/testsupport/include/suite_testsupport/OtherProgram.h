#pragma once
// Another program's windows on the X display, reached as a user reaches them:
// found by their titles, and worked by key presses and clicks that go through
// the X server (XTest) to whatever window the server finds there.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

namespace suite_test {

// The inside of the shown top-level window whose title is exactly `title`,
// in screen coordinates; an empty rectangle when there is none.
QRect windowOnScreen(const QString &title);
// The same for a native window by its id (the X server's geometry, not the
// program's idea of it), and for a shown widget of this process: its top
// level's place on the screen plus the widget's place in it.
QRect nativeWindowOnScreen(unsigned long id);
QRect widgetOnScreen(QWidget *widget);
// The shown controls (buttons, sliders, boxes) of this process's top-level
// windows other than `except` that lie over `area` on the screen, by the X
// server's geometry: "name (x,y wxh)" each.
QStringList controlsOver(const QRect &area, const QWidget *except = nullptr);
// True when the window titled `title` has the keyboard focus.
bool hasKeyboardFocus(const QString &title);

// The number of shown top-level windows titled exactly `title`.
int shownWindows(const QString &title);

// Key presses through the X server into the window with the keyboard focus.
// `keysym` is an X key symbol (XK_Return, XK_Escape, ...); Shift and Control
// of `modifiers` are held around it. False without XTest.
bool keyOnScreen(unsigned long keysym, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Types printable Latin-1 text, a key press per character.
bool typeOnScreen(const QString &text);

// A copy of a program's window built in this process at the size the
// program's window has on the screen, never shown, to learn where its
// widgets lie: the widget's centre on the screen for a window at `window`.
void layOutAt(QWidget *ruler, const QSize &size);
QPoint centreOnScreen(QWidget *ruler, QWidget *widget, const QRect &window);

}  // namespace suite_test
