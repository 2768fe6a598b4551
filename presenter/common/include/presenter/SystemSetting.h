#pragma once
// Pictor's settings panel: picture and video file formats, the save folder,
// the interface language and the shutter sound. Every choice goes straight
// into the main window's settings record. The panel also carries the slots of
// settings Pictor does not offer; their controls stay null here and the slots
// leave absent controls alone. A program with a panel of its own (the
// scanner's) builds its controls into these members and keeps these slots.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class SettingsPanelHost;

class SystemSetting : public QWidget {
    Q_OBJECT
public:
    SystemSetting(SettingsPanelHost &host, QWidget *owner);

    // Built by Pictor.
    QComboBox *pictureFormatCombo = nullptr;
    QComboBox *videoFormatCombo = nullptr;
    QLineEdit *savePathEdit = nullptr;
    QPushButton *savePathButton = nullptr;
    QCheckBox *soundCheck = nullptr;
    QComboBox *languageCombo = nullptr;
    QWidget *ownerDialog = nullptr;

    // Used by the slots, never built by Pictor.
    QComboBox *pageSizeCombo = nullptr;
    QPushButton *redefineButton = nullptr;
    QLineEdit *namePrefixEdit = nullptr;
    QSpinBox *rotateAngleEdit = nullptr;
    QWidget *autoScanFields[4] = {};
    QComboBox *ocrLanguageCombo = nullptr;

public slots:
    // The slots a program's own panel gives another meaning are virtual.
    void ScanFormatChanged();
    void VideoFormatChanged();
    void PicNamePrefixChanged();
    void SetSavePath();
    void RedefinePagesize();
    void OCR_lang_changed();
    virtual void UI_lang_changed();
    virtual void FaxWebAddChanged();
    void ScanSoundChanged(int state);
    // The timed scan: its field and the four widgets of its count and interval.
    virtual void AutoScanChanged(int on);
    void AutoScanNumberChanged(int n);
    void AutoScanTimeChanged(int s);
    void ResolutionChanged(int index);
    void RotateAfterScanChanged(int on);
    void DeskewAfterScanChanged(int on);
    void RemoveBoxAfterScanChanged(int on);
    void RemoveBkgAfterScanChanged(int on);
    void AutoProcessAfterScanChanged(int on);
    void RotateValChanged(int v);
    void ScanSizeChanged();
    void tcpDatagram();
    void onWIFIModeCHanged(int);
    void onWifiModeClicked();

protected:
    struct OwnLayout {};
    // For a program's own panel: builds no control; the subclass builds them
    // into the members above and connects them.
    SystemSetting(SettingsPanelHost &host, QWidget *owner, OwnLayout);
    void changeEvent(QEvent *event) override;
    // "Redefine '<paper size>' area" for the current paper size.
    QString redefineText() const;

private:
    void retranslateUi();

    SettingsPanelHost &host_;
    QLabel *pictureFormatLabel = nullptr;
    QLabel *videoFormatLabel = nullptr;
    QLabel *savePathLabel = nullptr;
    QLabel *languageLabel = nullptr;
};
