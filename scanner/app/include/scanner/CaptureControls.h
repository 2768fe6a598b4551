#pragma once
// What page capture switches on the window: the controls two-sided scanning
// disables, the capture animation's controls and rectangles, and the texts it
// shows when a page cannot be saved.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

namespace scanner {

// Object names of the sixteen controls disabled while "Two Sided" is checked:
// "Start Record", the three colour scans but "Color Scan", both turns,
// "Select", "Full Screen", the "Manage" and " Edit " mode buttons, "Scan
// Settings", the four view commands and "Camera2".
QStringList twoSidedDisabledControls();

// Object names of the seven actions disabled while the capture animation
// flies: the four colour scans, "Start Record", "Two Sided" and "Camera2".
QStringList shutterCaptureControls();

// Where the capture animation starts on the screen: the picture's area as
// shown in the view; a whole picture larger than the view (on either axis)
// starts from the view itself, a crop area always from its own rectangle.
QRect shutterStartRect(const QRect &areaOnScreen, const QRect &viewOnScreen, bool cropArea);

// Where it ends: the thumbnail's rectangle in its view, on the screen, ten
// pixels further right and down. `viewOrigin` is the view's top-left corner
// on the screen.
QRect shutterEndRect(const QRect &thumbnailInView, const QPoint &viewOrigin);

// The warning shown when a page could not be written.
QString pageNotSavedText(const QString &path, const QString &reason);
// The warning shown when a page's after-scan job could not write its result:
// the page stays on disk and in the list as it was captured.
QString processedPageNotSavedText(const QString &path, const QString &reason);

}  // namespace scanner
