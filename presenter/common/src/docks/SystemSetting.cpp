/*
 * Connects the settings widgets to the host's configuration: each slot writes its new value
 * straight away, and some also ask the host to act. The standard constructor builds a small panel,
 * while the OwnLayout one builds nothing and leaves the widgets to a derived panel. Several slots
 * therefore check whether a widget exists before using it. Changing the language is the one
 * setting that ends the session, and its steps depend on their order.
 */
#include "presenter/SystemSetting.h"
#include "presenter/WorkModes.h"

#include "presenter/SettingsPanelHost.h"
#include "presenter/SettingsTypes.h"

#include "platform/Prompter.h"
#include "platform/UiLanguage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

SettingsPanelHost::~SettingsPanelHost() = default;

// Does nothing by default, so a host without outline detection need not override it.
void SettingsPanelHost::startOutlineThread() {}

// Creates no widgets, so the standard panel's pointers must not be used after it unless the
// derived class sets them.
SystemSetting::SystemSetting(SettingsPanelHost &host, QWidget *owner, OwnLayout)
    : QWidget(owner), ownerDialog(owner), host_(host)
{
}

SystemSetting::SystemSetting(SettingsPanelHost &host, QWidget *owner)
    : QWidget(owner), ownerDialog(owner), host_(host)
{
    const SettingsPanelRecord config = host_.config();

    pictureFormatLabel = new QLabel(this);
    pictureFormatCombo = new QComboBox(this);
    pictureFormatCombo->addItems({QStringLiteral("JPG"), QStringLiteral("BMP"), QStringLiteral("PNG"),
                                  QStringLiteral("TIF"), QStringLiteral("GIF"), QStringLiteral("TGA")});
    // Connected after the items are added: the first item selects row 0, which would otherwise
    // overwrite the stored format.
    connect(pictureFormatCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(ScanFormatChanged()));

    videoFormatLabel = new QLabel(this);
    videoFormatCombo = new QComboBox(this);
    videoFormatCombo->addItems(
        {QStringLiteral("AVI"), QStringLiteral("WMV"), QStringLiteral("ASF"), QStringLiteral("MP4")});
    connect(videoFormatCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(VideoFormatChanged()));

    savePathLabel = new QLabel(this);
    savePathEdit = new QLineEdit(this);
    savePathEdit->setText(config.Path1);
    savePathEdit->setReadOnly(true);
    savePathButton = new QPushButton(QStringLiteral("..."), this);
    connect(savePathButton, SIGNAL(clicked()), this, SLOT(SetSavePath()));

    // The language is set before the connection: building the panel never
    // restarts the program.
    languageLabel = new QLabel(this);
    languageCombo = new QComboBox(this);
    languageCombo->addItems({QStringLiteral("English"), QStringLiteral("Chinese_Simplified"),
                             QStringLiteral("Chinese_Traditional")});
    languageCombo->setCurrentIndex(uiLanguage);
    connect(languageCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(UI_lang_changed()));

    soundCheck = new QCheckBox(this);
    // Set before connecting, so showing the stored state does not write it back.
    soundCheck->setChecked(config.Info12);
    connect(soundCheck, SIGNAL(stateChanged(int)), this, SLOT(ScanSoundChanged(int)));

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(savePathLabel);
    pathRow->addWidget(savePathEdit);
    pathRow->addWidget(savePathButton);
    auto *formatRow = new QHBoxLayout;
    formatRow->addWidget(pictureFormatLabel);
    formatRow->addWidget(pictureFormatCombo);
    formatRow->addWidget(videoFormatLabel);
    formatRow->addWidget(videoFormatCombo);
    auto *languageRow = new QHBoxLayout;
    languageRow->addWidget(languageLabel);
    languageRow->addWidget(languageCombo);
    auto *soundRow = new QHBoxLayout;
    soundRow->addWidget(soundCheck);
    auto *box = new QVBoxLayout(this);
    box->addLayout(pathRow);
    box->addLayout(formatRow);
    box->addLayout(languageRow);
    box->addLayout(soundRow);

    // Already connected, so a changed row runs the slot, which just stores the same value again.
    pictureFormatCombo->setCurrentIndex(config.T2);
    videoFormatCombo->setCurrentIndex(config.T1);

    retranslateUi();
}

void SystemSetting::retranslateUi()
{
    // A program's own panel translates its own labels.
    if (!pictureFormatLabel)
        return;
    pictureFormatLabel->setText(tr("Save picture Format"));
    videoFormatLabel->setText(tr("Save video Format"));
    savePathLabel->setText(tr("Save Position"));
    languageLabel->setText(tr("UI Language"));
    soundCheck->setText(tr("Snaping sound"));
}

// Relabels the panel in place when a translator is changed, then lets QWidget handle the event
// too.
void SystemSetting::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void SystemSetting::ScanFormatChanged()
{
    host_.config().T2 = pictureFormatCombo->currentIndex();
}

void SystemSetting::VideoFormatChanged()
{
    host_.config().T1 = videoFormatCombo->currentIndex();
}

// The standard panel here creates no name prefix field, so nothing is stored without one.
void SystemSetting::PicNamePrefixChanged()
{
    if (namePrefixEdit)
        host_.config().Info2 = namePrefixEdit->text();
}

