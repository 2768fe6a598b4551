#pragma once
// The scan settings panel: every control writes its field of the settings
// record at once (in memory); a few also act on the camera, the save folder
// or the page-outline finder. The only page of the "Scan Settings" dialog.

#include "presenter/SystemSetting.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace scanner {

class ScanSettingsHost;
class Variant;

// The scanner's OCR languages: code and the name the panel shows.
struct ScannerOcrLanguage {
    const char *code;
    const char *name;
};
extern const ScannerOcrLanguage kScannerOcrLanguages[2];

// The scanner's layout of the shared panel: the controls the shared slots
// serve are built into the shared members (the save folder, the formats, the
// paper size, the timed scan, the after-scan steps); the scanner adds the
// automatic scan, the naming rules, the watermark and the JPEG quality.
class SystemSetting : public ::SystemSetting {
    Q_OBJECT
public:
    SystemSetting(ScanSettingsHost &host, const Variant &variant, QWidget *owner);

    QLineEdit *faxEdit = nullptr;
    QComboBox *uiLanguageCombo = nullptr;
    QCheckBox *scanSoundCheck = nullptr;
    QCheckBox *autoScanCheck = nullptr;
    QCheckBox *timerScanCheck = nullptr;
    QLabel *pagesLabel = nullptr;
    QSpinBox *pagesSpin = nullptr;
    QLabel *intervalLabel = nullptr;
    QSpinBox *intervalSpin = nullptr;
    QRadioButton *ruleButtons[5] = {};
    QLineEdit *numberEdit = nullptr;
    QCheckBox *rotateCheck = nullptr;
    QCheckBox *deskewCheck = nullptr;
    QCheckBox *autoCutCheck = nullptr;
    QCheckBox *colorBoostCheck = nullptr;
    QCheckBox *autoProcessCheck = nullptr;
    QCheckBox *watermarkCheck = nullptr;
    QLineEdit *watermarkEdit = nullptr;
    QSpinBox *qualitySpin = nullptr;
    QSlider *qualitySlider = nullptr;
    QComboBox *resolutionCombo = nullptr;
    QGroupBox *groups[4] = {};

public slots:
    void CurrNumberChanged();
    void UI_lang_changed() override;
    void nameRuleChanged();
    void FaxWebAddChanged() override;
    // The timed scan (the shared panel's slot) turns the automatic scan off.
    void TimerScanChanged(int state);
    // The automatic scan; it turns the timed scan off.
    void AutoScanChanged(int state) override;
    void ImageQualityChanged1(int value);
    void ImageQualityChanged2(int value);
    void AddWatermarkChanged(int state);
    void WatermarkChanged();

private:
    ScanSettingsHost &scanHost_;
};

}  // namespace scanner
