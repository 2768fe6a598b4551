#pragma once
// A scanner window on the virtual camera with fake outside services.

#include "scanner/MainWindow.h"
#include "scanner/ScannerServices.h"
#include "scanner/Variant.h"

#include "scanner_testsupport/ScannerTestSupport.h"

#include "platform/FakeDesktopWindows.h"
#include "platform/RegistryStore.h"
#include "platform/ScriptedPrompter.h"
#include "platform/UserFolders.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QUrl>

#include <memory>

struct WindowFixture {
    scanner_test::TempUserFolders folders;
    scanner_test::ScopedEnv camera{"SUITE_CAMERA", "virtual"};
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scopedPrompter{prompter};
    platform::FakeDesktopWindows desktop;
    platform::RegistryStore registry{platform::configFile("registry.ini"), QString()};
    QList<QPair<QString, QStringList>> started;
    QList<QUrl> opened;

    scanner::ScannerServices services()
    {
        scanner::ScannerServices s;
        s.prompter = &prompter;
        s.desktop = &desktop;
        s.registry = &registry;
        s.startDetached = [this](const QString &program, const QStringList &args) {
            started.append({program, args});
            return true;
        };
        s.openUrl = [this](const QUrl &url) {
            opened.append(url);
            return true;
        };
        return s;
    }

    std::unique_ptr<MainWindow> makeWindow(const scanner::Variant &variant = scanner::Variant::scrivo())
    {
        return std::make_unique<MainWindow>(services(), variant);
    }
};
