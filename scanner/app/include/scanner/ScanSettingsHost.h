#pragma once
// What the scan settings panel and its dialog need of the main window.

#include <QSize>
#include <QVector>

namespace platform {
class Prompter;
}

namespace scanner {

class AppConfig;

class ScanSettingsHost {
public:
    virtual ~ScanSettingsHost();

    virtual AppConfig &settings() = 0;
    virtual platform::Prompter &prompter() = 0;
    virtual int mode() const = 0;
    // Frame sizes the document camera offers, largest first.
    virtual QVector<QSize> cameraResolutions() const = 0;
    // Today's dated folder below the save folder becomes the current folder.
    virtual void createSaveDir() = 0;
    // The image list reloads the current folder and selects its first picture.
    virtual void reloadImageList() = 0;
    // The camera's frame size (index into cameraResolutions) and shown area.
    virtual void changeVideoSize(int index) = 0;
    virtual void changeVideoArea() = 0;
    // Starts drawing the current paper size's area on the whole frame.
    virtual void redefinePageArea() = 0;
    // The page-outline finder starts (deskew or cut after scanning).
    virtual void startOutlineThread() = 0;
    // The OCR dialog's language list makes this row current.
    virtual void setOcrLanguageRow(int row) = 0;
    // Stores the interface language, closes Pictor, starts it again, and
    // closes the main window once control is back in the event loop.
    virtual void changeUiLanguage(int language) = 0;
};

}  // namespace scanner
