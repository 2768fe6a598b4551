#pragma once
// What the scan settings panel and its dialog need of the main window: the
// shared settings panel's host, and the scanner's own record, the camera's
// frame sizes and the language road through Pictor.

#include "presenter/SettingsPanelHost.h"

#include <QSize>
#include <QVector>

namespace scanner {

class AppConfig;

class ScanSettingsHost : public SettingsPanelHost {
public:
    ~ScanSettingsHost() override;

    virtual AppConfig &settings() = 0;
    // Frame sizes the document camera offers, largest first.
    virtual QVector<QSize> cameraResolutions() const = 0;
    // Stores the interface language, closes Pictor, starts it again, and
    // closes the main window once control is back in the event loop.
    virtual void changeUiLanguage(int language) = 0;
};

}  // namespace scanner
