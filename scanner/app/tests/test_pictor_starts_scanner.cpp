// On a real X display: Pictor's navigation panel starts the real scanner on
// the virtual camera, which shows its scan layout maximised; Pictor's panel
// closes it again. (Pictor's window only: this program does not link the
// scanner's library.)
#include "pictor/MainWindow.h"
#include "pictor/NavigationDialog.h"
#include "pictor/Startup.h"

#include "pictor_testsupport/PictorTestSupport.h"
#include "suite_testsupport/Screens.h"

#include "platform/DesktopWindows.h"
#include "platform/SuiteInstance.h"
#include "platform/UserFolders.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QWidget>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace pictor_test;

namespace {

// A press and release of the left button through the X server at the
// widget's centre, once the widget is shown and enabled; the X server
// delivers it to whatever window lies there.
bool userClick(QWidget *widget)
{
    if (!waitFor([&] { return widget->isVisible() && widget->isEnabled(); }, 10000))
        return false;
    return clickOnScreen(widget->mapToGlobal(widget->rect().center()));
}

}  // namespace

TEST(PictorStartsScanner, TheNavigationPanelStartsScrivoOnTheVirtualCamera)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    WindowManager wm;
    ASSERT_TRUE(wm.start());
    TempUserFolders folders;
    ScopedEnv camera("SUITE_CAMERA", "virtual");
    ScopedEnv headless("SUITE_HEADLESS", "1");
    platform::setProgramDirOverride(QStringLiteral(SUITE_BIN_DIR));

    std::unique_ptr<platform::DesktopWindows> desktop = platform::createDesktopWindows();
    ASSERT_TRUE(desktop->isSupported());
    FakeServices fakes;
    presenter::Services services = fakes.services();
    services.desktop = desktop.get();
    services.screen = nullptr;
    windowTitle = QStringLiteral("KELVARO Visualizer");
    // Pictor's start claims its segment; the scanner ends without it.
    platform::SuiteInstance pictorSegment;
    ASSERT_TRUE(pictorSegment.claim(QString::fromLatin1(platform::kPictorSegmentKey), platform::kPictorSegmentSize,
                                    windowTitle.toUtf8()));

    auto window = std::make_unique<MainWindow>(services);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
    auto *panel = qobject_cast<NavigationDialog *>(window->findChild<QWidget *>(QStringLiteral("navigationPanel")));
    ASSERT_TRUE(panel);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel, 30000));
    // The user's click through the X server on the panel's scanner button.
    QPushButton *scannerButton = panel->getUi()->btnScanner;
    ASSERT_TRUE(userClick(scannerButton));

    // The scanner's own window, exactly "Scanner", of the started process.
    platform::WindowId scanner = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            for (const platform::WindowId id : desktop->windowsOfPid(panel->handover().pid()))
                if (desktop->title(id) == QLatin1String("Scanner"))
                    scanner = id;
            return scanner != 0;
        },
        30000));
    EXPECT_TRUE(platform::SuiteInstance::isPresent(QString::fromLatin1(platform::kSingleInstanceKey)));
    EXPECT_EQ(platform::SuiteInstance::ownerPid(QString::fromLatin1(platform::kSingleInstanceKey)),
              panel->handover().pid());
    // The scanner fills the screen: its light blue bars at the top, once it
    // has painted (slow on a loaded machine).
    QImage screen;
    QRgb bar = 0;
    EXPECT_TRUE(waitFor(
        [&] {
            screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            bar = screen.pixel(screen.width() / 2, 8);
            return qBlue(bar) > 200;
        },
        60000))
        << std::hex << bar;
    // Then a moment for the live page.
    QTest::qWait(1000);
    screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    EXPECT_FALSE(saveGrab(screen, QStringLiteral("pictor_starts_scrivo")).isEmpty());

    // Back to Pictor: the panel, above the scanner's window, closes it.
    ASSERT_TRUE(userClick(panel->getUi()->btnVisualizor));
    EXPECT_TRUE(waitFor([&] { return !panel->handover().isRunning(); }, 20000));
    EXPECT_TRUE(desktop->isGone(scanner));
    EXPECT_TRUE(waitFor([&] { return window->isVisible(); }, 10000));

    // Started again and closed by the user as from its title bar: Pictor's
    // live view comes back by itself.
    ASSERT_TRUE(userClick(scannerButton));
    scanner = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            for (const platform::WindowId id : desktop->windowsOfPid(panel->handover().pid()))
                if (desktop->title(id) == QLatin1String("Scanner"))
                    scanner = id;
            return scanner != 0;
        },
        30000));
    EXPECT_FALSE(window->isVisible());
    ASSERT_TRUE(desktop->requestClose(scanner));
    EXPECT_TRUE(waitFor([&] { return !panel->handover().isRunning(); }, 20000));
    EXPECT_TRUE(waitFor([&] { return window->isVisible() && panel->getUi()->btnVisualizor->isChecked(); }, 10000));

    window.reset();
    platform::setProgramDirOverride(QString());
}
