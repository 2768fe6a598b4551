#pragma once
// A top-level widget that lets every mouse click pass to what lies below it.

class QWidget;

namespace platform {

// Turns Qt::WindowTransparentForInput on or off and shows the window again
// (changing window flags hides it). False for a null widget.
bool setClickThrough(QWidget *widget, bool on);

// The window's input style (its window flags as an int), to be given back
// later with setInputStyle; 0 for a null widget.
int inputStyle(const QWidget *widget);
// `style` with mouse input passing through the window.
int clickThroughStyle(int style);
// Gives the window an input style; a visible window is shown again. False
// for a null widget.
bool setInputStyle(QWidget *widget, int style);

}  // namespace platform
