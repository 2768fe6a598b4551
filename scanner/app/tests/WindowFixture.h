#pragma once
// A scanner window on the virtual camera with the suite's fake services.

#include "scanner/MainWindow.h"
#include "scanner/Variant.h"

#include "scanner_testsupport/ScannerTestSupport.h"

#include "platform/FakeDesktopWindows.h"
#include "platform/RegistryStore.h"
#include "platform/ScriptedPrompter.h"
#include "platform/UserFolders.h"

#include <QList>
#include <QUrl>

#include <memory>

struct WindowFixture {
    scanner_test::TempUserFolders folders;
    scanner_test::ScopedEnv camera{"SUITE_CAMERA", "virtual"};
    scanner_test::FakeServices fakes;
    platform::ScriptedPrompter &prompter = fakes.prompter;
    platform::ScopedPrompter scopedPrompter{prompter};
    platform::FakeDesktopWindows &desktop = fakes.desktop;
    platform::RegistryStore &registry = *fakes.registry;
    // What the window handed to the desktop and the programs it started.
    QList<QUrl> &opened = fakes.opener.opened;
    QList<scanner_test::RecordingLauncher::Start> &started = fakes.opener.started;

    std::unique_ptr<MainWindow> makeWindow(const scanner::Variant &variant = scanner::Variant::scrivo())
    {
        return std::make_unique<MainWindow>(fakes.services(), variant);
    }
};
