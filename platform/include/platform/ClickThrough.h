#pragma once
// A top-level widget that lets every mouse click pass to what lies below it.

class QWidget;

namespace platform {

// Turns Qt::WindowTransparentForInput on or off and shows the window again
// (changing window flags hides it). False for a null widget.
bool setClickThrough(QWidget *widget, bool on);

}  // namespace platform
