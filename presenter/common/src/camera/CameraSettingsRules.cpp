/*
 * Decides camera settings as plain values and touches no device itself. The exposure and focus
 * helpers return lists of writes meant to be carried out from first to last, and the resolution
 * helpers turn the current state into one step and a warning text. Product codes built here are
 * the form that the model lists are searched for.
 */
#include "presenter/CameraSettingsRules.h"

#include <QCoreApplication>

namespace presenter {

const CameraSettingModels &defaultCameraSettingModels()
{
    static const CameraSettingModels models;
    return models;
}

QString productCode(int productId)
{
    // Zero and negative ids give an empty code, which isListed never matches.
    if (productId <= 0)
        return QString();
    // Lower-case hexadecimal padded to four digits: 171 becomes 00ab.
    return QStringLiteral("%1").arg(productId, 4, 16, QLatin1Char('0'));
}

bool isListed(const QStringList &models, const QString &code)
{
    return !code.isEmpty() && models.contains(code, Qt::CaseInsensitive);
}

std::array<long, 5> resetPropertyOrder()
{
    return {kPropSharpness, kPropGain, kPropBrightness, kPropContrast, kPropSaturation};
}

QVector<ControlWrite> exposureModeWrites(bool automatic, bool manualFirst, long stored)
{
    QVector<ControlWrite> writes;
    if (automatic && manualFirst)
        writes.push_back({kControlExposure, kExposureBeforeAuto, kFlagManual});
    // The last write decides the final mode, so the optional manual write has to come before it.
    writes.push_back({kControlExposure, stored, automatic ? kFlagAuto : kFlagManual});
    return writes;
}

QVector<ControlWrite> exposureResetWrites(bool manualFirst, long defaultValue)
{
    QVector<ControlWrite> writes;
    if (manualFirst)
        writes.push_back({kControlExposure, defaultValue, kFlagManual});
    // A reset ends in automatic mode whether or not a manual write precedes it.
    writes.push_back({kControlExposure, defaultValue, kFlagAuto});
    return writes;
}

QVector<ControlWrite> focusOnceWrites()
{
    return {{kControlFocus, 0, kFlagManual}, {kControlFocus, 0, kFlagAuto}};
}

ResolutionStep resolutionStep(bool wantHighDefinition, bool inDrawingLayer, bool highDefinitionNow, int listSize)
{
    // This test comes first: inside the drawing layer the click is undone even when the resolution
    // already matches.
    if (inDrawingLayer)
        return ResolutionStep::UndoClick;
    if (highDefinitionNow == wantHighDefinition)
        return ResolutionStep::KeepChecked;
    return listSize > 0 ? ResolutionStep::Switch : ResolutionStep::Refuse;
}

QString resolutionWarning(bool highDefinition)
{
    return highDefinition
               ? QCoreApplication::translate("MainWindow", "This camera can not work in high resolution mode.")
               : QCoreApplication::translate("MainWindow", "This camera can not work in high speed mode.");
}

}  // namespace presenter
