/*
 * Lets the handover and the navigation panel be tested without real processes, windows or prompts.
 * The fake child puts its window on a fake desktop at start and judges its own life by the windows
 * of its pid left there, so a close request on that desktop is what brings it to an end. It holds
 * the desktop and the log by reference, and both must outlive it. The fake host answers the
 * panel's queries from public fields that a test sets beforehand, and notes commands as text in
 * calls, in the order they came.
 */
#pragma once
// Fakes for the navigation panel: a host that records what the panel asks of
// the main window, and a child process that ends once its windows are closed.

#include "pictor/HelperHandover.h"
#include "pictor/NavigationDialog.h"

#include "platform/FakeDesktopWindows.h"
#include "platform/RegistryStore.h"
#include "platform/ScriptedPrompter.h"

#include <QDialog>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace navigation_test {

// A child that "runs" from start() until every window of its pid is gone from
// the fake desktop; start() adds its window when a title is given.
class FakeHelperProcess : public pictor::HelperProcess {
public:
    FakeHelperProcess(platform::FakeDesktopWindows &desktop, QStringList &log) : desktop_(desktop), log_(log) {}

    // Refuses without a trace in programs or log. A child whose windows have gone still counts as
    // started here until waitForEnd() or endOnItsOwn() clears running_, so a caller must see the
    // end before it starts the next one.
    bool start(const QString &program, const QStringList &arguments) override
    {
        if (running_ || failStart)
            return false;
        running_ = true;
        // A new pid for every run, 4242 and then 4243, keeps leftover windows of an earlier run
        // from counting as this one's.
        pid_ = nextPid++;
        programs << program;
        argumentLists << arguments;
        log_ << QStringLiteral("start %1").arg(program.section(QLatin1Char('/'), -1));
        if (!windowless)
            desktop_.addWindow(windowTitle, pid_, refuseCloses);
        return true;
    }
    // Runs while it has a window (a windowless child runs until it gets one
    // and that one is closed).
    bool isRunning() const override
    {
        return running_ && (!desktop_.windowsOfPid(pid_).isEmpty() || (windowless && !hadWindow_));
    }
    qint64 pid() const override { return pid_; }
    bool waitForEnd(int timeoutMs) override
    {
        // Returns at once whatever the timeout; the value is merely recorded.
        waits << timeoutMs;
        // Runs before the windows are looked at, so a window opened by the hook already counts in
        // this wait.
        if (onWait)
            onWait();
        // Noticed only here: a windowless child whose first window comes and goes between two
        // waits still counts as running.
        if (!desktop_.windowsOfPid(pid_).isEmpty())
            hadWindow_ = true;
        if (isRunning())
            return false;
        // Logged for the wait that first sees the end; later waits return true without another
        // line.
        if (running_)
            log_ << QStringLiteral("end %1").arg(pid_);
        running_ = false;
        return true;
    }

    // The child ends by itself (the user closed it): its windows go.
    void endOnItsOwn()
    {
        for (platform::WindowId id : desktop_.windowsOfPid(pid_))
            desktop_.removeWindow(id);
        running_ = false;
        log_ << QStringLiteral("ended %1").arg(pid_);
        // Comes last, so whatever listens finds the child already stopped and its windows removed.
        reportEnd();
    }

    QString windowTitle = QStringLiteral("Scanner");
    // Handed over with the window in start(), so it has to be set before that. With 1, the first
    // close request is refused and the second accepted.
    int refuseCloses = 0;
    bool failStart = false;
    bool windowless = false;
    std::function<void()> onWait;
    qint64 nextPid = 4242;
    QStringList programs;
    QList<QStringList> argumentLists;
    QList<int> waits;

private:
    platform::FakeDesktopWindows &desktop_;
    QStringList &log_;
    bool running_ = false;
    bool hadWindow_ = false;
    qint64 pid_ = 0;
};

class FakeNavigationHost : public pictor::NavigationHost {
public:
    FakeNavigationHost() : registryStore(QString(), QString())
    {
        window.setWindowTitle(QStringLiteral("KELVARO Visualizer"));
    }

    QWidget *mainWindow() override { return &window; }
    platform::DesktopWindows *desktop() override { return &desktopWindows; }
    platform::Prompter &prompter() override { return scripted; }
    platform::RegistryStore *registry() override { return &registryStore; }
    QRect screenGeometry() const override { return screen; }
    QRect availableGeometry() const override { return available; }

