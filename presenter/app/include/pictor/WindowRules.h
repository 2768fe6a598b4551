#pragma once
// Small rules of the main window: the byte-count text of the status bar, the
// camera output-size list, and the programs the screen recorder ends.

#include "presenter/LiveSceneRules.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace platform {
class ProcessLauncher;
}

namespace pictor {

// "512Bytes", "1.50KB", "1.00MB": by the number of decimal digits (below 4,
// below 7, else), the quotient in single precision with two decimals.
QString FileSizeString(qint64 bytes);

// The output-size list of the document camera pane.
struct OutputSizeChoice {
    QStringList items;  // "1920X1080", in list order
    int index = 0;      // the item to select (the stored index, or 0)
    bool hasSize = false;
    QSize size;         // the size to ask of the camera when hasSize
};
// `mainInScene`: the pane shows its main camera; `raw`: the high-definition
// (raw) list rather than the compressed one; `storedIndex`: Info23.
OutputSizeChoice outputSizeChoice(const presenter::FormatLists &mainLists, const presenter::FormatLists &secondLists, bool mainInScene,
                                  bool raw, int storedIndex);

// The part of a path after its last "/" (the whole path without one).
QString fileNameOfPath(const QString &path);

// Ends the still-running programs this launcher started whose file name is
// `imageName`, with or without a trailing ".exe"; nothing else on the machine
// is touched. True, as callers expect, whether or not one was found.
bool KillProcess(platform::ProcessLauncher &launcher, const QString &imageName);

}  // namespace pictor
