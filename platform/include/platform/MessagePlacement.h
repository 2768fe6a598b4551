#pragma once
// Where a message box goes on the screen: near the point it is meant for,
// whole inside the screen, and clear of a window that stays above it.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace platform {

// The top-left corner for a box of `box` (its frame included): centred on
// `centre` and moved inside `screen`; when it then covers `keepClear` (grown
// by `gap`), the nearest place beside, above or below `keepClear` that lies
// inside the screen. With no such place (or a box larger than the screen)
// the place inside the screen stays.
QPoint clearPlace(const QSize &box, const QRect &screen, const QRect &keepClear, const QPoint &centre, int gap);

}  // namespace platform
