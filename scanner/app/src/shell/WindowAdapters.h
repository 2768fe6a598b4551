/*
 * Lets code that knows only a few small host interfaces read and drive the scanner's main window.
 * One object implements three of them over a single window reference, so a method that several
 * interfaces share is answered by one override. Calls are passed on to the window, its scene, its
 * settings or its services, while a few questions get a fixed answer here. The adapter holds no
 * data besides the reference, so what one caller sets through it is what the next one reads back
 * from the window.
 */
#pragma once
// The image list's, the folder dock's and the settings panel's views of the
// scanner's main window.

#include "scanner/ScanSettingsHost.h"

#include "presenter/FolderDockHost.h"
#include "presenter/ImageListHost.h"

// Declared outside the namespace on purpose: inside it, this line would introduce a different
// class, scanner::MainWindow. A reference is all the header needs, so the full definition stays
// out.
class MainWindow;

namespace scanner {

class WindowAdapters : public ImageListHost, public FolderDockHost, public ScanSettingsHost {
public:
    // Binds the reference and calls nothing on the window.
    explicit WindowAdapters(MainWindow &window) : w_(window) {}

    // ImageListHost, FolderDockHost and SettingsPanelHost
    QString workFolder() const override;
    int workMode() const override;
    QString currentFilePath() const override;
    void setCurrentPicture(const QString &path, const QString &name) override;
    void DisplayImage(const QString &path) override;
    void UpdateStatusbar() override;
    void enableEditMode() override;
    QDockWidget *sideBarDock() override;
    bool act_Save() override;
    void act_ToPDF() override;
    void act_SelectedToPDF() override;
    // A fixed answer: whoever asks through this adapter is never told to wait for a capture or a
    // recording.
    bool captureBusy() const override { return false; }
    bool recording() const override { return false; }
    void EnterEditMode() override;
    bool twoSidedChecked() const override;
    void leaveTwoSided() override;
    AfterCaptureSettings afterCaptureSettings() const override;
    void act_Deskew(QPixmap *picture) override;
    void act_Remove_BK2(QPixmap *picture) override;
    void act_Remove_box(QPixmap *picture) override;
    bool SaveImage(const QString &path, QPixmap *picture) override;
    bool SaveImageToPDF(QPixmap *picture, const QString &pdfPath) override;
    // The scanner's own job: pixel work on its worker.
    AutoProcessThread *createAutoProcessThread(ImageThumbnail *thumbnail) override;
    void imageListChanged() override;
    platform::Prompter &prompter() override;
    void setWorkFolder(const QString &folder) override;
    void reloadImageList() override;

    // SettingsPanelHost
    SettingsPanelRecord config() override;
    platform::RegistryStore &registry() override;
    void createSaveDir() override;
    // Also fixed, so a caller that branches on it takes the path for a scene that is not a layer.
    bool currentSceneIsLayer() const override { return false; }
    void changeVideoSize(int index) override;
    void changeVideoArea() override;
    void redefinePageArea() override;
    void setOcrLanguageRow(int row) override;
    void startOutlineThread() override;
    // The language road goes through changeUiLanguage.
    void requestRestart() override {}
    void closeMainWindow() override;
    void about() override;
    // ScanSettingsHost
    AppConfig &settings() override;
    QVector<QSize> cameraResolutions() const override;
    void changeUiLanguage(int language) override;

private:
    // Not owned: the window must outlive the adapter. A reference cannot be rebound, so adapters
    // cannot be assigned to one another either.
    MainWindow &w_;
};

}  // namespace scanner
