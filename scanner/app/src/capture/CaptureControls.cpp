/*
 * Supplies page capture with control names, animation rectangles and failure messages. The
 * functions keep no state; the main window looks up the names, disables those controls and flies
 * the picture between the two rectangles. Both messages show the path with native separators.
 */
#include "scanner/CaptureControls.h"

#include <QCoreApplication>
#include <QDir>

namespace scanner {

// The two mode buttons are not found as actions; setTwoSidedControls matches their names to the
// window's members.
QStringList twoSidedDisabledControls()
{
    return {QStringLiteral("startRecordAct"), QStringLiteral("grayScanAct"),   QStringLiteral("bwScanAct"),
            QStringLiteral("negatScanAct"),   QStringLiteral("turnLeftAct"),   QStringLiteral("turnRightAct"),
            QStringLiteral("selectAct"),      QStringLiteral("fullScreenAct"), QStringLiteral("manageModeButton"),
            QStringLiteral("editModeButton"), QStringLiteral("scanSettingsAct"), QStringLiteral("zoomInAct"),
            QStringLiteral("zoomOutAct"),     QStringLiteral("fitViewAct"),    QStringLiteral("fullSizeAct"),
            QStringLiteral("camera2Act")};
}

QStringList shutterCaptureControls()
{
    return {QStringLiteral("colorScanAct"),   QStringLiteral("grayScanAct"), QStringLiteral("bwScanAct"),
            QStringLiteral("negatScanAct"),   QStringLiteral("startRecordAct"), QStringLiteral("twoSidedAct"),
            QStringLiteral("camera2Act")};
}

QRect shutterStartRect(const QRect &areaOnScreen, const QRect &viewOnScreen, bool cropArea)
{
    if (cropArea)
        return areaOnScreen;
    // Too large in one direction is enough: an area of 2000 x 500 over a view of 1200 x 900 starts
    // from the whole view.
    if (areaOnScreen.width() > viewOnScreen.width() || areaOnScreen.height() > viewOnScreen.height())
        return viewOnScreen;
    return areaOnScreen;
}

// Moves the rectangle from view to screen coordinates: a corner at (5, 20) with the origin at
// (100, 200) gives (115, 230).
QRect shutterEndRect(const QRect &thumbnailInView, const QPoint &viewOrigin)
{
    return thumbnailInView.translated(viewOrigin + QPoint(10, 10));
}

QString pageNotSavedText(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("MainWindow", "The page could not be saved:") + QStringLiteral("\n")
           + QDir::toNativeSeparators(path) + QStringLiteral("\n") + reason;
}

QString processedPageNotSavedText(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("MainWindow",
                                       "The page is kept as it was captured: its processed picture could not be "
                                       "saved:")
           + QStringLiteral("\n") + QDir::toNativeSeparators(path) + QStringLiteral("\n") + reason;
}

}  // namespace scanner
