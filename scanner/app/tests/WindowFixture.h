#pragma once
// A scanner window on the virtual camera with the suite's fake services.

#include "scanner/MainWindow.h"
#include "scanner/Variant.h"

#include "scanner_testsupport/ScannerTestSupport.h"

#include "platform/FakeDesktopWindows.h"
#include "platform/RegistryStore.h"
#include "platform/ScriptedPrompter.h"
#include "platform/UserFolders.h"

#include <QGuiApplication>
#include <QList>
#include <QUrl>

#include <gtest/gtest.h>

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

// A test of the window on the real X display: a window manager runs on it
// for the whole test, started before the fixture's user folders take the
// environment. The window is made and shown by the test
// (scanner_test::showMaximisedLive).
class ScreenWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(wmStarted);
    }

    scanner_test::WindowManager wm;
    const bool wmStarted = QGuiApplication::platformName() == QLatin1String("xcb") && wm.start();
    WindowFixture fx;
};
