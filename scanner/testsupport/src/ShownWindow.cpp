/*
 * Shows a window and waits in two stages, first for exposure, then for its state.
 */
#include "scanner_testsupport/ShownWindow.h"

#include "scanner_testsupport/ScannerTestSupport.h"

#include "scanner/DiagramScene.h"
#include "scanner/MainWindow.h"

#include <QTest>

namespace scanner_test {

bool showMaximisedLive(MainWindow *window)
{
    if (!window)
        return false;
    window->showMaximized();
    if (!QTest::qWaitForWindowExposed(window, 30000))
        return false;
    // Both conditions must hold in the same poll, as either may come first.
    return waitFor([&] { return window->cameraScene()->firstFrameShown && window->isMaximized(); }, 15000);
}

}  // namespace scanner_test
