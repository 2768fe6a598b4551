#pragma once
// Pictor's entry: the language and restart loop, the single instance, and the
// process-wide values every part of the program reads.

#include "presenter/Services.h"

#include <QString>

class QCoreApplication;
class MainWindow;

// The one main window (null before the first is built and after the end).
MainWindow *GetMainWindow();
void SetMainWindow(MainWindow *window);

// Set by the settings panel when the interface language changes.
extern bool restartRequested;
// The translated program title; also the payload of Pictor's segment.
extern QString windowTitle;

namespace pictor {

// main() of Pictor: prepares the process, guards the single instance, chooses
// the language, builds and shows the main window and runs the event loop until
// the window ends without a language restart. Returns 0 on every path.
int runPictor(int &argc, char **argv, const presenter::Services &services);
// The part of runPictor after the application object exists (tests run it
// inside their own application).
int runPictorPasses(const presenter::Services &services);

}  // namespace pictor
