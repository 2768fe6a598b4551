// Pictor's navigation panel starts the real Quizmark on a real X display
// with a window manager: a click on the marking button brings up Quizmark's
// main dialog on the virtual camera; a click on the camera button ends it.
#include "pictor/MainWindow.h"
#include "pictor/NavigationDialog.h"
#include "pictor/Startup.h"

#include "pictor_testsupport/PictorTestSupport.h"
#include "pictor_testsupport/Screens.h"

#include "platform/DesktopWindows.h"
#include "platform/SuiteInstance.h"
#include "platform/UserFolders.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace pictor_test;

namespace {

// A press and release on the visible widget, only when it is what lies under
// its centre on screen.
bool clickOnScreen(QWidget *widget)
{
    if (!widget || !widget->isVisible())
        return false;
    const QPoint global = widget->mapToGlobal(widget->rect().center());
    QWidget *under = QApplication::widgetAt(global);
    if (under != widget && !widget->isAncestorOf(under))
        return false;
    const QPoint local = under->mapFromGlobal(global);
    QTest::mousePress(under, Qt::LeftButton, Qt::NoModifier, local);
    QTest::mouseRelease(under, Qt::LeftButton, Qt::NoModifier, local);
    return true;
}

}  // namespace

TEST(PictorStartsQuizmark, TheMarkingButtonBringsUpTheMainDialog)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    WindowManager wm;
    ASSERT_TRUE(wm.start());
    TempUserFolders folders;
    qputenv("SUITE_CAMERA", "virtual");
    qputenv("SUITE_QUIZ_ROOT", QFile::encodeName(folders.root() + QStringLiteral("/Quizroot/")));
    QTemporaryDir programs;
    ASSERT_TRUE(QFile::link(QStringLiteral(QZMK_PROGRAM), programs.filePath(QStringLiteral("qzmkhost.dll"))));
    platform::setProgramDirOverride(programs.path());
    // Quizmark runs only while Pictor's segment is there.
    platform::SuiteInstance pictorSegment;
    windowTitle = QStringLiteral("KELVARO Visualizer");
    ASSERT_TRUE(pictorSegment.claim(QLatin1String(platform::kPictorSegmentKey), platform::kPictorSegmentSize,
                                    windowTitle.toUtf8()));

    std::unique_ptr<platform::DesktopWindows> desktop = platform::createDesktopWindows();
    ASSERT_TRUE(desktop->isSupported());
    FakeServices fakes;
    presenter::Services services = fakes.services();
    services.desktop = desktop.get();
    services.screen = nullptr;
    auto window = std::make_unique<MainWindow>(services);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
    auto *panel = qobject_cast<NavigationDialog *>(window->findChild<QWidget *>(QStringLiteral("navigationPanel")));
    ASSERT_TRUE(panel);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel, 30000));

    // Quizmark lies beside Pictor: the panel offers its button, and the
    // user's click on it starts the program.
    QPushButton *marking = panel->getUi()->btnMarking;
    ASSERT_FALSE(marking->isHidden());
    EXPECT_EQ(panel->shownButtonCount(), 12);
    ASSERT_TRUE(clickOnScreen(marking));
    EXPECT_TRUE(marking->isChecked());
    EXPECT_TRUE(window->isHidden());
    const QString title = QStringLiteral("OMR(Optical Mark Reader) System");
    ASSERT_TRUE(waitFor([&] { return desktop->findContains(title) != 0; }, 120000));
    EXPECT_EQ(desktop->processId(desktop->findContains(title)), panel->handover().pid());
    // The subject column's olive colour fills a good part of the left edge,
    // once the program has laid out and painted its maximised window.
    const auto oliveOnTheLeft = [](const QImage &screen) {
        int olive = 0;
        for (int y = 0; y < screen.height(); y += 4)
            for (int x = 0; x < 200; x += 4) {
                const QColor c = screen.pixelColor(x, y);
                olive += qAbs(c.red() - 170) < 12 && qAbs(c.green() - 170) < 12 && qAbs(c.blue() - 127) < 12;
            }
        return olive;
    };
    QImage screen;
    waitFor([&] {
        screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        return oliveOnTheLeft(screen) > 500;
    }, 60000);
    EXPECT_FALSE(saveGrab(screen, QStringLiteral("quiz_started_from_pictor")).isEmpty());
    EXPECT_GT(oliveOnTheLeft(screen), 500);

    ASSERT_TRUE(clickOnScreen(panel->getUi()->btnVisualizor));
    EXPECT_TRUE(waitFor([&] { return desktop->findContains(title) == 0; }, 30000));
    EXPECT_FALSE(panel->handover().isRunning());

    window.reset();
    platform::setProgramDirOverride(QString());
    qunsetenv("SUITE_QUIZ_ROOT");
    qunsetenv("SUITE_CAMERA");
}
