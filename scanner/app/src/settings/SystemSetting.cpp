// The scan settings panel, built in code from the settings record.
#include "scanner/SystemSetting.h"

#include "scanner/ScanSettingsHost.h"
#include "scanner/Startup.h"
#include "scanner/Variant.h"

#include "presenter/ScannerAppConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace scanner {

// The names are shown translated in the OCR dialog's context.
const ScannerOcrLanguage kScannerOcrLanguages[2] = {{"eng", QT_TRANSLATE_NOOP("scanner::OcrDlg", "English")},
                                                    {"chi_sim", QT_TRANSLATE_NOOP("scanner::OcrDlg", "Chinese (Simplified)")}};

namespace {
// A widget that takes up the spare width of a row and so pushes its neighbours apart.
QWidget *expandingSpacer(QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return w;
}

// A partly checked box counts as on too.
bool on(int state)
{
    return state != Qt::Unchecked;
}
}  // namespace

// Creates every control with its stored value and connects it afterwards, so that loading the
// settings does not run the slots that store them. The save format at the end is the exception.
SystemSetting::SystemSetting(ScanSettingsHost &host, const Variant &variant, QWidget *owner)
    : ::SystemSetting(host, owner, OwnLayout()), scanHost_(host)
{
    setObjectName(QStringLiteral("scanSettingsPanel"));
    // A reference to the live record, so a correction made here changes the settings themselves.
    AppConfig &config = scanHost_.settings();
    auto *box = new QVBoxLayout(this);

    // "Scan"
    groups[0] = new QGroupBox(tr("Scan"), this);
    auto *scan = new QVBoxLayout(groups[0]);
    {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(tr("Paper Size"), groups[0]));
        pageSizeCombo = new QComboBox(groups[0]);
        pageSizeCombo->setObjectName(QStringLiteral("pageSizeCombo"));
        pageSizeCombo->addItems({tr("Full Size"), tr("ID Card"), QStringLiteral("A5"), QStringLiteral("A4")});
        // An index past the last entry is corrected in the record as well: with four sizes, a
        // stored 7 becomes 3.
        if (config.Info15 >= pageSizeCombo->count())
            config.Info15 = pageSizeCombo->count() - 1;
        pageSizeCombo->setCurrentIndex(config.Info15);
        row->addWidget(pageSizeCombo);
        redefineButton = new QPushButton(redefineText(), groups[0]);
        redefineButton->setObjectName(QStringLiteral("redefineButton"));
        // Full Size, index 0, has no page rectangle to redefine.
        redefineButton->setVisible(pageSizeCombo->currentIndex() != 0);
        row->addWidget(redefineButton);
        scan->addLayout(row);
        // Signals and slots are matched by name at run time, which also finds slots of the base
        // class. A renamed slot would still compile here, but the connection would fail with a
        // warning.
        connect(pageSizeCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(ScanSizeChanged()));
        connect(redefineButton, SIGNAL(clicked()), this, SLOT(RedefinePagesize()));
    }
    {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(tr("Save Format"), groups[0]));
        pictureFormatCombo = new QComboBox(groups[0]);
        pictureFormatCombo->setObjectName(QStringLiteral("pictureFormatCombo"));
        // The position in this list is the number kept in the settings, so reordering the entries
        // would change the meaning of stored values.
        pictureFormatCombo->addItems({QStringLiteral("JPG"), QStringLiteral("BMP"), QStringLiteral("PNG"),
                               QStringLiteral("TIF"), QStringLiteral("PDF")});
        row->addWidget(pictureFormatCombo);
        scan->addLayout(row);
        connect(pictureFormatCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(ScanFormatChanged()));
    }
    {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(tr("Save Position"), groups[0]));
        savePathEdit = new QLineEdit(config.Path1, groups[0]);
        savePathEdit->setObjectName(QStringLiteral("savePathEdit"));
        // The path can be changed through the button alone; the tooltip shows it in full when the
        // field is too narrow.
        savePathEdit->setReadOnly(true);
        savePathEdit->setToolTip(config.Path1);
        row->addWidget(savePathEdit);
        savePathButton = new QPushButton(QStringLiteral("..."), groups[0]);
        savePathButton->setObjectName(QStringLiteral("savePathButton"));
        row->addWidget(savePathButton);
        scan->addLayout(row);
        connect(savePathButton, SIGNAL(clicked()), this, SLOT(SetSavePath()));
    }
    {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(tr("Fax Website"), groups[0]));
        faxEdit = new QLineEdit(config.Info11, groups[0]);
        faxEdit->setObjectName(QStringLiteral("faxEdit"));
        row->addWidget(faxEdit);
        scan->addLayout(row);
        // Comes on Enter or when the field loses focus, not at each key, so half-typed text is not
        // stored.
        connect(faxEdit, SIGNAL(editingFinished()), this, SLOT(FaxWebAddChanged()));
    }
    {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(tr("Default OCR language"), groups[0]));
        ocrLanguageCombo = new QComboBox(groups[0]);
        ocrLanguageCombo->setObjectName(QStringLiteral("ocrLanguageCombo"));
        // Entries follow the order of kScannerOcrLanguages, whose index is the stored value.
        // Translating in the OCR dialog's context reuses that dialog's texts.
        for (const ScannerOcrLanguage &language : kScannerOcrLanguages)
            ocrLanguageCombo->addItem(QCoreApplication::translate("scanner::OcrDlg", language.name));
        // An index past the list selects nothing, and unlike the paper size the stored value is
        // left as it is.
        ocrLanguageCombo->setCurrentIndex(config.Info21 < ocrLanguageCombo->count() ? config.Info21 : -1);
        row->addWidget(ocrLanguageCombo);
        scan->addLayout(row);
        connect(ocrLanguageCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(OCR_lang_changed()));
    }
    {
        // Built, hidden and in no layout: the language is chosen in Pictor.
        auto *label = new QLabel(tr("UI Language"), this);
        label->hide();
        uiLanguageCombo = new QComboBox(this);
        uiLanguageCombo->setObjectName(QStringLiteral("uiLanguageCombo"));
        uiLanguageCombo->addItems({QStringLiteral("English"), QStringLiteral("Chinese_Simplified"),
                                   QStringLiteral("Chinese_Traditional")});
        // Has to come before the connection: otherwise opening the panel in a language other than
        // the first would run UI_lang_changed, which switches the language and closes the dialog.
        uiLanguageCombo->setCurrentIndex(g_uiLanguage);
        uiLanguageCombo->hide();
        connect(uiLanguageCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(UI_lang_changed()));
    }
    {
        scanSoundCheck = new QCheckBox(tr("Scan sound"), groups[0]);
        scanSoundCheck->setObjectName(QStringLiteral("scanSoundCheck"));
        scanSoundCheck->setChecked(config.Info12);
        scan->addWidget(scanSoundCheck);
        connect(scanSoundCheck, SIGNAL(stateChanged(int)), this, SLOT(ScanSoundChanged(int)));
    }
    {
        auto *row = new QHBoxLayout;
        autoScanCheck = new QCheckBox(tr("Auto Scanning"), groups[0]);
        autoScanCheck->setObjectName(QStringLiteral("autoScanCheck"));
        autoScanCheck->setToolTip(tr("You must use the black document mat when auto scanning, and enable the "
                                     "manual exposure will get better effect!"));
        timerScanCheck = new QCheckBox(tr("Timer Scanning"), groups[0]);
        timerScanCheck->setObjectName(QStringLiteral("timerScanCheck"));
        pagesLabel = new QLabel(tr("Scanning Pages Number"), groups[0]);
        pagesSpin = new QSpinBox(groups[0]);
        pagesSpin->setObjectName(QStringLiteral("pagesSpin"));
        // The range goes before the value, because a spin box limits a value to its current range,
        // 0 to 99 by default: a stored 500 would be cut to 99.
        pagesSpin->setRange(1, 30000);
        pagesSpin->setValue(config.Info14);
        intervalLabel = new QLabel(tr("Timer Interval time(Sec)"), groups[0]);
        intervalSpin = new QSpinBox(groups[0]);
        intervalSpin->setObjectName(QStringLiteral("intervalSpin"));
        intervalSpin->setRange(3, 30);
        // A stored time outside 3 to 30 is shown at the nearer limit. The record keeps the old
        // number until the user changes the field, since the slot is not connected yet.
        intervalSpin->setValue(config.Info13);
        autoScanFields[0] = pagesLabel;
        autoScanFields[1] = pagesSpin;
        autoScanFields[2] = intervalLabel;
        autoScanFields[3] = intervalSpin;
        // Both scanning boxes start unchecked, whatever the record says, so the page and interval
        // fields start disabled to match.
        for (QWidget *w : autoScanFields)
            w->setEnabled(false);
        row->addWidget(autoScanCheck);
        row->addWidget(timerScanCheck);
        row->addWidget(expandingSpacer(groups[0]));
        row->addWidget(pagesLabel);
        row->addWidget(pagesSpin);
        row->addWidget(expandingSpacer(groups[0]));
        row->addWidget(intervalLabel);
        row->addWidget(intervalSpin);
        scan->addLayout(row);
        connect(autoScanCheck, SIGNAL(stateChanged(int)), this, SLOT(AutoScanChanged(int)));
        connect(timerScanCheck, SIGNAL(stateChanged(int)), this, SLOT(TimerScanChanged(int)));
        connect(pagesSpin, SIGNAL(valueChanged(int)), this, SLOT(AutoScanNumberChanged(int)));
        connect(intervalSpin, SIGNAL(valueChanged(int)), this, SLOT(AutoScanTimeChanged(int)));
    }
    box->addWidget(groups[0]);

    // "File naming rules "
    groups[1] = new QGroupBox(tr("File naming rules "), this);
    auto *naming = new QVBoxLayout(groups[1]);
    {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(tr("File name prefix"), groups[1]));
        namePrefixEdit = new QLineEdit(config.Info2, groups[1]);
        namePrefixEdit->setObjectName(QStringLiteral("namePrefixEdit"));
        row->addWidget(namePrefixEdit);
        naming->addLayout(row);
        connect(namePrefixEdit, SIGNAL(editingFinished()), this, SLOT(PicNamePrefixChanged()));
    }
    // QT_TR_NOOP only marks the texts for translation; tr looks them up in the loop below. The
    // index is the rule number kept in Info35.
    const char *ruleTexts[5] = {QT_TR_NOOP("By capture time"), QT_TR_NOOP("By number"), QT_TR_NOOP("By odd number"),
                                QT_TR_NOOP("By even number"), QT_TR_NOOP("By bar code")};
    for (int i = 0; i < 5; ++i) {
        // All five share one parent, which makes them exclusive although they sit in different
        // rows.
        ruleButtons[i] = new QRadioButton(tr(ruleTexts[i]), groups[1]);
        ruleButtons[i]->setObjectName(QStringLiteral("ruleButton%1").arg(i));
    }
    naming->addWidget(ruleButtons[0]);
    {
        auto *row = new QHBoxLayout;
        row->addWidget(ruleButtons[1]);
        row->addWidget(ruleButtons[2]);
        row->addWidget(ruleButtons[3]);
        row->addWidget(expandingSpacer(groups[1]));
        row->addWidget(new QLabel(tr("Current number"), groups[1]));
        numberEdit = new QLineEdit(QString::number(config.Info36), groups[1]);
        numberEdit->setObjectName(QStringLiteral("numberEdit"));
        // Restricts what can be typed, but can leave text that is not finished, such as an empty
        // field; CurrNumberChanged therefore checks again.
        numberEdit->setValidator(new QIntValidator(0, 99999, numberEdit));
        row->addWidget(numberEdit);
        naming->addLayout(row);
    }
    {
        auto *row = new QHBoxLayout;
        // Hidden rather than left out, so that the rule numbers 0 to 4 still match the array.
        ruleButtons[4]->hide();
        row->addWidget(ruleButtons[4]);
        row->addWidget(expandingSpacer(groups[1]));
        row->addWidget(new QLabel(QStringLiteral("(0-99999)"), groups[1]));
        naming->addLayout(row);
    }
    // The check protects the array index. A number outside 0 to 4 leaves no rule selected, and the
    // number field below is then enabled.
    if (config.Info35 >= 0 && config.Info35 < 5)
        ruleButtons[config.Info35]->setChecked(true);
    numberEdit->setEnabled(config.Info35 != 0 && config.Info35 != 4);
    // clicked, not toggled: it comes from the user's choice and not from setChecked, and it comes
    // once, from the new button, not from the one switched off.
    for (QRadioButton *button : ruleButtons)
        connect(button, SIGNAL(clicked(bool)), this, SLOT(nameRuleChanged()));
    connect(numberEdit, SIGNAL(editingFinished()), this, SLOT(CurrNumberChanged()));
    box->addWidget(groups[1]);

    // "Auto Process"
    groups[2] = new QGroupBox(tr("Auto Process"), this);
    auto *process = new QVBoxLayout(groups[2]);
    {
        auto *row = new QHBoxLayout;
        rotateCheck = new QCheckBox(tr("Rotate"), groups[2]);
        rotateCheck->setObjectName(QStringLiteral("rotateCheck"));
        rotateCheck->setChecked(config.Info16);
        rotateAngleEdit = new QSpinBox(groups[2]);
        rotateAngleEdit->setObjectName(QStringLiteral("rotateAngleEdit"));
        // Set before the value, as the default range would turn a stored -90 into 0. The arrows
        // move by 90, but angles in between can be typed.
        rotateAngleEdit->setRange(-180, 180);
        rotateAngleEdit->setSingleStep(90);
        rotateAngleEdit->setValue(config.Info20);
        row->addWidget(rotateCheck);
        row->addWidget(rotateAngleEdit);
        row->addWidget(expandingSpacer(groups[2]));
        process->addLayout(row);
        connect(rotateCheck, SIGNAL(stateChanged(int)), this, SLOT(RotateAfterScanChanged(int)));
        connect(rotateAngleEdit, SIGNAL(valueChanged(int)), this, SLOT(RotateValChanged(int)));
    }
    {
        auto *row = new QHBoxLayout;
        deskewCheck = new QCheckBox(tr("Deskew"), groups[2]);
        deskewCheck->setObjectName(QStringLiteral("deskewCheck"));
        deskewCheck->setChecked(config.Info17);
        // The program variant supplies the source text for this box and the next, and tr
        // translates it in this class's context.
        autoCutCheck = new QCheckBox(tr(variant.text(VariantText::PanelAutoCut)), groups[2]);
        autoCutCheck->setObjectName(QStringLiteral("autoCutCheck"));
        autoCutCheck->setChecked(config.Info18);
        colorBoostCheck = new QCheckBox(tr(variant.text(VariantText::PanelColorBoost)), groups[2]);
        colorBoostCheck->setObjectName(QStringLiteral("colorBoostCheck"));
        colorBoostCheck->setChecked(config.Info31);
        row->addWidget(deskewCheck);
        row->addWidget(autoCutCheck);
        row->addWidget(colorBoostCheck);
        process->addLayout(row);
        connect(deskewCheck, SIGNAL(stateChanged(int)), this, SLOT(DeskewAfterScanChanged(int)));
        connect(autoCutCheck, SIGNAL(stateChanged(int)), this, SLOT(RemoveBoxAfterScanChanged(int)));
        connect(colorBoostCheck, SIGNAL(stateChanged(int)), this, SLOT(RemoveBkgAfterScanChanged(int)));
    }
    {
        auto *row = new QHBoxLayout;
        watermarkCheck = new QCheckBox(tr("Add Watermark"), groups[2]);
        watermarkCheck->setObjectName(QStringLiteral("watermarkCheck"));
        watermarkCheck->setChecked(config.Info38);
        watermarkEdit = new QLineEdit(config.Info37, groups[2]);
        watermarkEdit->setObjectName(QStringLiteral("watermarkEdit"));
        row->addWidget(watermarkCheck);
        row->addWidget(watermarkEdit);
        row->setAlignment(Qt::AlignLeft);
        process->addLayout(row);
        connect(watermarkCheck, SIGNAL(stateChanged(int)), this, SLOT(AddWatermarkChanged(int)));
        connect(watermarkEdit, SIGNAL(editingFinished()), this, SLOT(WatermarkChanged()));
    }
    {
        // Built, connected, hidden and in no layout.
        autoProcessCheck = new QCheckBox(tr("Auto process after Scanning"), this);
        autoProcessCheck->setObjectName(QStringLiteral("autoProcessCheck"));
        autoProcessCheck->setChecked(config.Info19);
        autoProcessCheck->hide();
        connect(autoProcessCheck, SIGNAL(stateChanged(int)), this, SLOT(AutoProcessAfterScanChanged(int)));
    }
    box->addWidget(groups[2]);

    // "Scan Quality"
    groups[3] = new QGroupBox(tr("Scan Quality"), this);
    auto *quality = new QVBoxLayout(groups[3]);
    {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(tr("JPEG Quality"), groups[3]));
        qualitySpin = new QSpinBox(groups[3]);
        qualitySpin->setObjectName(QStringLiteral("qualitySpin"));
        // Spin box and slider need the same range. With different limits one would cut the other's
        // value and send the cut value back.
        qualitySpin->setRange(5, 100);
        qualitySpin->setValue(config.Info4);
        row->addWidget(qualitySpin);
        row->addWidget(new QLabel(tr("Best Compression"), groups[3]));
        qualitySlider = new QSlider(Qt::Horizontal, groups[3]);
        qualitySlider->setObjectName(QStringLiteral("qualitySlider"));
        qualitySlider->setRange(5, 100);
        qualitySlider->setValue(config.Info4);
        row->addWidget(qualitySlider);
        row->addWidget(new QLabel(tr("Best Quality"), groups[3]));
        quality->addLayout(row);
        connect(qualitySpin, SIGNAL(valueChanged(int)), this, SLOT(ImageQualityChanged1(int)));
        connect(qualitySlider, SIGNAL(valueChanged(int)), this, SLOT(ImageQualityChanged2(int)));
    }
    {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(tr("Camera Resolution"), groups[3]));
        resolutionCombo = new QComboBox(groups[3]);
        resolutionCombo->setObjectName(QStringLiteral("resolutionCombo"));
        // The position in the host's list is what the settings store, so the entries are added in
        // that order, with texts such as 1600X1200.
        for (const QSize &size : scanHost_.cameraResolutions())
            resolutionCombo->addItem(QStringLiteral("%1X%2").arg(size.width()).arg(size.height()));
        // With no camera sizes the list is empty, and even a stored 0 selects nothing.
        resolutionCombo->setCurrentIndex(config.Info23 < resolutionCombo->count() ? config.Info23 : -1);
        row->addWidget(resolutionCombo);
        quality->addLayout(row);
        connect(resolutionCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(ResolutionChanged(int)));
    }
    box->addWidget(groups[3]);

    // Last, after its connection: a stored index other than 0 stores itself again.
    pictureFormatCombo->setCurrentIndex(config.T2);
}

