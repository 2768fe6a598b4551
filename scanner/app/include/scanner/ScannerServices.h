#pragma once
// The outside services the scanner's window uses, handed over as one struct:
// main() builds the real set, tests hand fakes.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace platform {
class DesktopWindows;
class Prompter;
class RegistryStore;
}  // namespace platform

namespace scanner {

struct ScannerServices {
    platform::Prompter *prompter = nullptr;
    platform::DesktopWindows *desktop = nullptr;
    platform::RegistryStore *registry = nullptr;
    // Starts a program that outlives this one; `program` is an absolute path.
    std::function<bool(const QString &program, const QStringList &arguments)> startDetached;
    // Opens a file or folder with the desktop's default handler.
    std::function<bool(const QUrl &url)> openUrl;
    // The settings record's file; empty: the per-user default.
    QString settingsFile;
};

// The real set's two functions (process launcher, desktop handler).
bool startDetachedProgram(const QString &program, const QStringList &arguments);
bool openWithDesktop(const QUrl &url);

}  // namespace scanner
