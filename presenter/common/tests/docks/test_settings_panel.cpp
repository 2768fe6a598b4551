// Pictor's settings panel: values from the record, each control and slot to
// its settings key, the save folder and the language change.
#include "DocksTestSupport.h"

#include "presenter/OptionDlg.h"
#include "presenter/ScannerAppConfig.h"
#include "presenter/SettingsTypes.h"
#include "presenter/SystemSetting.h"

#include "platform/UiLanguage.h"

#include <QCheckBox>
#include <QLabel>
#include "presenter/HelpTipDlg.h"
#include <QComboBox>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every key of the [Config] group as the record writes it.
QMap<QString, QString> savedKeys(RecordingSettingsHost &host)
{
    // Saving writes the record to settings.ini and a separate QSettings reads it back: what the
    // tests compare is the file, not the fields in memory.
    EXPECT_TRUE(host.record->Save());
    QSettings ini(host.settingsPath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Config"));
    QMap<QString, QString> keys;
    for (const QString &key : ini.childKeys())
        keys[key] = ini.value(key).toString();
    return keys;
}

// The keys whose value differs between two saves.
QStringList changedKeys(const QMap<QString, QString> &before, const QMap<QString, QString> &after)
{
    // The loop runs over the later save, so a key that is new there with a non-empty value counts
    // as changed. A QMap runs in key order, so the list comes out sorted.
    QStringList changed;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (before.value(it.key()) != it.value())
            changed << it.key();
    return changed;
}

}  // namespace

TEST(SettingsPanel, ShowsTheRecordAndBuildingChangesNothing)
{
    // The test sets uiLanguage, which the other tests in the process share; the guard puts it back
    // however the test ends.
    UiLanguageGuard guard;
    const struct {
        int t2, t1;
        bool sound;
        int language;
        const char *path;
    } cases[] = {{3, 2, false, 2, "/srv/pictures"}, {0, 0, true, 0, "/home/u/p"}, {5, 3, true, 1, "/x"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        RecordingSettingsHost host;
        host.record->T2 = c.t2;
        host.record->T1 = c.t1;
        host.record->Info12 = c.sound;
        host.record->Path1 = c.path;
        // The record and the language have to be set before the panel is built, because the
        // controls take their values from them at that point.
        uiLanguage = c.language;
        const auto before = savedKeys(host);

        QWidget owner;
        // Filling a combo box moves its current row. If that reached the slots here, the language
        // list would ask for a restart and the formats would be written back.
        SystemSetting panel(host, &owner);
        EXPECT_EQ(panel.pictureFormatCombo->currentIndex(), c.t2);
        EXPECT_EQ(panel.videoFormatCombo->currentIndex(), c.t1);
        EXPECT_EQ(panel.soundCheck->isChecked(), c.sound);
        EXPECT_EQ(panel.languageCombo->currentIndex(), c.language);
        EXPECT_EQ(panel.savePathEdit->text(), c.path);
        EXPECT_TRUE(panel.savePathEdit->isReadOnly());
        // No restart, no write while building.
        EXPECT_TRUE(host.calls.isEmpty()) << host.calls.join(", ").toStdString();
        EXPECT_EQ(changedKeys(before, savedKeys(host)), QStringList());
        EXPECT_EQ(uiLanguage, c.language);
    }
}

TEST(SettingsPanel, ListsAndTexts)
{
    RecordingSettingsHost host;
    SystemSetting panel(host, nullptr);
    auto items = [](QComboBox *combo) {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    };
    // The row number is what T2 stores, so the order is part of the saved settings: an entry put
    // in the middle would give old files another format. The same holds for the video formats and
    // T1.
    EXPECT_EQ(items(panel.pictureFormatCombo), (QStringList{"JPG", "BMP", "PNG", "TIF", "GIF", "TGA"}));
    EXPECT_EQ(items(panel.videoFormatCombo), (QStringList{"AVI", "WMV", "ASF", "MP4"}));
    EXPECT_EQ(items(panel.languageCombo), (QStringList{"English", "Chinese_Simplified", "Chinese_Traditional"}));
    EXPECT_EQ(panel.savePathButton->text(), "...");
    EXPECT_EQ(panel.soundCheck->text(), "Snaping sound");
    // Pictor builds none of the other controls.
    EXPECT_EQ(panel.pageSizeCombo, nullptr);
    // Null, not hidden: slots that use these controls have to test for them first, which
    // SlotsWithoutTheirControlsInPictor tries.
    EXPECT_EQ(panel.redefineButton, nullptr);
    EXPECT_EQ(panel.namePrefixEdit, nullptr);
    EXPECT_EQ(panel.ocrLanguageCombo, nullptr);
}

TEST(SettingsPanel, SlotsInMetaObjectOrder)
{
    // SLOT() and invokeMethod look slots up by these names at run time, so a changed spelling
    // still compiles and fails only when it is used.
    const char *expected[] = {"ScanFormatChanged()",
                              "VideoFormatChanged()",
                              "PicNamePrefixChanged()",
                              "SetSavePath()",
                              "RedefinePagesize()",
                              "OCR_lang_changed()",
                              "UI_lang_changed()",
                              "FaxWebAddChanged()",
                              "ScanSoundChanged(int)",
                              "AutoScanChanged(int)",
                              "AutoScanNumberChanged(int)",
                              "AutoScanTimeChanged(int)",
                              "ResolutionChanged(int)",
                              "RotateAfterScanChanged(int)",
                              "DeskewAfterScanChanged(int)",
                              "RemoveBoxAfterScanChanged(int)",
                              "RemoveBkgAfterScanChanged(int)",
                              "AutoProcessAfterScanChanged(int)",
                              "RotateValChanged(int)",
                              "ScanSizeChanged()",
                              "tcpDatagram()",
                              "onWIFIModeCHanged(int)",
                              "onWifiModeClicked()"};
    const QMetaObject &meta = SystemSetting::staticMetaObject;
    QStringList names;
    // methodOffset skips the methods inherited from the base classes; the type filter leaves out
    // signals and plain invokable methods.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        if (meta.method(i).methodType() == QMetaMethod::Slot)
            names << QString::fromLatin1(meta.method(i).methodSignature());
    // Has to be an ASSERT: with more names than expected the loop would read past the array.
    ASSERT_EQ(names.size(), int(std::size(expected)));
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i], expected[i]) << i;
}

