#pragma once
// The navigation panel: a narrow floating column of big buttons that stays on
// top, also while the main window is hidden. It switches the main window's
// work modes, hands the screen over to the scanner and the answer-card
// program, starts a presentation program and watches screen recording.
//   NavigationDialog.cpp          form, construction, size, collapse, mode buttons
//   NavigationDialogPrograms.cpp  hand-over, presentation program, desktop, Wi-Fi
//   NavigationDialogRecord.cpp    record and second-camera buttons

#include "pictor/HelperHandover.h"
#include "pictor/NavigationRules.h"

#include <QDialog>
#include <QMenu>
#include <QRect>
#include <QString>
#include <QElapsedTimer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

class QGridLayout;
class QPushButton;

namespace platform {
class DesktopWindows;
class Prompter;
class RegistryStore;
}  // namespace platform

// The panel's form.
class Ui_NavigationDialog {
public:
    QWidget *gridLayoutWidget = nullptr;
    QGridLayout *gridLayout = nullptr;
    QPushButton *btnExit = nullptr;
    QPushButton *btnVisualizor = nullptr;
    QPushButton *btnAbout = nullptr;
    QPushButton *btnWIFI_Switch = nullptr;
    QPushButton *btnWhiteBoard = nullptr;
    QPushButton *btnMain = nullptr;
    QPushButton *btnResources = nullptr;
    QPushButton *btnDesktop = nullptr;
    QPushButton *btnMarking = nullptr;
    QPushButton *btnCapturePicture = nullptr;
    QPushButton *btnCompare = nullptr;
    QPushButton *btnScanner = nullptr;
    QPushButton *btnPIP = nullptr;
    QPushButton *btnRecordVideo = nullptr;
    QPushButton *btnPPT = nullptr;
    QPushButton *btnMenu = nullptr;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
    // The sixteen buttons in declaration order.
    QList<QPushButton *> buttons() const;
};

namespace pictor {

// What the panel asks of the main window and its first pane scene.
class NavigationHost {
public:
    virtual ~NavigationHost();

    virtual QWidget *mainWindow() = 0;
    virtual platform::DesktopWindows *desktop() = 0;
    virtual platform::Prompter &prompter() = 0;
    virtual platform::RegistryStore *registry() = 0;
    // The primary screen and its available area.
    virtual QRect screenGeometry() const = 0;
    virtual QRect availableGeometry() const = 0;

    // Asks about the shown picture's unsaved edits before a road leaves the
    // current mode: false when the user stays (Cancel).
    virtual bool mayLeaveMode() { return true; }
    // Work modes and main-window slots.
    virtual void enterDesktopMode() = 0;
    virtual void enterProjectionCameraMode() = 0;
    virtual void enterPresentationMode() = 0;
    virtual void enterCompareMode() = 0;
    virtual void showViewForDrawing(bool show) = 0;
    virtual void pipSwitch() = 0;
    virtual void startRecord(const QRect &area) = 0;
    virtual void openSettings() = 0;
    virtual void about() = 0;
    // Asks the main window to close; false when the close was refused.
    virtual bool closeMainWindow() = 0;
    virtual void setPointerBarShown(bool shown) = 0;
    virtual void checkPointerTool() = 0;
    // The camera panel's picture-in-picture and camera-switch buttons.
    virtual bool pipButtonChecked() const = 0;
    virtual void uncheckPipButton() = 0;
    virtual void disableCameraSwitch() = 0;
    // The sound switch of the recording settings.
    virtual bool recordAudio() const = 0;

    // The scenes: the first pane's unless said.
    virtual void closeAllMainCameras() = 0;
    virtual void closeCurrentCamera() = 0;
    virtual void closeSecondCamera() = 0;
    virtual void closeCurrentPaneMainCamera() = 0;
    virtual void switchToOtherCamera() = 0;
    virtual bool hasSecondCamera() const = 0;
    virtual bool isRecording() const = 0;
    // The first pane scene's second-camera window (null when none) and the
    // size of the current pane scene's.
    virtual QWidget *secondCameraWindow() = 0;
    virtual int secondCameraWindowState() const = 0;
    virtual void setSecondCameraWindowState(int state) = 0;
    virtual QSize currentSecondCameraWindowSize() const = 0;

