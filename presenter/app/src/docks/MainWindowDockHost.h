/*
 * Passes the requests of the folder dock and the settings panel on to one main window, so that
 * both work on the same folder, settings and services. The window is the QObject parent and is
 * reached through a plain pointer.
 */
#pragma once
// The main window as the folder dock and the settings panel see it.

#include "presenter/FolderDockHost.h"
#include "presenter/SettingsPanelHost.h"

#include <QObject>

#include <memory>

class MainWindow;

namespace pictor {

class MainWindowDockHost : public QObject, public FolderDockHost, public SettingsPanelHost {
    Q_OBJECT
public:
    explicit MainWindowDockHost(MainWindow *window);
    ~MainWindowDockHost() override;

    QString workFolder() const override;
    void setWorkFolder(const QString &folder) override;
    void reloadImageList() override;

    SettingsPanelRecord config() override;
    platform::Prompter &prompter() override;
    platform::RegistryStore &registry() override;
    int workMode() const override;
    void createSaveDir() override;
    bool currentSceneIsLayer() const override;
    void changeVideoSize(int index) override;
    void changeVideoArea() override;
    void redefinePageArea() override;
    void setOcrLanguageRow(int row) override;
    void requestRestart() override;
    void closeMainWindow() override;
    void about() override;

private:
    MainWindow *window_;
    // Created by the first registry() call that finds no registry in the window's services, and
    // kept for later calls.
    std::unique_ptr<platform::RegistryStore> ownRegistry_;
};

}  // namespace pictor
