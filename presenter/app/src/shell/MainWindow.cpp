// MainWindow: construction and teardown.
#include "pictor/MainWindow.h"
#include "presenter/PictorLog.h"
#include "presenter/WorkModes.h"

#include "pictor/DiagramScene.h"
#include "pictor/Startup.h"

#include "presenter/CaptureLeftovers.h"
#include "presenter/ImageListHost.h"
#include "presenter/ImageListWin.h"

#include "platform/Prompter.h"
#include "platform/UserFolders.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QGraphicsItem>
#include <QMenuBar>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QWidget>

namespace {

// An injected folder service decides where the settings file lives; without one, AppConfig's
// default path is used.
QString settingsPath(const presenter::Services &services)
{
    if (services.folders)
        return services.folders->settingsFile(QString::fromLatin1(AppConfig::kFileName));
    return AppConfig::defaultFilePath();
}

}  // namespace

// config is built from the parameter s and not from the member services, so it does not matter
// which of the two members is declared first.
MainWindow::MainWindow(const presenter::Services &s) : QMainWindow(nullptr), config(settingsPath(s)), services(s)
{
    // Window-wide shortcuts: capture and close, queued.
    snapShortcutAct = new QAction(this);
    snapShortcutAct->setObjectName(QStringLiteral("snapShortcutAct"));
    snapShortcutAct->setShortcut(QKeySequence(tr("Ctrl+Alt+Shift+P")));
    addAction(snapShortcutAct);
    connect(snapShortcutAct, &QAction::triggered, this, &MainWindow::snapToPic, Qt::QueuedConnection);
    closeShortcutAct = new QAction(this);
    closeShortcutAct->setObjectName(QStringLiteral("closeShortcutAct"));
    closeShortcutAct->setShortcut(QKeySequence(tr("Ctrl+1")));
    addAction(closeShortcutAct);
    // Because it is queued, closeme runs from the event loop after the action's signal has
    // returned, not in the middle of shortcut handling.
    connect(closeShortcutAct, &QAction::triggered, this, &MainWindow::closeme, Qt::QueuedConnection);

    if (services.screen)
        screenRect = services.screen->geometry();
    tipDialog.setObjectName(QStringLiteral("tipDialog"));
    tipDialog.setTipsShown(config.Info5);

    // Registered before the build calls below, so that code they reach can already find this
    // window through GetMainWindow. The destructor takes the registration back.
    SetMainWindow(this);

    savedWindowFlags = windowFlags();
    setWindowTitle(::windowTitle);
    setWindowIcon(QIcon(QStringLiteral(":/images/") + QStringLiteral("logo_KELVARO_ICO.png")));
    setUnifiedTitleAndToolBarOnMac(true);

    // Only this timer is made single-shot here. The others, once started, keep firing at their
    // interval until they are stopped.
    scanCallbackTimer.setSingleShot(true);
    connect(&scanCallbackTimer, &QTimer::timeout, this, &MainWindow::CallbackScan);
    connect(&openCameraTimer, &QTimer::timeout, this, &MainWindow::DoubleOpenCam0);
    connect(&compareImageTimer, &QTimer::timeout, this, &MainWindow::CompareSelectImage);
    connect(&timedScanTimer, &QTimer::timeout, this, &MainWindow::TimerScan);
    connect(&projectBarTimer, &QTimer::timeout, this, &MainWindow::ShowProjectBar);
    connect(&refreshTimer, &QTimer::timeout, this, &MainWindow::DelayRefresh);

    // Scratch folder of this user (never the shared /tmp).
    const QString workTemp = services.folders ? services.folders->workTempDir() : platform::workTempDir();
    // An empty path leaves tempFolder unset here and creates no directory.
    if (!workTemp.isEmpty()) {
        tempFolder = workTemp + QStringLiteral("/kzja164331579ah967");
        platform::makePrivateDir(tempFolder);
    }
    CreateSaveDir();
    // What a capture or recording cut short by the end of an earlier run left.
    presenter::cleanCaptureLeftovers(config.Path1);
    buildFolderDock();
    buildImageList();

    menuBar()->hide();
    viewRotation = 0;

    buildActions();
    buildMenus();
    buildScenes();
    buildStatusBar();
    buildToolBars();
    buildAnnotationTools();
    buildProjectionBars();  // projection: the drawing layer and the floating image list
    // The docked list shows the folder's pictures from the start, those an
    // earlier run left too, as the floating list does.
    imageListDock->LoadImages();

    // Has to come after buildActions, which creates secondCameraAct. A missing camera service
    // counts as having no second camera.
    if (!services.cameras || services.cameras->secondCameraIndex() < 0)
        secondCameraAct->setEnabled(false);

    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::Window, QColor(193, 0, 0));
    setPalette(pal);

    outputSizeCombo = new QComboBox(this);
    outputSizeCombo->setObjectName(QStringLiteral("outputSizeCombo"));
    outputSizeCombo->setCurrentIndex(0);
    outputSizeCombo->hide();  // the work-mode switch places it in the status bar
    ResetOutputsizeCombo();

    // Without a document camera the constructor ends in this block, keeping the pressed button in
    // orgCamera_w and setting noCamera. The options dialog, OCR, screen recording, the first work
    // mode, the navigation panel and the camera timer are then not set up, and constructing is not
    // cleared, so code that uses any of them has to allow for this state.
    if (!services.cameras || services.cameras->documentCameraIndex() < 0) {
        const QMessageBox::StandardButton answer = prompterOf(services).warning(
            nullptr, QCoreApplication::translate("DiagramScene", "Warnning"),
            QCoreApplication::translate("DiagramScene", "Can't find the camera! Or camera invalid!"));
        orgCamera_w = int(answer);
        noCamera = true;
        return;
    }
    buildOptionsDialog();
    buildOcr();
    buildScreenRecord();

    // The first visible mode is the projection camera mode, frameless and
    // maximised (main shows the window).
    workMode = presenter::EditMode;
    Enter_CompareMode();
    Enter_Projection_cameraMode();
    // The delayed second opening shows the live picture.
    if (QGraphicsItem *item = currentScene->shownItem())
        if (currentScene->mainIndex() >= 0)
            item->hide();

    // Info27, Info28 and Info29 hold brightness, contrast and saturation. All three at -1 means
    // nothing is stored yet, so the camera's defaults are fetched; with -1, -1 and 40 the stored
    // values are kept. This must precede loadCameraControlsFromConfig, which sends the stored
    // values to the camera.
    if (resetCameraSettings || (config.Info27 == -1 && config.Info28 == -1 && config.Info29 == -1))
        ResetVideoParam();
    loadCameraControlsFromConfig();
    resetCameraSettings = false;
    buildNavigationPanel();
    // The timer repeats, so DoubleOpenCam0 is called about every 100 ms until something stops it.
    openCameraTimer.start(100);
    constructing = false;
}

