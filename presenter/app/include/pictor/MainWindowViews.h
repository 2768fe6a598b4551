#pragma once
// Pieces of the main window the view windows are wired to.

#include <QList>

class MainWindow;
class QAction;

namespace pictor {

// The actions the shutter flight disables: colour, grey, black-and-white and
// negative scan, start record, two-sided, second camera (null ones left out).
QList<QAction *> shutterCaptureActions(const MainWindow &window);

}  // namespace pictor
