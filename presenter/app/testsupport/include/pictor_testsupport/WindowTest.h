#pragma once
// A test fixture that builds Pictor's window over fake services in temporary
// per-user folders. Tests derive from it and add their own members; an
// override of SetUp or TearDown calls the base one.

#include "pictor_testsupport/PictorTestSupport.h"
#include "pictor_testsupport/WindowViews.h"

#include "pictor/MainWindow.h"

#include <QSize>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace pictor_test {

template <class Window>
class WindowTestOf : public ::testing::Test {
protected:
    void SetUp() override { services = std::make_unique<FakeServices>(); }
    // The window goes before the services it uses.
    void TearDown() override
    {
        window.reset();
        services.reset();
        clearQuitRequest();
    }
    Window *build()
    {
        window = std::make_unique<Window>(services->services());
        return window.get();
    }
    // Builds the window on a camera, unmaximised at `size`, and shows it.
    void buildShown(const QSize &size)
    {
        build();
        ASSERT_FALSE(window->noCameraStop());
        window->setWindowState(Qt::WindowNoState);
        window->resize(size);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
    }

    TempUserFolders folders;  // first in, last out: the services' files live in it
    std::unique_ptr<FakeServices> services;
    std::unique_ptr<Window> window;
};

using WindowTest = WindowTestOf<MainWindow>;

}  // namespace pictor_test
