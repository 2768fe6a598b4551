#pragma once
// What the X server itself reports, read on a connection of its own.

#include <QSize>

QSize x11WindowSize(quint64 window);  // invalid when the window is missing
QSize x11ScreenSize();