void SystemSetting::SetSavePath()
{
    // Path1 is assigned below although the record is const, so the field refers to storage kept
    // elsewhere and the assignment reaches it.
    const SettingsPanelRecord config = host_.config();
    const QString answer = host_.prompter().getExistingDirectory(this, tr("Save Position"), config.Path1,
                                                                 QFileDialog::ShowDirsOnly);
    // An empty answer means the choice was cancelled.
    if (answer.isEmpty())
        return;
    const QString folder = QDir::cleanPath(answer);
    // Both sides are cleaned, so a trailing slash or doubled separator does not count as a change.
    if (folder == QDir::cleanPath(config.Path1))
        return;
    config.Path1 = folder;
    // The path is stored before the host is asked to create the folder.
    host_.createSaveDir();
    savePathEdit->setText(config.Path1);
    savePathEdit->setToolTip(config.Path1);
    // Only scan mode reloads the image list at this point.
    if (host_.workMode() == presenter::ScanMode)
        host_.reloadImageList();
}

// The host is asked to start first; then the owning dialog closes, if there is one.
void SystemSetting::RedefinePagesize()
{
    host_.redefinePageArea();
    if (ownerDialog)
        ownerDialog->close();
}

void SystemSetting::OCR_lang_changed()
{
    if (!ocrLanguageCombo)
        return;
    const int row = ocrLanguageCombo->currentIndex();
    // The row is stored for later and also passed to the host, so the choice applies now.
    host_.config().Info21 = row;
    host_.setOcrLanguageRow(row);
}

void SystemSetting::UI_lang_changed()
{
    const int language = languageCombo->currentIndex();
    // The global is updated before the OCR language is derived from the interface language.
    uiLanguage = language;
    host_.config().SetOcrLangByUiLang();
    // The restart is requested before the main window closes, so the request is already in place
    // when the program ends.
    host_.requestRestart();
    // The new language is stored before any window closes.
    if (!platform::writeUiLanguage(host_.registry(), language))
        qWarning("SystemSetting: the interface language could not be stored");
    // The settings dialog goes before the main window.
    if (ownerDialog)
        ownerDialog->close();
    host_.closeMainWindow();
}

void SystemSetting::FaxWebAddChanged() {}

void SystemSetting::ScanSoundChanged(int state)
{
    // Any state but unchecked counts as on, a partial check included.
    host_.config().Info12 = state != 0;
}

void SystemSetting::AutoScanChanged(int on)
{
    host_.config().Info22 = on != 0;
    // The dependent fields follow the switch; empty entries in the list are skipped.
    for (QWidget *field : autoScanFields)
        if (field)
            field->setEnabled(on != 0);
}

void SystemSetting::AutoScanNumberChanged(int n)
{
    host_.config().Info14 = n;
}

void SystemSetting::AutoScanTimeChanged(int s)
{
    host_.config().Info13 = s;
}

void SystemSetting::ResolutionChanged(int index)
{
    // While a layer is the current scene, the video size stays as it is.
    if (host_.currentSceneIsLayer())
        return;
    host_.changeVideoSize(index);
}

void SystemSetting::RotateAfterScanChanged(int on)
{
    host_.config().Info16 = on != 0;
    // The angle can be edited only while rotation is on, where the panel has such a field.
    if (rotateAngleEdit)
        rotateAngleEdit->setEnabled(on != 0);
}

void SystemSetting::DeskewAfterScanChanged(int on)
{
    host_.config().Info17 = on != 0;
    // Switching on starts the outline thread; switching off only stores the setting.
    if (on != 0)
        host_.startOutlineThread();
}

void SystemSetting::RemoveBoxAfterScanChanged(int on)
{
    host_.config().Info18 = on != 0;
    // Box removal uses the same outline thread as deskewing, so either option starts it.
    if (on != 0)
        host_.startOutlineThread();
}

void SystemSetting::RemoveBkgAfterScanChanged(int on)
{
    host_.config().Info31 = on != 0;
}

void SystemSetting::AutoProcessAfterScanChanged(int on)
{
    host_.config().Info19 = on != 0;
}

void SystemSetting::RotateValChanged(int v)
{
    host_.config().Info20 = v;
}

// Stores the chosen page size first, then lets the scene follow, then adapts the redefine button.
void SystemSetting::ScanSizeChanged()
{
    // Pictor has no page-size list: only the scene's area follows.
    if (!pageSizeCombo) {
        host_.changeVideoArea();
        return;
    }
    host_.config().Info15 = pageSizeCombo->currentIndex();
    host_.changeVideoArea();
    if (!redefineButton)
        return;
    // Row 0 has no area to redefine, so the button disappears; every other row shows it with the
    // row's name.
    if (pageSizeCombo->currentIndex() == 0) {
        redefineButton->hide();
        return;
    }
    redefineButton->setText(redefineText());
    redefineButton->show();
}

QString SystemSetting::redefineText() const
{
    // For a row named A4, the untranslated text reads: Redefine 'A4' area. The page-size list must
    // exist, which ScanSizeChanged checks before calling.
    return tr("Redefine") + QStringLiteral(" '") + pageSizeCombo->currentText() + QStringLiteral("' ") + tr("area");
}

// This slot and the two below do nothing in this panel.
void SystemSetting::tcpDatagram() {}

void SystemSetting::onWIFIModeCHanged(int) {}

void SystemSetting::onWifiModeClicked() {}
