#pragma once
// What the settings panel and the options dialog need of Pictor's main window.

class AppConfig;
class QWidget;

namespace platform {
class Prompter;
class RegistryStore;
}  // namespace platform

class SettingsPanelHost {
public:
    virtual ~SettingsPanelHost();

    virtual AppConfig &config() = 0;
    virtual platform::Prompter &prompter() = 0;
    // The per-user store of the shared interface language value.
    virtual platform::RegistryStore &registry() = 0;

    virtual int workMode() const = 0;
    // Makes today's dated folder below the save folder the working folder.
    virtual void createSaveDir() = 0;
    // The docked image list reloads its folder and selects its first picture.
    virtual void reloadImageList() = 0;

    // True while the current pane is the drawing layer over the desktop.
    virtual bool currentSceneIsLayer() const = 0;
    // The current pane's camera output size and page area.
    virtual void changeVideoSize(int index) = 0;
    virtual void changeVideoArea() = 0;
    // Starts choosing the page area again on the whole camera frame.
    virtual void redefinePageArea() = 0;
    // The OCR dialog's language list makes this row current.
    virtual void setOcrLanguageRow(int row) = 0;

    // The program restarts its main window after it closes.
    virtual void requestRestart() = 0;
    virtual void closeMainWindow() = 0;
    // Runs the about dialog.
    virtual void about() = 0;
};