MainWindow::~MainWindow()
{
    qCDebug(lcPictor) << "destroy MainWindow";
    // The counterpart of setTipsShown in the constructor: the choice made in the dialog goes back
    // into the settings before the dialog closes.
    config.Info5 = tipDialog.tipsShown();
    tipDialog.close();
    destroyNavigationPanel();
    // The list and its thumbnails go before the window state they read.
    delete imageListDock;
    // Cleared so that the teardown steps that follow see no list instead of a freed one. The early
    // delete also takes the dock off the window's child list, so the base class does not delete it
    // again.
    imageListDock = nullptr;
    destroyScenes();
    // Free-standing controls that no bar has taken yet.
    const std::initializer_list<QWidget *> loose = {rightBarToggleBtn, zoomInBtn,   zoomOutBtn,        deskewBtn,    turnRightBtn,
                                    turnLeftBtn,       fitViewBtn,  fullSizeBtn,       selectAreaBtn, fullScreenBtn,
                                    lockBtn,           captureBtn,  highSpeedBtn,      highDefinitionBtn,
                                    compare1Btn,       compare2Btn, compare3Btn,       compare4Btn,  compare8Btn,
                                    compare16Btn,      imageListBtn, compareCaptureBtn, compareImageBtn,
                                    compareCameraBtn,  zoomSlider,  rotateSlider,      gapLabelA,    gapLabelB,
                                    gapLabelC,         gapLabelD,   switchCameraBtn};
    // A control placed in a bar has a parent, and Qt deletes it along with that parent. Deleting
    // it here as well would leave the order of destruction to chance, so only parentless ones are
    // freed; null entries are skipped.
    for (QWidget *w : loose)
        if (w && !w->parent())
            delete w;
    // Clears the global pointer only if it still names this window, so a window registered later
    // keeps its place.
    if (GetMainWindow() == this)
        SetMainWindow(nullptr);
}

// Sets today's folder under Path1 as both save and work folder. With Path1 at /data/scans and a
// clock reading 5 March 2024, both become /data/scans/2024_03_05. An injected clock takes
// precedence over system time, and mkpath creates missing parents too.
void MainWindow::CreateSaveDir()
{
    const QDateTime now = services.clock ? services.clock->now() : QDateTime::currentDateTime();
    saveFolder = config.Path1 + QLatin1Char('/') + now.toString(QStringLiteral("yyyy_MM_dd"));
    workFolder = saveFolder;
    if (!QDir(saveFolder).exists())
        QDir().mkpath(saveFolder);
}
