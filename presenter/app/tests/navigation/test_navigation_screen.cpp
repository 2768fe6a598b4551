// The hand-over on a real X display: Pictor's panel starts stand-ins of the
// scanner and the answer-card program and closes each before the next.
#include "pictor/MainWindow.h"
#include "pictor/NavigationDialog.h"
#include "pictor/Startup.h"

#include "pictor_testsupport/PictorTestSupport.h"

#include "platform/DesktopWindows.h"
#include "platform/UserFolders.h"

#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace pictor_test;

namespace {

// Gives one entry per event. A log that cannot be opened, as before the first program has started,
// gives an empty list, and the comparison in the test then fails with both sides shown.
QStringList readLog(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

TEST(NavigationScreen, HandsOverToTheScannerThenToTheTestProgramAndBack)
{
    // The test finds the windows of other processes by their titles, which needs a real X server
    // and not an offscreen platform.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    TempUserFolders folders;
    QTemporaryDir programs;
    // One dummy program is copied under both names, so the file name in each log line tells which
    // of the two was started.
    for (const char *name : {"scrvhost.dll", "qzmkhost.dll"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(NAVIGATION_DUMMY_PROGRAM), programs.filePath(QLatin1String(name))));
    const QString log = programs.filePath(QStringLiteral("children.log"));
    // Child processes inherit the environment as it is when they start, so this must come before
    // the first button is clicked.
    qputenv("NAVIGATION_DUMMY_LOG", QFile::encodeName(log));
    platform::setProgramDirOverride(programs.path());

    std::unique_ptr<platform::DesktopWindows> desktop = platform::createDesktopWindows();
    ASSERT_TRUE(desktop->isSupported());
    FakeServices fakes;
    presenter::Services services = fakes.services();
    services.desktop = desktop.get();
    services.screen = nullptr;  // the real primary screen
    windowTitle = QStringLiteral("KELVARO Visualizer");

    auto window = std::make_unique<MainWindow>(services);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
    auto *panel = qobject_cast<NavigationDialog *>(window->findChild<QWidget *>(QStringLiteral("navigationPanel")));
    ASSERT_TRUE(panel);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel, 30000));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The last pixel of an area of width 1920 is 1919, hence the -1 on both sides.
    EXPECT_EQ(panel->geometry().bottomRight(), QPoint(screen.width() - 1, screen.height() - 1));

    // The panel is found among the window's children, yet it must stay visible when the window
    // hides, so it has to be a top-level window of its own.
    panel->getUi()->btnScanner->click();
    EXPECT_TRUE(window->isHidden());
    EXPECT_TRUE(panel->isVisible());
    ASSERT_TRUE(waitFor([&] { return desktop->findExact(QStringLiteral("Scanner")) != 0; }, 20000));
    // Kept to show later that the second program runs as another process.
    const qint64 scannerPid = panel->handover().pid();
    EXPECT_EQ(desktop->processId(desktop->findExact(QStringLiteral("Scanner"))), scannerPid);
    EXPECT_EQ(readLog(log), QStringList{"start scrvhost.dll [KELVARO Visualizer]"});

    panel->repaint();
    // The buttons are painted once the panel shows its captions.
    auto captionLight = [](const QImage &shot) {
        int light = 0;
        for (int y = 0; y < 30 && y < shot.height(); ++y)
            for (int x = 4; x < 48 && x < shot.width(); ++x)  // the face's right edge is light by design
                light += qGray(shot.pixel(x, y)) > 180 ? 1 : 0;
        return light;
    };
    QImage panelShot;
    // The shot that ends the wait stays in panelShot, so the checks below look at that same
    // picture. A timeout shows up there as a missing caption.
    waitFor(
        [&] {
            panelShot = grab(panel);
            return captionLight(panelShot) > 10;
        },
        30000);
    EXPECT_FALSE(saveGrab(panelShot, QStringLiteral("navigation_panel")).isEmpty());
    const QImage screenShot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    EXPECT_FALSE(saveGrab(screenShot, QStringLiteral("navigation_handover")).isEmpty());
    // The buttons are painted: dark faces, light captions.
    // Both programs are installed: twelve buttons with the marking button.
    ASSERT_EQ(panelShot.size(), QSize(64, 360) * panelShot.devicePixelRatio());
    // This point lies at half the height of the first 30-pixel button, near its left edge.
    EXPECT_LT(qGray(panelShot.pixel(8, 15)), 100);
    EXPECT_GT(captionLight(panelShot), 10);  // the caption "Hide"

    panel->getUi()->btnMarking->click();
    EXPECT_TRUE(window->isHidden());
    ASSERT_TRUE(waitFor([&] { return desktop->findExact(QStringLiteral("Answer cards")) != 0; }, 20000));
    EXPECT_EQ(desktop->findExact(QStringLiteral("Scanner")), 0u);
    // The end of the first program is logged before the start of the second, so the two do not
    // overlap.
    EXPECT_EQ(readLog(log), (QStringList{"start scrvhost.dll [KELVARO Visualizer]", "end scrvhost.dll",
                                         "start qzmkhost.dll [KELVARO Visualizer]"}));
    EXPECT_NE(panel->handover().pid(), scannerPid);

    panel->getUi()->btnVisualizor->click();
    EXPECT_FALSE(window->isHidden());
    EXPECT_FALSE(panel->handover().isRunning());
    // value(3) gives an empty string when the log has fewer than four lines, where an index would
    // run past the end.
    EXPECT_EQ(readLog(log).value(3), QStringLiteral("end qzmkhost.dll"));
    EXPECT_TRUE(panel->getUi()->btnVisualizor->isChecked());

    // The window goes while the program folder still points at the dummies. The override and the
    // variable belong to the whole process and would otherwise reach later tests.
    window.reset();
    platform::setProgramDirOverride(QString());
    qunsetenv("NAVIGATION_DUMMY_LOG");
}
