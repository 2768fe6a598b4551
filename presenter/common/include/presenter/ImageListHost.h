#pragma once
// What the image list, its thumbnails and the after-capture worker use of the
// main window. Pictor's and the scanner's windows implement it through small
// adapters; tests hand a recording fake. Every call comes on the GUI thread.

#include "presenter/SettingsTypes.h"

#include <QString>

class AutoProcessThread;
class ImageThumbnail;
class QDockWidget;
class QPixmap;

namespace platform {
class Prompter;
}

class ImageListHost {
public:
    virtual ~ImageListHost();

    // Folder whose pictures the list shows.
    virtual QString workFolder() const = 0;
    // Work mode: 0 scan, 2 edit, 9 compare, ...
    virtual int workMode() const = 0;
    // The picture the main window shows, and setting its path and name.
    virtual QString currentFilePath() const = 0;
    virtual void setCurrentPicture(const QString &path, const QString &name) = 0;
    // Shows a picture file in the main view; an empty path shows nothing.
    virtual void DisplayImage(const QString &path) = 0;
    virtual void UpdateStatusbar() = 0;
    // Enables the edit-mode button of the mode bar.
    virtual void enableEditMode() = 0;
    // The side-bar dock that rides along with the list; null when there is none.
    virtual QDockWidget *sideBarDock() = 0;

    // The save question: true when the shown picture may be left.
    virtual bool act_Save() = 0;
    virtual void act_ToPDF() = 0;
    virtual void act_SelectedToPDF() = 0;
    // A capture is being taken, or the current pane records.
    virtual bool captureBusy() const = 0;
    virtual bool recording() const = 0;
    virtual void EnterEditMode() = 0;
    virtual bool twoSidedChecked() const = 0;
    // Unchecks the two-sided action and calls the window's twoSidedMode.
    virtual void leaveTwoSided() = 0;

    // The after-capture switches as they are now.
    virtual AfterCaptureSettings afterCaptureSettings() const = 0;
    // After-capture steps on a picture, in place.
    virtual void act_Deskew(QPixmap *picture) = 0;
    virtual void act_Remove_BK2(QPixmap *picture) = 0;
    virtual void act_Remove_box(QPixmap *picture) = 0;
    // Writers of the picture files; false (after telling the user) on failure.
    virtual bool SaveImage(const QString &path, QPixmap *picture) = 0;
    virtual bool SaveImageToPDF(QPixmap *picture, const QString &pdfPath) = 0;

    // The list's content changed (load, capture, deletion): the scanner puts
    // the folder and the count into the dock title.
    virtual void imageListChanged();
    // The prompt layer for questions and input boxes.
    virtual platform::Prompter &prompter();
    // The worker of a new capture's thumbnail when auto processing is on; the
    // scanner brings its own job.
    virtual AutoProcessThread *createAutoProcessThread(ImageThumbnail *thumbnail);
};
