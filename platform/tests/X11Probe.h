#pragma once
// What the X server itself reports, read on a connection of its own.

#include <QMargins>
#include <QSize>
#include <QStringList>
#include <QVector>

QSize x11WindowSize(quint64 window);  // invalid when the window is missing
QSize x11ScreenSize();
// Names of the atoms in an ATOM-list property of a window.
QStringList x11AtomNames(quint64 window, const char *property);
// First CARDINAL of a root window property, -1 when absent.
long x11RootCardinal(const char *property);
// ICCCM WM_STATE of a window (1 normal, 3 iconic), -1 when absent.
long x11WmState(quint64 window);
// A CARDINAL-list property of a window (0: the root window); empty when absent.
QVector<long> x11Cardinals(quint64 window, const char *property);
// The frame the window manager put round a top-level window, measured from
// the server's window tree; empty when the window has no frame.
QMargins x11FrameMargins(quint64 window);
