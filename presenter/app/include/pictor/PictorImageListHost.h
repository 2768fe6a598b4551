#pragma once
// The image list's view of Pictor's main window. Window slots that later
// commands bring (DisplayImage, act_Save, the after-capture steps, ...) are
// called by name when the window has them; until then the list gets the
// neutral answer (nothing shown, leaving allowed, picture unchanged).

#include "presenter/ImageListHost.h"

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
    // The window's SaveImage when it has one, else a safe write of the file
    // (a failure is shown).
    bool SaveImage(const QString &path, QPixmap *picture) override;
    bool SaveImageToPDF(QPixmap *picture, const QString &pdfPath) override;
    platform::Prompter &prompter() override;

private:
    // Whether the window has the slot or method `signature`.
    bool has(const char *signature) const;
    MainWindow *window;
};

}  // namespace pictor
