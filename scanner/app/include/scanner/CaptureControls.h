#pragma once
// What page capture switches on the window: the controls two-sided scanning
// disables, and the texts it shows when a page cannot be saved.

#include <QString>
#include <QStringList>

namespace scanner {

// Object names of the sixteen controls disabled while "Two Sided" is checked:
// "Start Record", the three colour scans but "Color Scan", both turns,
// "Select", "Full Screen", the "Manage" and " Edit " mode buttons, "Scan
// Settings", the four view commands and "Camera2".
QStringList twoSidedDisabledControls();

// The warning shown when a page could not be written.
QString pageNotSavedText(const QString &path, const QString &reason);

}  // namespace scanner
