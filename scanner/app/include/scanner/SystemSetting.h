#pragma once
// The scan settings panel: every control writes its field of the settings
// record at once (in memory); a few also act on the camera, the save folder
// or the page-outline finder. The only page of the "Scan Settings" dialog.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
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

class SystemSetting : public QWidget {
    Q_OBJECT
public:
    SystemSetting(ScanSettingsHost &host, const Variant &variant, QWidget *owner);

    QComboBox *pageSizeCombo = nullptr;
    QPushButton *redefineButton = nullptr;
    QComboBox *formatCombo = nullptr;
    QLineEdit *savePathEdit = nullptr;
    QPushButton *savePathButton = nullptr;
    QLineEdit *faxEdit = nullptr;
    QComboBox *ocrLanguageCombo = nullptr;
    QComboBox *uiLanguageCombo = nullptr;
    QCheckBox *scanSoundCheck = nullptr;
    QCheckBox *autoScanCheck = nullptr;
    QCheckBox *timerScanCheck = nullptr;
    QLabel *pagesLabel = nullptr;
    QSpinBox *pagesSpin = nullptr;
    QLabel *intervalLabel = nullptr;
    QSpinBox *intervalSpin = nullptr;
    QLineEdit *prefixEdit = nullptr;
    QRadioButton *ruleButtons[5] = {};
    QLineEdit *numberEdit = nullptr;
    QCheckBox *rotateCheck = nullptr;
    QSpinBox *angleSpin = nullptr;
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
    void ScanFormatChanged();
    void PicNamePrefixChanged();
    void CurrNumberChanged();
    void SetSavePath();
    void RedefinePagesize();
    void OCR_lang_changed();
    void UI_lang_changed();
    void nameRuleChanged();
    void FaxWebAddChanged();
    void ScanSoundChanged(int state);
    void TimerScanChanged(int state);
    void AutoScanChanged(int state);
    void AutoScanNumberChanged(int value);
    void AutoScanTimeChanged(int value);
    void ImageQualityChanged1(int value);
    void ImageQualityChanged2(int value);
    void ResolutionChanged(int index);
    void RotateAfterScanChanged(int state);
    void DeskewAfterScanChanged(int state);
    void RemoveBoxAfterScanChanged(int state);
    void RemoveBkgAfterScanChanged(int state);
    void AutoProcessAfterScanChanged(int state);
    void RotateValChanged(int value);
    void AddWatermarkChanged(int state);
    void WatermarkChanged();
    void ScanSizeChanged();

private:
    QString redefineText() const;
    void closeOwner();

    ScanSettingsHost &host_;
    QWidget *owner_;
};

}  // namespace scanner
