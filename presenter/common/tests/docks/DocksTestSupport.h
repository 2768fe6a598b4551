#pragma once
// Recording hosts for the docks and the settings panel, on private temporary
// folders (settings file and language store included).

#include "presenter/AppConfig.h"
#include "presenter/FolderDockHost.h"
#include "presenter/SettingsPanelHost.h"

#include "platform/RegistryStore.h"
#include "platform/ScriptedPrompter.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QWidget;

class RecordingFolderHost : public FolderDockHost {
public:
    QString folder;
    QStringList calls;

    QString workFolder() const override { return folder; }
    void setWorkFolder(const QString &f) override
    {
        folder = f;
        calls << QStringLiteral("setWorkFolder ") + f;
    }
    void reloadImageList() override { calls << QStringLiteral("reloadImageList"); }
};

class RecordingSettingsHost : public SettingsPanelHost {
public:
    RecordingSettingsHost();
    ~RecordingSettingsHost() override;

    QTemporaryDir dir;
    std::unique_ptr<AppConfig> record;
    platform::ScriptedPrompter scripted;
    std::unique_ptr<platform::RegistryStore> store;
    int mode = 6;
    bool layerIsCurrent = false;
    QStringList calls;
    // Runs inside closeMainWindow (to look at the state at that moment).
    std::function<void()> onClose;

    QString settingsPath() const { return dir.path() + QStringLiteral("/settings.ini"); }

    SettingsPanelRecord config() override { return settingsPanelRecord(*record); }
    platform::Prompter &prompter() override { return scripted; }
    platform::RegistryStore &registry() override { return *store; }
    int workMode() const override { return mode; }
    void createSaveDir() override { calls << QStringLiteral("createSaveDir ") + record->Path1; }
    void reloadImageList() override { calls << QStringLiteral("reloadImageList"); }
    bool currentSceneIsLayer() const override { return layerIsCurrent; }
    void changeVideoSize(int index) override { calls << QStringLiteral("changeVideoSize %1").arg(index); }
    void changeVideoArea() override { calls << QStringLiteral("changeVideoArea"); }
    void redefinePageArea() override { calls << QStringLiteral("redefinePageArea"); }
    void setOcrLanguageRow(int row) override { calls << QStringLiteral("setOcrLanguageRow %1").arg(row); }
    void requestRestart() override { calls << QStringLiteral("requestRestart"); }
    void closeMainWindow() override
    {
        calls << QStringLiteral("closeMainWindow");
        if (onClose)
            onClose();
    }
    void about() override { calls << QStringLiteral("about"); }
};

// Restores the process-wide interface language when it goes.
class UiLanguageGuard {
public:
    UiLanguageGuard();
    ~UiLanguageGuard();

private:
    int saved_;
};

// Installs one of Pictor's program translations ("ce", "cet", "eh") for the
// life of the object and lets the language change reach the widgets.
class ProgramTranslation {
public:
    explicit ProgramTranslation(const char *key);
    ~ProgramTranslation();
    bool loaded() const { return loaded_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool loaded_ = false;
};

// Saves a widget's grab under <build>/screenshots/<name>.png.
void saveScreenshot(const QImage &image, const QString &name);