TEST(SettingsPanel, EachControlWritesItsKey)
{
    const struct {
        const char *name;
        // Runs before the panel is built. It is needed where the default already equals the wanted
        // value: choosing row 0 while row 0 is current emits nothing, so T2 starts at 2 in that
        // case.
        std::function<void(RecordingSettingsHost &)> before;
        std::function<void(SystemSetting &)> act;
        const char *key;
        const char *value;
    } cases[] = {
        {"picture format", nullptr, [](SystemSetting &p) { p.pictureFormatCombo->setCurrentIndex(4); }, "T2", "4"},
        {"picture format back to jpg", [](RecordingSettingsHost &h) { h.record->T2 = 2; },
         [](SystemSetting &p) { p.pictureFormatCombo->setCurrentIndex(0); }, "T2", "0"},
        {"video format", nullptr, [](SystemSetting &p) { p.videoFormatCombo->setCurrentIndex(3); }, "T1", "3"},
        {"sound off", nullptr, [](SystemSetting &p) { p.soundCheck->click(); }, "Info12",
         "false"},
        {"sound on", [](RecordingSettingsHost &h) { h.record->Info12 = false; },
         [](SystemSetting &p) { p.soundCheck->click(); }, "Info12", "true"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSettingsHost host;
        if (c.before)
            c.before(host);
        SystemSetting panel(host, nullptr);
        panel.show();
        // Taken after preparing and building, so that the difference holds the effect of act
        // alone. A control that also changed a second key would make the list longer and fail.
        const auto before = savedKeys(host);
        c.act(panel);
        const auto after = savedKeys(host);
        EXPECT_EQ(changedKeys(before, after), QStringList{c.key});
        EXPECT_EQ(after.value(c.key), c.value);
        EXPECT_TRUE(host.calls.isEmpty()) << host.calls.join(", ").toStdString();
    }
}

TEST(SettingsPanel, EachSlotWritesItsKey)
{
    // Slot, argument, the one key it changes and its new value; then the
    // opposite argument puts the default back.
    const struct {
        const char *slot;
        // The on/off slots take a check state: 0 is off, and both 1 and 2 are tried as on. The
        // number, time and angle slots store the argument itself, such as 7 in Info14.
        int arg;
        const char *key;
        const char *value;
        // Its result has to equal the first save, so it is the value a new record starts with: 50
        // for the number, 3 for the time.
        int undo;
    } cases[] = {
        {"ScanSoundChanged", 0, "Info12", "false", 2},
        {"AutoScanChanged", 2, "Info22", "true", 0},
        {"AutoScanNumberChanged", 7, "Info14", "7", 50},
        {"AutoScanTimeChanged", 9, "Info13", "9", 3},
        {"RotateAfterScanChanged", 1, "Info16", "true", 0},
        {"DeskewAfterScanChanged", 2, "Info17", "true", 0},
        {"RemoveBoxAfterScanChanged", 1, "Info18", "true", 0},
        {"RemoveBkgAfterScanChanged", 1, "Info31", "true", 0},
        {"AutoProcessAfterScanChanged", 1, "Info19", "true", 0},
        {"RotateValChanged", 270, "Info20", "270", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.slot);
        RecordingSettingsHost host;
        SystemSetting panel(host, nullptr);
        const auto before = savedKeys(host);
        // Returns false when no slot of that name takes an int. Called in the panel's own thread,
        // the slot has run by the time the call returns, so the record can be saved at once.
        ASSERT_TRUE(QMetaObject::invokeMethod(&panel, c.slot, Q_ARG(int, c.arg)));
        const auto after = savedKeys(host);
        EXPECT_EQ(changedKeys(before, after), QStringList{c.key});
        EXPECT_EQ(after.value(c.key), c.value);
        ASSERT_TRUE(QMetaObject::invokeMethod(&panel, c.slot, Q_ARG(int, c.undo)));
        EXPECT_EQ(changedKeys(before, savedKeys(host)), QStringList());
        EXPECT_TRUE(host.calls.isEmpty()) << host.calls.join(", ").toStdString();
    }
}

TEST(SettingsPanel, SlotsWithoutTheirControlsInPictor)
{
    // Pictor has no page-size list, redefine button, name prefix, angle field,
    // timed-capture fields or OCR language list: the slots leave them alone.
    RecordingSettingsHost host;
    SystemSetting panel(host, nullptr);
    const auto before = savedKeys(host);
    for (const char *slot : {"ScanSizeChanged", "OCR_lang_changed", "PicNamePrefixChanged", "FaxWebAddChanged",
                             "tcpDatagram", "onWifiModeClicked"})
        ASSERT_TRUE(QMetaObject::invokeMethod(&panel, slot)) << slot;
    ASSERT_TRUE(QMetaObject::invokeMethod(&panel, "onWIFIModeCHanged", Q_ARG(int, 1)));
    EXPECT_EQ(changedKeys(before, savedKeys(host)), QStringList());
    // The full-screen exit still has the scene's area follow.
    EXPECT_EQ(host.calls, QStringList{"changeVideoArea"});
}

TEST(SettingsPanel, SlotsWithTheirControls)
{
    RecordingSettingsHost host;
    SystemSetting panel(host, nullptr);
    // The controls are put in from outside and not connected, so the test calls each slot by hand
    // after a change. As children of the panel they are deleted with it.
    panel.pageSizeCombo = new QComboBox(&panel);
    panel.pageSizeCombo->addItems({"Auto", "A4", "A5"});
    panel.redefineButton = new QPushButton(&panel);
    panel.ocrLanguageCombo = new QComboBox(&panel);
    panel.ocrLanguageCombo->addItems({"eng", "chi_sim", "chi_tra"});
    panel.namePrefixEdit = new QLineEdit(&panel);
    panel.rotateAngleEdit = new QSpinBox(&panel);
    // These two have no parent and belong to the test; the panel only points at them.
    QSpinBox number, time;
    panel.autoScanFields[0] = &number;
    panel.autoScanFields[1] = &time;
    // isVisible is false for a child of a hidden parent, so the checks of the button need the
    // panel on screen.
    panel.show();

    panel.pageSizeCombo->setCurrentIndex(1);
    panel.ScanSizeChanged();
    EXPECT_EQ(host.record->Info15, 1);
    // The label is built from the text of the chosen entry. Row 0, Auto, has no area to redefine,
    // so the button goes away there.
    EXPECT_EQ(panel.redefineButton->text(), "Redefine 'A4' area");
    EXPECT_TRUE(panel.redefineButton->isVisible());
    panel.pageSizeCombo->setCurrentIndex(0);
    panel.ScanSizeChanged();
    EXPECT_EQ(host.record->Info15, 0);
    EXPECT_FALSE(panel.redefineButton->isVisible());

    panel.ocrLanguageCombo->setCurrentIndex(2);
    panel.OCR_lang_changed();
    EXPECT_EQ(host.record->Info21, 2);

    panel.namePrefixEdit->setText("lesson");
    panel.PicNamePrefixChanged();
    EXPECT_EQ(host.record->Info2, "lesson");

    // Here 0 and 2 are check states: the fields an option depends on are enabled only while it is
    // on.
    panel.RotateAfterScanChanged(0);
    EXPECT_FALSE(panel.rotateAngleEdit->isEnabled());
    panel.RotateAfterScanChanged(2);
    EXPECT_TRUE(panel.rotateAngleEdit->isEnabled());
    panel.AutoScanChanged(0);
    EXPECT_FALSE(number.isEnabled());
    EXPECT_FALSE(time.isEnabled());
    panel.AutoScanChanged(2);
    EXPECT_TRUE(number.isEnabled());
    EXPECT_TRUE(host.record->Info22);

    // Two area changes for the two page sizes and one language row; the prefix, the rotation and
    // the timed capture reach the record without a call to the host.
    EXPECT_EQ(host.calls, (QStringList{"changeVideoArea", "changeVideoArea", "setOcrLanguageRow 2"}));
}

TEST(SettingsPanel, ResolutionFollowsUnlessTheDrawingLayerIsCurrent)
{
    const struct {
        bool layer;
        QStringList calls;
    } cases[] = {{false, {"changeVideoSize 3"}}, {true, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.layer);
        RecordingSettingsHost host;
        host.layerIsCurrent = c.layer;
        SystemSetting panel(host, nullptr);
        // As the main window wires its output-size list.
        QComboBox outputSizes;
        // Filled before it is connected: adding entries makes row 0 current, and that change must
        // not reach the slot.
        outputSizes.addItems({"640x480", "800x600", "1280x720", "1920x1080"});
        QObject::connect(&outputSizes, SIGNAL(currentIndexChanged(int)), &panel, SLOT(ResolutionChanged(int)));
        outputSizes.setCurrentIndex(3);
        EXPECT_EQ(host.calls, c.calls);
    }
}

TEST(SettingsPanel, ChoosingTheSaveFolder)
{
    QTemporaryDir dir;
    const QString old = dir.path() + "/old";
    const QString fresh = dir.path() + "/fresh";
    // The answer loses a trailing separator before it is compared and stored, so old/ counts as no
    // change. Each new folder here leads to createSaveDir, while only mode 0 also reloads the
    // image list.
    const struct {
        const char *name;
        bool cancel;
        QString answer;
        int mode;
        QString path;
        QStringList calls;
    } cases[] = {
        {"cancelled", true, QString(), 0, old, {}},
        {"same folder", false, old, 0, old, {}},
        {"same folder with a trailing separator", false, old + "/", 0, old, {}},
        {"new folder in scan mode", false, fresh, 0, fresh, {"createSaveDir " + fresh, "reloadImageList"}},
        {"new folder in edit mode", false, fresh, 2, fresh, {"createSaveDir " + fresh}},
        {"new folder in projection mode", false, fresh + "/", 6, fresh, {"createSaveDir " + fresh}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSettingsHost host;
        host.record->Path1 = old;
        host.mode = c.mode;
        SystemSetting panel(host, nullptr);
        // A marker: it has to survive a cancelled or unchanged choice, since the tool tip is set
        // only with a new folder.
        panel.savePathEdit->setToolTip("before");
        if (c.cancel)
            host.scripted.cancelFiles();
        else
            host.scripted.answerFiles({c.answer});

        // The panel asks through the host's prompter, which gives the prepared answer, so no modal
        // dialog holds up the test.
        QTest::mouseClick(panel.savePathButton, Qt::LeftButton);

        ASSERT_EQ(host.scripted.fileRequests().size(), 1);
        const platform::FileRequest request = host.scripted.fileRequests().first();
        EXPECT_EQ(request.kind, platform::FileDialogKind::Directory);
        EXPECT_EQ(request.caption, "Save Position");
        EXPECT_EQ(request.dir, old);
        EXPECT_TRUE(request.options.testFlag(QFileDialog::ShowDirsOnly));
        EXPECT_EQ(request.parent, &panel);

        EXPECT_EQ(host.record->Path1, c.path);
        EXPECT_EQ(host.calls, c.calls);
        EXPECT_EQ(panel.savePathEdit->text(), c.path);
        EXPECT_EQ(panel.savePathEdit->toolTip(), c.path == old ? QString("before") : c.path);
    }
}

TEST(SettingsPanel, LanguageChangeStoresTheLanguageThenRestarts)
{
    UiLanguageGuard guard;
    // Choosing a language also sets the OCR language row in Info21: 0 gives 12, 1 gives 4 and 2
    // gives 5.
    const struct {
        int from, to;
        int ocr;
    } cases[] = {{0, 1, 4}, {1, 2, 5}, {2, 0, 12}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to);
        // Set before the dialog is built, so that the list starts on the old language; choosing
        // the new one is then a real change and emits its signal.
        uiLanguage = c.from;
        RecordingSettingsHost host;
        QWidget window;
        OptionDlg options(host, &window);
        window.show();
        options.show();
        // Start values that the checks below reject, so a callback that never ran is noticed.
        int storedAtClose = -1;
        bool dialogShownAtClose = true;
        // Runs inside closeMainWindow, the last call to the host. By then the language must be
        // stored and the dialog hidden, because the next process takes the language from the
        // store.
        host.onClose = [&] {
            storedAtClose = platform::readUiLanguage(*host.store, platform::LanguageWriteBack::No);
            dialogShownAtClose = options.isVisible();
        };

        options.settingsPanel->languageCombo->setCurrentIndex(c.to);

        EXPECT_EQ(host.calls, (QStringList{"requestRestart", "closeMainWindow"}));
        EXPECT_EQ(storedAtClose, c.to);
        EXPECT_FALSE(dialogShownAtClose);
        EXPECT_EQ(uiLanguage, c.to);
        EXPECT_EQ(host.record->Info21, c.ocr);
        // The store is a file the next process reads.
        platform::RegistryStore again(host.store->userIniPath(), QString());
        EXPECT_EQ(platform::readUiLanguage(again, platform::LanguageWriteBack::No), c.to);
    }
}

TEST(SettingsPanel, RedefiningThePageAreaClosesTheOptions)
{
    RecordingSettingsHost host;
    OptionDlg options(host, nullptr);
    options.show();
    // Called directly, as Pictor's panel has no redefine button. The slot tells the host, and the
    // dialog around the panel has to go away as well.
    options.settingsPanel->RedefinePagesize();
    EXPECT_EQ(host.calls, QStringList{"redefinePageArea"});
    EXPECT_FALSE(options.isVisible());
}

TEST(SettingsPanel, TextsFollowTheInstalledLanguage)
{
    RecordingSettingsHost host;
    OptionDlg options(host, nullptr);
    SystemSetting *panel = options.settingsPanel;
    HelpTipDlg tips;
    // Reads the texts anew at each call. The label is taken as the first QLabel found in the
    // panel, so the picture format label has to stay the first one there.
    auto texts = [&] {
        return QStringList{options.windowTitle(), options.aboutButton->text(), options.closeButton->text(),
                           panel->soundCheck->text(), panel->findChildren<QLabel *>().value(0)->text(),
                           tips.windowTitle(), tips.knowCheck->text()};
    };
    const QStringList english = texts();
    EXPECT_EQ(english, (QStringList{"Settings", "About", "Close", "Snaping sound", "Save picture Format", "Tips",
                                    "I Know"}));
    const struct {
        const char *key;
        QStringList texts;
    } cases[] = {
        {"ce", {"设置", "关于", "关闭", "拍照声音", "图片保存格式", "提示", "我知道了"}},
        {"cet", {"設定", "關於", "關閉", "拍照聲音", "圖片儲存格式", "提示", "我知道了"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        {
            // Installed after the dialogs were built, so they have to change their texts on the
            // language event. When the block ends the translation is removed and English has to
            // come back.
            ProgramTranslation translation(c.key);
            ASSERT_TRUE(translation.loaded());
            EXPECT_EQ(texts(), c.texts);
        }
        EXPECT_EQ(texts(), english);
    }
}

namespace {

// The panel's host over the scanner's settings record.
class ScannerSettingsHost : public RecordingSettingsHost {
public:
    // The initialiser uses dir, a member of the base class, which is built before this one.
    scanner::AppConfig scannerRecord{dir.path() + QStringLiteral("/scanner.ini")};
    // The panel works on the SettingsPanelRecord made here, so the same code serves either record
    // type.
    SettingsPanelRecord config() override { return settingsPanelRecord(scannerRecord); }
};

}  // namespace

TEST(SettingsPanel, ReadsAndWritesTheScannersRecordType)
{
    ScannerSettingsHost host;
    host.scannerRecord.T2 = 2;
    host.scannerRecord.Path1 = host.dir.path();
    SystemSetting panel(host, nullptr);
    EXPECT_EQ(panel.pictureFormatCombo->currentIndex(), 2);
    EXPECT_EQ(panel.savePathEdit->text(), host.dir.path());

    panel.pictureFormatCombo->setCurrentIndex(1);
    panel.ScanFormatChanged();
    panel.AutoScanNumberChanged(7);
    panel.RotateValChanged(90);
    panel.AutoProcessAfterScanChanged(0);
    EXPECT_EQ(host.scannerRecord.T2, 1);
    EXPECT_EQ(host.scannerRecord.Info14, 7);
    EXPECT_EQ(host.scannerRecord.Info20, 90);
    EXPECT_FALSE(host.scannerRecord.Info19);
    // Pictor's record of the same host is left alone.
    EXPECT_EQ(host.record->T2, 0);
    // A write that went to the wrong record would have made this 7 and the angle below 90.
    EXPECT_EQ(host.record->Info14, 50);
    EXPECT_EQ(host.record->Info20, 0);
}

TEST(SettingsPanel, DeskewOrFrameRemovalTurnedOnStartsTheOutlineFinder)
{
    // Pictor has no outline finder (the host's default does nothing); a host
    // with one is asked to start it each time either step is turned on.
    struct OutlineHost : RecordingSettingsHost {
        void startOutlineThread() override { calls << QStringLiteral("startOutlineThread"); }
    } host;
    SystemSetting panel(host, nullptr);
    // On and off for each step make four calls but only two starts: turning a step off does not
    // ask the host.
    panel.DeskewAfterScanChanged(2);
    panel.DeskewAfterScanChanged(0);
    panel.RemoveBoxAfterScanChanged(2);
    panel.RemoveBoxAfterScanChanged(0);
    EXPECT_EQ(host.calls, (QStringList{"startOutlineThread", "startOutlineThread"}));
    EXPECT_FALSE(host.record->Info17);
    EXPECT_FALSE(host.record->Info18);
}