void SystemSetting::CurrNumberChanged()
{
    // editingFinished comes only for text the validator accepts.
    bool ok = false;
    const int value = numberEdit->text().toInt(&ok, 10);
    // Text that does not convert, or a number outside the range, leaves the stored number
    // unchanged. Leading zeros are dropped: 00042 is stored as 42.
    if (ok && value >= 0 && value <= 99999)
        scanHost_.settings().Info36 = value;
}

// The global is set first, so whatever the next two calls reach already sees the new language.
// Closing the owner comes last; when that is OptionDlg, its closeEvent also saves the record just
// changed.
void SystemSetting::UI_lang_changed()
{
    const int language = uiLanguageCombo->currentIndex();
    g_uiLanguage = language;
    scanHost_.settings().SetOcrLangByUiLang();
    scanHost_.changeUiLanguage(language);
    if (ownerDialog)
        ownerDialog->close();
}

// Finds the rule by comparing the signal's sender with the buttons, so it works only as a slot.
// Called in another way it enables the number field and returns without storing a rule.
void SystemSetting::nameRuleChanged()
{
    numberEdit->setEnabled(true);
    int rule = -1;
    for (int i = 0; i < 5; ++i)
        if (sender() == ruleButtons[i])
            rule = i;
    if (rule < 0)
        return;
    // Names by capture time and by bar code do not use the running number, so its field is
    // disabled for them.
    if (rule == 0 || rule == 4)
        numberEdit->setEnabled(false);
    scanHost_.settings().Info35 = rule;
}

