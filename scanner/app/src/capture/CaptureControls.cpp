#include "scanner/CaptureControls.h"

#include <QCoreApplication>
#include <QDir>

namespace scanner {

QStringList twoSidedDisabledControls()
{
    return {QStringLiteral("startRecordAct"), QStringLiteral("grayScanAct"),   QStringLiteral("bwScanAct"),
            QStringLiteral("negatScanAct"),   QStringLiteral("turnLeftAct"),   QStringLiteral("turnRightAct"),
            QStringLiteral("selectAct"),      QStringLiteral("fullScreenAct"), QStringLiteral("manageModeButton"),
            QStringLiteral("editModeButton"), QStringLiteral("scanSettingsAct"), QStringLiteral("zoomInAct"),
            QStringLiteral("zoomOutAct"),     QStringLiteral("fitViewAct"),    QStringLiteral("fullSizeAct"),
            QStringLiteral("camera2Act")};
}

QString pageNotSavedText(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("MainWindow", "The page could not be saved:") + QStringLiteral("\n")
           + QDir::toNativeSeparators(path) + QStringLiteral("\n") + reason;
}

}  // namespace scanner
