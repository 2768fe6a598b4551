/*
 * Adapts the main window to the abstract ImageListHost, so code holding that interface can ask for
 * state, run page commands and save pictures without depending on MainWindow. The adapter stores
 * nothing but the window pointer and so has no copy of the state to keep in step.
 */
#pragma once
// The image list's view of Pictor's main window: each request goes to the
// window's own member of that name.

#include "presenter/ImageListHost.h"

// Declared outside the namespace on purpose: inside it, this would name a separate type,
// pictor::MainWindow.
class MainWindow;

namespace pictor {

class PictorImageListHost : public ImageListHost {
public:
    explicit PictorImageListHost(MainWindow *window);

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
    bool captureBusy() const override;
    bool recording() const override;
    void EnterEditMode() override;
    bool twoSidedChecked() const override;
    void leaveTwoSided() override;
    AfterCaptureSettings afterCaptureSettings() const override;
    void act_Deskew(QPixmap *picture) override;
    void act_Remove_BK2(QPixmap *picture) override;
    void act_Remove_box(QPixmap *picture) override;
    bool SaveImage(const QString &path, QPixmap *picture) override;
    bool SaveImageToPDF(QPixmap *picture, const QString &pdfPath) override;
    platform::Prompter &prompter() override;

private:
    // A raw pointer with no destructor declared here: destroying the adapter leaves the window
    // alive, and the window must outlast every call made through it.
    MainWindow *window;
};

}  // namespace pictor
