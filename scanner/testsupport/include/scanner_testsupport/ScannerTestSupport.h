#pragma once
// The scanner's thin test layer on the suite's test support: user folders,
// waits, grabs and the window manager come from there; the scanner adds the
// user's clicks on visible widgets.

#include "suite_testsupport/Screens.h"
#include "suite_testsupport/TestSupport.h"

class QAction;
class QToolBar;
class QWidget;

namespace scanner_test {

using namespace suite_test;

// A user's click: the widget must be visible and enabled and be what lies
// under its own centre on the screen (nothing covers it, tool tips are put
// away); waits up to thirty seconds for that, then the press and release go to
// the widget found there. False (nothing clicked) otherwise.
bool clickVisible(QWidget *widget, Qt::MouseButton button = Qt::LeftButton);
// The same for the button of an action on a bar.
bool clickAction(QToolBar *bar, QAction *action);

}  // namespace scanner_test