void SystemSetting::FaxWebAddChanged()
{
    scanHost_.settings().Info11 = faxEdit->text();
}

// Runs the base class's AutoScanChanged for the timer box, named in full because the method of
// that name in this class does something else. Timer and auto scanning exclude each other:
// switching the timer on unchecks the auto box, which in turn runs AutoScanChanged here and sets
// Info39 to false.
void SystemSetting::TimerScanChanged(int state)
{
    ::SystemSetting::AutoScanChanged(state);
    if (on(state))
        autoScanCheck->setChecked(false);
}

// Counterpart of TimerScanChanged. Unchecking the timer box calls that slot with an off state,
// which does not touch this box again, so the two cannot call each other endlessly.
void SystemSetting::AutoScanChanged(int state)
{
    scanHost_.settings().Info39 = on(state);
    if (on(state))
        timerScanCheck->setChecked(false);
}

// Keeps the slider in step with the spin box. Setting 80 here makes the slider signal 80,
// ImageQualityChanged2 stores it again and sets the spin box to 80, and as that is no change, no
// further signal follows.
void SystemSetting::ImageQualityChanged1(int value)
{
    scanHost_.settings().Info4 = value;
    qualitySlider->setValue(value);
}

// The same exchange started from the slider; it too ends when the other control already holds the
// value.
void SystemSetting::ImageQualityChanged2(int value)
{
    scanHost_.settings().Info4 = value;
    qualitySpin->setValue(value);
}

void SystemSetting::AddWatermarkChanged(int state)
{
    // Stores the switch without touching the text, so a watermark switched off keeps its wording
    // for later.
    scanHost_.settings().Info38 = on(state);
}

// The text is stored even while the watermark is switched off, and empty text is accepted.
void SystemSetting::WatermarkChanged()
{
    scanHost_.settings().Info37 = watermarkEdit->text();
}

}  // namespace scanner
