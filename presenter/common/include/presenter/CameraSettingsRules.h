#pragma once
// Rules of the camera panel's commands: the per-model lists, the order in
// which "Default" writes the picture settings, the exposure writes of the
// "Auto" box and the choice between the high-definition and high-speed lists.
// Property numbers and flags are the capture library's (DirectShow's).

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

namespace presenter {

// Video-processing properties and the camera-control ones used here.
constexpr long kPropBrightness = 0;
constexpr long kPropContrast = 1;
constexpr long kPropSaturation = 3;
constexpr long kPropSharpness = 4;
constexpr long kPropGain = 9;
constexpr long kControlExposure = 4;
constexpr long kControlFocus = 6;
constexpr long kFlagValueOnly = 0;
constexpr long kFlagAuto = 1;
constexpr long kFlagManual = 2;
// The manual exposure some models need before they take automatic exposure.
constexpr long kExposureBeforeAuto = -12;
// "Default" sharpness of the models of the sharpness list.
constexpr int kModelSharpness = 35;

// Per-model lists keyed by the camera product code (four hex digits of the
// USB product id, compared without regard to case).
struct CameraSettingModels {
    QStringList fixedSharpness;      // "Default" sets sharpness 35
    QStringList manualBeforeAuto;    // automatic exposure after a manual -12
};

// The program's lists: no model of the suite's cameras needs either rule.
const CameraSettingModels &defaultCameraSettingModels();

// "5643" for 0x5643; empty for 0 (unknown).
QString productCode(int productId);
bool isListed(const QStringList &models, const QString &code);

// Video-processing properties in the order "Default" writes them; exposure
// comes after them.
std::array<long, 5> resetPropertyOrder();

// One write of a camera control: (property, value, flags).
struct ControlWrite {
    long prop;
    long value;
    long flags;
    bool operator==(const ControlWrite &o) const
    {
        return prop == o.prop && value == o.value && flags == o.flags;
    }
};

// Exposure writes of the "Auto" box: for a model of the manual-before-auto
// list switched to automatic, a manual -12 first; then the stored value with
// the automatic or manual flag.
QVector<ControlWrite> exposureModeWrites(bool automatic, bool manualFirst, long stored);

// Exposure writes of "Default": the camera's default, first manual for the
// manual-before-auto models, then automatic.
QVector<ControlWrite> exposureResetWrites(bool manualFirst, long defaultValue);

// One-shot focus: manual 0, then automatic 0.
QVector<ControlWrite> focusOnceWrites();

// What a click on "High Definition" (or "High Speed") does.
enum class ResolutionStep {
    UndoClick,    // drawing layer: the click is taken back
    KeepChecked,  // already the mode: nothing else
    Switch,       // the list is taken and the size box refilled
    Refuse,       // the camera has no such list: unchecked and warned
};
ResolutionStep resolutionStep(bool wantHighDefinition, bool inDrawingLayer, bool highDefinitionNow,
                              int listSize);
// The warning text of a refused mode.
QString resolutionWarning(bool highDefinition);

}  // namespace presenter