    // The screen-recording area chooser (parent: the main window); null when
    // this build has none.
    virtual QDialog *createRecordAreaDialog() = 0;
    // Sets the chooser's sound switch.
    virtual void setRecordAreaAudio(QDialog *dialog, bool on) = 0;
};

// Outside actions the panel takes, replaceable in tests.
struct NavigationTools {
    // Folder of the sibling programs; empty: the program's own folder.
    QString programFolder;
    std::function<std::unique_ptr<HelperProcess>()> makeHelperProcess;
    std::function<bool(const QString &program, const QStringList &arguments)> startDetached;
    std::function<bool(const QUrl &url)> openUrl;
    std::function<QString(const QString &name)> findOnPath;
    std::function<bool(const QString &path)> fileExists;
    // Runs `program` with `arguments`, waits bounded, returns its output; false
    // when it did not start.
    std::function<bool(const QString &program, const QStringList &arguments, QByteArray *output)> runCommand;
    std::function<QList<navigation::InterfaceAddress>()> interfaces;
    // Calls the Wi-Fi camera library's entry with the address; 0 done, 1 no
    // library, 2 no entry.
    std::function<int(const QByteArray &address)> callWifiLibrary;

    static NavigationTools real();
};

// The panel's expanded geometry while it is collapsed (null before).
extern QRect savedPanelGeometry;

}  // namespace pictor

class NavigationDialog : public QDialog {
    Q_OBJECT

public:
    NavigationDialog(QWidget *parent, pictor::NavigationHost *host,
                     pictor::NavigationTools tools = pictor::NavigationTools::real());
    ~NavigationDialog() override;

    Ui_NavigationDialog *getUi() const { return ui; }
    QMenu &menu() { return panelMenu; }
    QTimer &timer() { return recordTimer; }
    pictor::HelperHandover &handover() { return *handover_; }
    // The record-area chooser, made on first use (null when there is none).
    QDialog *recordDialog();
    int shownButtonCount() const { return shownButtons_; }
    // How long "PPT" waits for a started presentation program's window
    // before it says that none came; whether it is waiting.
    void setPresentationWait(int ms) { presentationWaitMs_ = ms; }
    bool waitingForPresentation() const { return presentationWatch_.isActive(); }

    void Close3thApp();
    void UncheckModeButtons();
    void HideWifiButton();
    // Shows the desktop, or brings the windows back.
    void ToggleDesktop();
    QString FindInterfaceIndex(const QString &prefix);
    QString ReadUserRegString(const QString &subKey, const QString &name) const;
    QString ReadMachineRegString(const QString &subKey, const QString &name) const;

    // Set by the recording command.
    QString recordFilePath;
    QString recordPartPath;
    QString recordSoundPath;

public slots:
    void reject() override;

    void RefreshRecordBtn();
    void on_btnCompare_clicked();
    void on_btnVisualizor_clicked();
    void on_btnScanner_clicked();
    void on_btnDesktop_clicked();
    void on_btnExit_clicked();
    void on_btnAbout_clicked();
    void startWifiConnect();
    void HideWhiteBoardWin();
    void on_btnCapturePicture_clicked();
    void on_btnPIP_clicked();
    void on_btnRecordVideo_clicked();
    void on_btnMenu_clicked();
    void on_btnResources_clicked();
    void on_btnMain_clicked();
    void on_btnPPT_clicked();
    void on_btnWhiteBoard_clicked();
    void on_btnMarking_clicked();
    void on_btnWIFI_Switch_clicked();

    // The recording command hands over its files and starts the watch.
    void watchRecording(const QString &filePath, const QString &partPath, const QString &soundPath);

private:
    // True when "qzmkhost.dll" lies runnable in the sibling programs' folder.
    bool markingProgramInstalled() const;
    void leaveCurrentMode();
    // The main window's question about unsaved edits, before a road leaves
    // the mode; on Cancel the clicked button goes back to how it was.
    bool mayLeave(QPushButton *clicked);
    void handOver(QPushButton *button, const QString &fileName);
    void backToCamera();
    // Paints the whole panel again once the event loop runs.
    void repaintMarkers();
    void showMainWindow();
    void watchPresentation(const QString &program);
    void checkPresentation();

    QMenu panelMenu;
    QTimer presentationWatch_;
    QElapsedTimer presentationClock_;
    QString presentationProgram_;
    int presentationWaitMs_ = 30000;
    QTimer recordTimer;
    QDialog *recordAreaDialog = nullptr;
    Ui_NavigationDialog *ui = nullptr;
    pictor::NavigationHost *host_;
    pictor::NavigationTools tools_;
    std::unique_ptr<pictor::HelperHandover> handover_;
    int shownButtons_ = 0;
};
