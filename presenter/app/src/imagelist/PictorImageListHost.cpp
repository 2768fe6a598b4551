/*
 * Gives the docked image list its access to the main window: each call reads a field of the window
 * or runs one of its commands. The host keeps no state beyond the window pointer, so the list sees
 * the window's present folder, mode and picture. The window must be there whenever the list calls.
 */
#include "pictor/PictorImageListHost.h"

#include "pictor/MainWindow.h"

#include "platform/Prompter.h"

#include <QAction>
#include <QPixmap>
#include <QPushButton>

namespace pictor {

PictorImageListHost::PictorImageListHost(MainWindow *w) : window(w) {}

QString PictorImageListHost::workFolder() const
{
    return window->workFolder;
}

int PictorImageListHost::workMode() const
{
    return window->currentWorkMode();
}

QString PictorImageListHost::currentFilePath() const
{
    return window->currentFilePath;
}

// Changes just the path and name the commands act on and loads nothing. DisplayImage sets both
// itself once the scene has accepted the picture.
void PictorImageListHost::setCurrentPicture(const QString &path, const QString &name)
{
    window->currentFilePath = path;
    window->currentFileName = name;
}

void PictorImageListHost::DisplayImage(const QString &path)
{
    window->DisplayImage(path);
}

void PictorImageListHost::UpdateStatusbar()
{
    window->UpdateStatusbar();
}

void PictorImageListHost::enableEditMode()
{
    if (window->editModeBtn)
        window->editModeBtn->setEnabled(true);
}

QDockWidget *PictorImageListHost::sideBarDock()
{
    return &window->sideBarDock;
}

// False means that the question was cancelled or the write failed; the edits are then still
// unsaved, so the caller must not go on to replace the picture.
bool PictorImageListHost::act_Save()
{
    return window->act_Save();
}

void PictorImageListHost::act_ToPDF()
{
    window->act_ToPDF();
}

void PictorImageListHost::act_SelectedToPDF()
{
    window->act_SelectedToPDF();
}

bool PictorImageListHost::captureBusy() const
{
    return window->captureRunning();
}

bool PictorImageListHost::recording() const
{
    // Pictor's scenes record only through the window's screen recorder.
    return window->screenRecordingRuns();
}

void PictorImageListHost::EnterEditMode()
{
    window->EnterEditMode();
}

bool PictorImageListHost::twoSidedChecked() const
{
    return window->twoSidedAct && window->twoSidedAct->isChecked();
}

// The action is unchecked first because twoSidedMode reads its state: unchecked, it ends the scan
// and enables the controls again.
void PictorImageListHost::leaveTwoSided()
{
    if (window->twoSidedAct)
        window->twoSidedAct->setChecked(false);
    window->twoSidedMode();
}

AfterCaptureSettings PictorImageListHost::afterCaptureSettings() const
{
    return window->config.afterCaptureSnapshot();
}

void PictorImageListHost::act_Deskew(QPixmap *picture)
{
    window->act_Deskew(picture);
}

void PictorImageListHost::act_Remove_BK2(QPixmap *picture)
{
    window->act_Remove_BK2(picture);
}

void PictorImageListHost::act_Remove_box(QPixmap *picture)
{
    window->act_Remove_box(picture);
}

// A null or empty picture also counts as a failure and returns false.
bool PictorImageListHost::SaveImage(const QString &path, QPixmap *picture)
{
    // The window's writer shows its own failure.
    return window->SaveImage(path, picture);
}

bool PictorImageListHost::SaveImageToPDF(QPixmap *picture, const QString &pdfPath)
{
    // The PDF writer shows its own failure.
    window->SaveImageToPDF(picture, pdfPath);
    return true;
}

platform::Prompter &PictorImageListHost::prompter()
{
    return presenter::prompterOf(window->services);
}

}  // namespace pictor
