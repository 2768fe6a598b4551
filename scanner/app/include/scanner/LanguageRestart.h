#pragma once
// A change of the interface language: Scrivo stores it, asks Pictor to close
// and starts Pictor again in the new language.

#include <QString>

namespace platform {
class DesktopWindows;
class RegistryStore;
}  // namespace platform

namespace presenter {
class DesktopLauncher;
}

namespace scanner {

struct LanguageRestartResult {
    bool stored = false;        // the registry value was written
    bool pictorAsked = false;   // Pictor's own window got the close request (then waited for, bounded)
    bool started = false;       // Pictor was started again
    QString startedProgram;     // the absolute path started
};

// Writes "SCRIVO_lang"; asks the window of the process that owns Pictor's
// segment, whose title equals the title kept in that segment, to close;
// starts "Pictor.exe" from the program folder by its absolute path.
LanguageRestartResult restartPictorInLanguage(int language, platform::RegistryStore &registry,
                                              platform::DesktopWindows &desktop, presenter::DesktopLauncher &launcher);

}  // namespace scanner