    // Counts the question even when the answer is no, so a test can tell "not asked" from
    // "refused".
    bool mayLeaveMode() override
    {
        ++leaveQuestions;
        return !staying;
    }
    void enterDesktopMode() override { calls << QStringLiteral("EnterDesktopMode"); }
    void enterProjectionCameraMode() override { calls << QStringLiteral("Enter_Projection_cameraMode"); }
    void enterPresentationMode() override { calls << QStringLiteral("EnterPPT"); }
    void enterCompareMode() override { calls << QStringLiteral("Enter_CompareMode"); }
    void showViewForDrawing(bool show) override { calls << QStringLiteral("ShowViewForDrawing %1").arg(show); }
    void pipSwitch() override { calls << QStringLiteral("PIP_switch"); }
    // The text also holds whether the main window was hidden at the moment of the call: QRect(10,
    // 20, 300, 200) with a hidden window gives "start_Record 10 20 300 200 hidden=1".
    void startRecord(const QRect &area) override
    {
        calls << QStringLiteral("start_Record %1 %2 %3 %4 hidden=%5")
                     .arg(area.x())
                     .arg(area.y())
                     .arg(area.width())
                     .arg(area.height())
                     .arg(window.isHidden());
    }
    void openSettings() override { calls << QStringLiteral("act_Settings"); }
    void about() override { calls << QStringLiteral("about"); }
    bool closeMainWindow() override
    {
        calls << QStringLiteral("close");
        return acceptClose;
    }
    void setPointerBarShown(bool shown) override { pointerBarShown = shown; }
    void checkPointerTool() override { calls << QStringLiteral("pointerTool"); }
    bool pipButtonChecked() const override { return pipChecked; }
    void uncheckPipButton() override { pipChecked = false; }
    void disableCameraSwitch() override { calls << QStringLiteral("disableSwitch"); }
    bool recordAudio() const override { return audio; }
    void closeAllMainCameras() override { calls << QStringLiteral("closeCamara0 x16"); }
    void closeCurrentCamera() override
    {
        calls << QStringLiteral("closeCurrentCamera");
        if (hideSecondOnClose)
            secondWindow.hide();
    }
    void closeSecondCamera() override { calls << QStringLiteral("closeCamara1"); }
    void closeCurrentPaneMainCamera() override { calls << QStringLiteral("current closeCamara0"); }
    void switchToOtherCamera() override { calls << QStringLiteral("switchToOtherCamera"); }
    bool hasSecondCamera() const override { return secondCamera; }
    bool isRecording() const override { return recording; }
    QWidget *secondCameraWindow() override { return &secondWindow; }
    int secondCameraWindowState() const override { return secondState; }
    void setSecondCameraWindowState(int state) override { secondState = state; }
    QSize currentSecondCameraWindowSize() const override { return secondWindow.size(); }
    // Counts each request, even one answered with null. The dialog has no parent, so the caller
    // has to own it.
    QDialog *createRecordAreaDialog() override
    {
        ++recordDialogsMade;
        return withRecordDialog ? new QDialog : nullptr;
    }
    void setRecordAreaAudio(QDialog *dialog, bool on) override
    {
        calls << QStringLiteral("audio %1 %2").arg(dialog != nullptr).arg(on);
    }

    // Real widgets, so a QApplication must exist before the host is built.
    QWidget window;
    QWidget secondWindow;
    platform::FakeDesktopWindows desktopWindows;
    platform::ScriptedPrompter scripted;
    platform::RegistryStore registryStore;
    QRect screen = QRect(0, 0, 1920, 1080);
    QRect available = QRect(0, 0, 1920, 1040);
    QStringList calls;
    bool acceptClose = true;
    // The user answers the question about unsaved edits with Cancel.
    bool staying = false;
    int leaveQuestions = 0;
    bool pointerBarShown = true;
    bool pipChecked = false;
    bool audio = true;
    bool secondCamera = false;
    bool recording = false;
    bool hideSecondOnClose = true;
    int secondState = 0;
    bool withRecordDialog = false;
    int recordDialogsMade = 0;
};

}  // namespace navigation_test
