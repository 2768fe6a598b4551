#pragma once
// A recording main window for the image list, its thumbnails and the
// after-capture worker, plus small helpers (folders of picture files, bounded
// waits that keep the event loop running).

#include "presenter/ImageListHost.h"
#include "presenter/WorkModes.h"

#include "platform/ScriptedPrompter.h"

#include <QDockWidget>
#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

class FakeHost : public ImageListHost {
public:
    QString folder;
    int mode = presenter::ScanMode;
    QString currentPath;
    QString currentName;
    QStringList displayed;  // DisplayImage calls
    int statusUpdates = 0;
    int editEnabled = 0;
    int listChanges = 0;
    QDockWidget *side = nullptr;
    bool saveAnswer = true;
    int saveQuestions = 0;
    int toPdf = 0;
    int selectedToPdf = 0;
    bool busy = false;
    bool recordingNow = false;
    int editModeEntered = 0;
    bool twoSided = false;
    int twoSidedLeft = 0;
    AfterCaptureSettings after;
    platform::ScriptedPrompter scripted;

    // Hook calls in order ("act_Deskew 640x480", "SaveImage <path> 480x640", ...)
    // with the thread each ran on.
    QStringList calls;
    QList<QThread *> callThreads;
    // Runs inside a hook, after it is recorded (name of the hook).
    std::function<void(const QString &)> duringHook;
    bool saveResult = true;

    QString workFolder() const override { return folder; }
    int workMode() const override { return mode; }
    QString currentFilePath() const override { return currentPath; }
    void setCurrentPicture(const QString &path, const QString &name) override
    {
        currentPath = path;
        currentName = name;
    }
    void DisplayImage(const QString &path) override { displayed << path; }
    void UpdateStatusbar() override { ++statusUpdates; }
    void enableEditMode() override { ++editEnabled; }
    QDockWidget *sideBarDock() override { return side; }
    bool act_Save() override
    {
        ++saveQuestions;
        return saveAnswer;
    }
    void act_ToPDF() override { ++toPdf; }
    void act_SelectedToPDF() override { ++selectedToPdf; }
    bool captureBusy() const override { return busy; }
    bool recording() const override { return recordingNow; }
    void EnterEditMode() override
    {
        ++editModeEntered;
        mode = presenter::EditMode;
    }
    bool twoSidedChecked() const override { return twoSided; }
    void leaveTwoSided() override
    {
        twoSided = false;
        ++twoSidedLeft;
    }
    AfterCaptureSettings afterCaptureSettings() const override { return after; }
    void act_Deskew(QPixmap *picture) override;
    void act_Remove_BK2(QPixmap *picture) override;
    void act_Remove_box(QPixmap *picture) override;
    bool SaveImage(const QString &path, QPixmap *picture) override;
    bool SaveImageToPDF(QPixmap *picture, const QString &pdfPath) override;
    void imageListChanged() override { ++listChanges; }
    platform::Prompter &prompter() override { return scripted; }

private:
    void record(const QString &call);
};

// Writes a picture file of `size` (format by extension); false on failure.
bool writeTestPicture(const QString &path, QSize size, QColor colour = Qt::darkGreen);
// Runs the event loop until `done` or `ms` milliseconds have passed (a
// generous default: the suite runs on loaded machines).
bool waitUntil(const std::function<bool()> &done, int ms = 30000);
// Same size and pixels once shown through a pixmap, whatever the storage format.
bool samePixels(const QImage &a, const QImage &b);
// Names of the files in `folder`, sorted.
QStringList filesIn(const QString &folder);
