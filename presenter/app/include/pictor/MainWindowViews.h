#pragma once
// What the view windows take from the main window.

#include <QList>

class MainWindow;
class QAction;

namespace pictor {

// The actions the shutter flight disables: colour, grey, black-and-white and
// negative scan, start record, two-sided, second camera (null ones left out).
QList<QAction *> shutterCaptureActions(const MainWindow &window);

}  // namespace pictor
