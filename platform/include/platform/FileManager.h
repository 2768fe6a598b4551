#pragma once
// Showing a file to the user in the desktop's file manager.

#include <QString>

namespace platform {

// Opens the folder of `path` with the file selected: the file manager's D-Bus
// org.freedesktop.FileManager1.ShowItems when a session bus offers it, else the
// folder through QDesktopServices (xdg-open; tests catch it with
// QDesktopServices::setUrlHandler("file", ...)). False when `path` does not
// exist or nothing could be opened.
bool revealInFileManager(const QString &path);

}  // namespace platform
