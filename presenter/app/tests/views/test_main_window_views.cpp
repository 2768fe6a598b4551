// The main window's side of the view windows.
#include "pictor/MainWindow.h"
#include "pictor/MainWindowViews.h"
#include "presenter/QShutterWin.h"
#include "pictor_testsupport/PictorTestSupport.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace pictor_test;

namespace {

// Builds a main window on fake services, hands its capture actions to a shutter and starts a
// flight. The actions must be disabled as soon as the flight starts and enabled again once it has
// ended, so none of them can be triggered in between.
TEST(MainWindowViews, ShutterDisablesTheSevenCaptureActions)
{
    TempUserFolders folders;
    FakeServices services;
    MainWindow window(services.services());
    const QList<QAction *> actions = pictor::shutterCaptureActions(window);
    QStringList texts;
    for (QAction *action : actions)
        texts << action->text();
    EXPECT_EQ(texts, (QStringList{"Color Scan", "Gray Scan", "B/W Scan", "Negat Scan", "Start Record", "Two Sided",
                                  "2Camera"}));

    presenter::QShutterWin shutter(&window);
    shutter.setCaptureActions(actions);
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    shutter.startAnimation({}, picture, QRect(0, 0, 100, 100), QRect(500, 500, 10, 10), 60, 30);
    // No event loop has run since the start, so the actions must already be disabled when
    // startAnimation returns.
    for (QAction *action : actions)
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(!shutter.flying(), 5000);
    for (QAction *action : actions)
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
}

}  // namespace
