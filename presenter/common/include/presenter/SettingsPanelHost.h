#pragma once
// What the settings panel and the options dialog need of a program's main
// window. The panel reads and writes the program's settings record through
// SettingsPanelRecord, made from any record type with the panel's fields
// (Pictor's AppConfig, the scanner's ScannerAppConfig).

#include <QString>

#include <functional>

class QWidget;

namespace platform {
class Prompter;
class RegistryStore;
}  // namespace platform

// The fields of a settings record the panel reads and writes, as references
// into the record.
struct SettingsPanelRecord {
    int &T1;         // video file format
    int &T2;         // picture file format
    QString &Info2;  // picture name prefix
    QString &Path1;  // save folder
    int &Info21;     // OCR language row
    bool &Info12;    // shutter sound
    bool &Info22;    // timed scan
    int &Info14;     // timed scan: number of pictures
    int &Info13;     // timed scan: seconds between them
    bool &Info16;    // turn after capture
    bool &Info17;    // deskew after capture
    bool &Info18;    // remove the frame after capture
    bool &Info31;    // remove the background after capture
    bool &Info19;    // process after capture
    int &Info20;     // turn angle
    int &Info15;     // page size index
    std::function<void()> setOcrLangByUiLang;
    void SetOcrLangByUiLang() const { setOcrLangByUiLang(); }
};

template <class Record>
SettingsPanelRecord settingsPanelRecord(Record &r)
{
    return {r.T1,     r.T2,     r.Info2,  r.Path1,  r.Info21, r.Info12, r.Info22, r.Info14,
            r.Info13, r.Info16, r.Info17, r.Info18, r.Info31, r.Info19, r.Info20, r.Info15,
            [&r] { r.SetOcrLangByUiLang(); }};
}

class SettingsPanelHost {
public:
    virtual ~SettingsPanelHost();

    // The program's settings record (settingsPanelRecord(record)).
    virtual SettingsPanelRecord config() = 0;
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
    // Deskew or frame removal after capture was turned on: a program with a
    // page-outline finder starts it.
    virtual void startOutlineThread();

    // The program restarts its main window after it closes.
    virtual void requestRestart() = 0;
    virtual void closeMainWindow() = 0;
    // Runs the about dialog.
    virtual void about() = 0;
};
