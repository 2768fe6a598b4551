/*
 * Runs the navigation panel inside a real main window built on fake services, and checks where it
 * appears, when it is left out and what its buttons reach. Tests change the services before
 * build(), which makes the window from them, and then look the panel up by its object name.
 */
#include "pictor/MainWindow.h"
#include "pictor/NavigationDialog.h"
#include "pictor/RecordSelectDialog.h"

#include "pictor_testsupport/WindowTest.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace pictor_test;

namespace {

class MainWindowNavigationTest : public WindowTest {
protected:
    // Null when no such child exists as well as when it has another type, so a test can also check
    // the panel's absence with it.
    NavigationDialog *panel()
    {
        return qobject_cast<NavigationDialog *>(window->findChild<QWidget *>(QStringLiteral("navigationPanel")));
    }
};

}  // namespace

TEST_F(MainWindowNavigationTest, TheWindowShowsThePanelInTheBottomRightCorner)
{
    struct Case {
        QRect screen, available;
        QSize size;
    };
    // The corner is the available size minus the panel size: 1920 - 64 and 1040 - 330 give (1856,
    // 710). The second case gives (3712, 1460), without the 40 of its origin.
    const Case cases[] = {
        {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), QSize(64, 330)},
        // Only the available area's size counts, not its origin.
        {QRect(0, 0, 3840, 2160), QRect(0, 40, 3840, 2120), QSize(128, 660)},
    };
    for (const Case &c : cases) {
        services->screen.screen = c.screen;
        services->screen.available = c.available;
        build();
        NavigationDialog *p = panel();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->parentWidget(), window.get());
        EXPECT_TRUE(p->isVisible());
        EXPECT_EQ(p->size(), c.size);
        EXPECT_EQ(p->pos(), QPoint(c.available.width() - c.size.width(), c.available.height() - c.size.height()));
        EXPECT_TRUE(p->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(p->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(p->testAttribute(Qt::WA_TranslucentBackground));
        EXPECT_TRUE(p->getUi()->btnVisualizor->isChecked());
        EXPECT_TRUE(p->getUi()->btnWIFI_Switch->isHidden());
        // The fake camera has no second camera: no picture-in-picture button.
        EXPECT_TRUE(p->getUi()->btnPIP->isHidden());
        // The panel is a child of the window and goes with it, before the next case changes the
        // screen.
        window.reset();
    }
}

TEST_F(MainWindowNavigationTest, NoCameraMeansNoPanel)
{
    services->camera.documentIndex = -1;
    // Queued ahead of build(), so a message shown while the window is made finds its answer.
    services->prompter.answerMessage(QMessageBox::Ok);
    build();
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(MainWindowNavigationTest, DesktopAndPresenterButtonsReachTheWindow)
{
    build();
    window->show();
    NavigationDialog *p = panel();
    ASSERT_TRUE(p);
    p->getUi()->btnDesktop->click();
    EXPECT_TRUE(services->desktop.log().contains(QStringLiteral("desktop")));
    p->getUi()->btnVisualizor->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(p->getUi()->btnVisualizor->isChecked());
    EXPECT_FALSE(p->getUi()->btnDesktop->isChecked());
}

TEST_F(MainWindowNavigationTest, TheRecordButtonOpensTheAreaChooserWithTheSoundSwitchFromTheSettings)
{
    build();
    NavigationDialog *p = panel();
    ASSERT_TRUE(p);
    auto *chooser = qobject_cast<RecordSelectDialog *>(p->recordDialog());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->parentWidget(), window.get());
    // Both values are tried, so a box stuck in one state fails a round.
    for (bool audio : {false, true}) {
        window->config.Info37 = audio;
        bool wasShown = false;
        // Queued before the click because click() doesn't return while the chooser is open; the
        // timer fires meanwhile, notes the visibility and closes the chooser.
        QTimer::singleShot(0, chooser, [&] {
            wasShown = chooser->isVisible();
            chooser->reject();
        });
        p->getUi()->btnRecordVideo->click();
        EXPECT_TRUE(wasShown);
        EXPECT_EQ(chooser->form()->checkBoxRecAudio->isChecked(), audio);
    }
    EXPECT_EQ(p->recordDialog(), chooser);
}
