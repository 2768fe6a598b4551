/*
 * Collects a window's capture actions in a fixed order, leaving out null ones; the list holds
 * plain pointers and owns nothing.
 */
#include "pictor/MainWindowViews.h"

#include "pictor/MainWindow.h"

namespace pictor {

QList<QAction *> shutterCaptureActions(const MainWindow &window)
{
    QList<QAction *> actions;
    for (QAction *action : {window.colorScanAct, window.grayScanAct, window.bwScanAct, window.negativeScanAct,
                            window.startRecordAct, window.twoSidedAct, window.secondCameraAct})
        if (action)
            actions.append(action);
    return actions;
}

}  // namespace pictor
