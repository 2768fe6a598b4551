// The main window's construction and destruction, and its hosts.
#include "scanner/MainWindow.h"

#include "ocr/OcrHandOff.h"

#include "WindowAdapters.h"

#include "scanner/DiagramScene.h"
#include "scanner/DialogAbout.h"
#include "scanner/DialogFaPiao.h"
#include "scanner/EditRules.h"
#include "scanner/LanguageRestart.h"
#include "scanner/ModeTables.h"
#include "scanner/OptionDlg.h"
#include "scanner/QMyView.h"
#include "scanner/Startup.h"
#include "scanner/StatusRules.h"
#include "scanner/SystemSetting.h"
#include "scanner/Variant.h"

#include "scanner_core/PageWriter.h"
#include "scanner_ocrdoc/OcrHandOffRules.h"

#include "presenter/CaptureLeftovers.h"
#include "presenter/ImageListWin.h"
#include "presenter/QSettingDock.h"
#include "presenter/RealServices.h"

#include "platform/DesktopWindows.h"
#include "platform/Prompter.h"
#include "platform/UserFolders.h"

#include <QAction>
#include <QComboBox>
#include <QToolButton>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace scanner {
CameraSceneHost::~CameraSceneHost() = default;
}  // namespace scanner

namespace {
// Works on the services passed in, because it runs in the constructor's initialiser list to give
// `config` its path. Without a folders service the default settings path is used.
QString settingsPath(const presenter::Services &services)
{
    const QString name = QString::fromLatin1(scanner::AppConfig::kFileName);
    return services.folders ? services.folders->settingsFile(name) : scanner::AppConfig::defaultFilePath();
}

// Takes the camera list from the given service when there is one and otherwise reads it directly,
// so the scene can be built in both cases.
presenter::CameraInventory cameraList(const presenter::Services &services)
{
    return services.cameras ? services.cameras->inventory() : presenter::CameraInventory::read();
}
}  // namespace

// The order of the steps matters. Actions come before the menus that list them, the menus before
// the scene because it takes itemMenu, and the scene before the view that shows it. Scan mode is
// entered once panels, bars and dialogs exist. The adapters get a reference to this window while
// it is still unbuilt.
MainWindow::MainWindow(const presenter::Services &services, const scanner::Variant &variant)
    : QMainWindow(nullptr),
      variant_(variant),
      services_(services),
      adapters_(std::make_unique<scanner::WindowAdapters>(*this)),
      config(settingsPath(services))
{
    setObjectName(QStringLiteral("scannerMainWindow"));
    // Fills the gaps in the window's own copy of the services. Later code dereferences the
    // prompter and the opener without a test, so both must be set before anything else is built.
    if (!services_.prompter)
        services_.prompter = &platform::prompter();
    if (!services_.opener) {
        // Static because services_ keeps a bare pointer to it: the object outlives the window, and
        // further windows share it.
        static presenter::SystemDesktopLauncher systemOpener;
        services_.opener = &systemOpener;
    }

    g_appTitle = tr("Paperlyn");
    SetMainWindow(this);
    setWindowTitle(g_appTitle);
    setWindowTitle(QString::fromLatin1(scanner::kWindowTitle));

    // scanTimer's timeout joins the timed capture with the capture road.
    connect(&projectionBarTimer, &QTimer::timeout, this, &MainWindow::ShowProjectBar);

    tempFolder = platform::workTempDir() + QStringLiteral("/kzja164331579ah967");
    QDir().mkpath(tempFolder);
    CreateSaveDir();
    // What a capture, recording or OCR run cut short by the end of an earlier
    // run left in the save folders and the work folder.
    presenter::cleanCaptureLeftovers(config.Path1);
    // Runs at start, before this run has put work files of its own into the folder; the scratch
    // pattern is added to the fixed names.
    presenter::cleanWorkLeftovers(tempFolder, scanner::ocrWorkFileNames() << scanner::pdfScratchPattern());

    folderDock = new QSettingDock(*adapters_, this);
    folderDock->setObjectName(QStringLiteral("folderDock"));
    folderDock->setAllowedAreas(Qt::RightDockWidgetArea);
    addDockWidget(Qt::RightDockWidgetArea, folderDock);
    folderDock->setMinimumWidth(200);
    folderDock->setFloating(false);
    // An empty widget replaces the dock's title bar, which leaves nothing to drag or close it by.
    folderDock->setTitleBarWidget(new QWidget(folderDock));

    imageList = new ImageListWin(adapters_.get(), imagelist::Variant::Scanner, this);
    imageList->setObjectName(QStringLiteral("imageList"));
    imageList->setAllowedAreas(Qt::BottomDockWidgetArea);
    addDockWidget(Qt::BottomDockWidgetArea, imageList);
    imageList->setMinimumHeight(136);

    menuBar()->hide();
    rotationAngle = 0;
    buildActions();
    buildMenus();
    buildDocumentDialogs();

    scene = new DiagramScene(itemMenu, *this, *services_.prompter, cameraList(services_), this);
    scene->setBackgroundBrush(QPixmap(QStringLiteral(":/images/background1.png")));
    wireCapture();

    renameMenu = menuBar()->addMenu(tr("&Rename"));
    renameMenu->setObjectName(QStringLiteral("renameMenu"));
    // The naming requests come with the OCR hand-off.
    renameMenu->addAction(tr("OCR as filename"))->setObjectName(QStringLiteral("ocrFileNameAct"));
    renameMenu->addAction(tr("BCR as filename"))->setObjectName(QStringLiteral("bcrFileNameAct"));
    renameMenu->addAction(tr("Cancel"))->setObjectName(QStringLiteral("renameCancelAct"));

    view = new QMyView(scene);
    buildCameraPanel();
    buildToolBars();
    wireEditing();

    // An index of -1 means no second camera was found, so its command has nothing to switch to.
    if (scene->secondCameraIndex == -1)
        action(QStringLiteral("camera2Act"))->setEnabled(false);
    action(QStringLiteral("moveAct"))->setChecked(true);
    // "Save" is enabled while the shown picture has unsaved changes.
    action(QStringLiteral("saveAct"))->setEnabled(false);

    QPalette pal = palette();
    // Sets the colour for the active, inactive and disabled groups alike, so the background
    // doesn't change when the window loses focus.
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        pal.setColor(QPalette::ColorGroup(group), QPalette::Window, QColor(193, 220, 252));
    setPalette(pal);

    optionDlg = new scanner::OptionDlg(*adapters_, variant_, this);
    buildOcrHandOff();

    // Gives workMode a value other than scan before EnterScanMode() runs, so the first entry
    // starts from a defined, different mode.
    workMode = scanner::EditMode;
    EnterScanMode();

    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    // Centres an 800 by 600 window: with 1920 by 1040 available it starts at (560, 220). The
    // fallback without a screen gives (0, 0).
    setGeometry((available.width() - 800) / 2, (available.height() - 600) / 2, 800, 600);

    folderDock->PostionToWorkDir();
    imageList->LoadImages();
    imageList->SelectFirstImage();
}

// The body runs before the members are destroyed, and Qt deletes child objects later still.
// Deleting the scene and the options dialog here means that `config` and the adapters still exist
// while they shut down.
MainWindow::~MainWindow()
{
    // The scene closes the cameras before the settings are written.
    delete scene;
    scene = nullptr;
    delete optionDlg;
    optionDlg = nullptr;
    if (fullScreenBar)
        delete fullScreenBar.data();
    // Clears the global pointer only if it still names this window, so a window registered later
    // stays registered.
    if (GetMainWindow() == this)
        SetMainWindow(nullptr);
    // `config` saves itself when it is destroyed.
}

bool MainWindow::hasDocumentCamera() const
{
    return scene && scene->mainCameraIndex != -1;
}

void MainWindow::CreateSaveDir()
{
    // Month and day are zero-padded, so the day folders sort by name in date order. The date is
    // read when this runs.
    saveFolder = config.Path1 + QLatin1Char('/') + QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd"));
    currentFolder = saveFolder;
    QDir().mkpath(saveFolder);
}

// Shows a picture and brings the commands back to their state for an unedited one. Save and
// Restore are switched off first, as a newly shown file has no changes to save or undo.
void MainWindow::DisplayImage(const QString &path)
{
    for (const char *name : {"saveAct", "restoreAct"})
        if (QAction *a = action(QLatin1String(name)))
            a->setEnabled(false);
    currentImagePath = path;
    // Without a slash lastIndexOf() gives -1, so mid(0) keeps the whole text; "a/b/pic.jpg" has
    // its last slash at 3 and yields "pic.jpg".
    currentImageName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (scene)
        scene->displayImage(path);
    if (workMode != scanner::ScanMode && workMode != scanner::CameraMode)
        FitToView();
    UpdateStatusbar();
    // The editing commands follow the picture; a PDF shows only a placeholder.
    if (workMode == scanner::EditMode || workMode == scanner::ManageMode) {
        const bool editable = scanner::pictureEditable(path, scene && !scene->picture.isNull());
        DisableEditBtns(!editable);
        // The watermark is drawn into the picture: none on a placeholder.
        if (QAction *watermark = action(QStringLiteral("watermarkAct")))
            watermark->setEnabled(editable);
    }
    if (scene)
        scene->applySelectMode(false);
    // setChecked() doesn't emit triggered(), so the action's command doesn't run; that is why the
    // scene is told separately just above.
    if (QAction *select = action(QStringLiteral("selectAct")))
        select->setChecked(false);
    setMoveMode(true);
    deleteAllItem();
}

// --- scene host -----------------------------------------------------------

bool MainWindow::screenLocked() const
{
    QAction *lock = actions_.value(QStringLiteral("lockScreenAct"));
    return lock && lock->isChecked();
}

bool MainWindow::highSpeedChosen() const
{
    // Index 0 is "HD" and 1 is "HS", as buildCameraPanel() adds them. The null test covers calls
    // from the scene before that panel exists.
    return speedCombo && speedCombo->currentIndex() != 0;
}

void MainWindow::documentCameraOpened(bool open)
{
    if (videoSetButton)
        videoSetButton->setVisible(open && workMode == scanner::ScanMode);
}

void MainWindow::firstFrameArrived()
{
    // A frame can arrive after the user has left scan mode; enabling scan commands then would
    // upset the other mode's buttons.
    if (workMode != scanner::ScanMode)
        return;
    for (const QString &name : scanner::actionsNeedingAFrame())
        if (QAction *a = action(name))
            a->setEnabled(name != QLatin1String("camera2Act") || scene->secondCameraIndex != -1);
    DisableEditBtns(false);  // the editing buttons, and with "Crop" the wheel's zoom
    FitToView();
}

void MainWindow::secondCameraFailed()
{
    // Only the check mark goes back: triggered() isn't emitted, so PIP_switch() doesn't run again.
    action(QStringLiteral("camera2Act"))->setChecked(false);
}

// --- settings panel host -------------------------------------------------

QVector<QSize> MainWindow::cameraResolutions() const
{
    return scene ? scene->mainSizes : QVector<QSize>();
}

void MainWindow::reloadImageList()
{
    imageList->LoadImages();
    imageList->SelectFirstImage();
}

void MainWindow::redefinePageArea()
{
    // The page area is drawn on the whole frame in full screen.
    rotationAngle = 0;
    pageAreaDefining = true;
    EnterScanMode();
    act_Fullscreen();
    if (QAction *select = action(QStringLiteral("selectAct"))) {
        // Checking the action from code doesn't run its command, so act_SeletArea() is called by
        // hand right after.
        select->setChecked(true);
        act_SeletArea();
    }
    if (fullScreenBar)
        fullScreenBar->hide();
    sideDock.hide();
}

// The OCR dialog's language list follows the settings panel.
void MainWindow::setOcrLanguageRow(int row)
{
    if (ocrHandOff_)
        ocrHandOff_->setLanguageRow(row);
}

void MainWindow::changeUiLanguage(int language)
{
    platform::UnsupportedDesktopWindows none;
    // `none` stands in for an absent desktop service and lives until the function returns, which
    // covers the call that uses it.
    platform::DesktopWindows &desktop = services_.desktop ? *services_.desktop : none;
    if (services_.registry)
        scanner::restartPictorInLanguage(language, *services_.registry, desktop, *services_.opener);
    if (scene) {
        scene->closeCamara1();
        scene->closeCamara0();
    }
    // A zero timer closes the window once control is back in the event loop, so the caller can
    // finish first.
    QTimer::singleShot(0, this, &QWidget::close);
}

// --- small commands ------------------------------------------------------

void MainWindow::help()
{
    const QString manual = platform::programDir() + QStringLiteral("/Software_Manual_V4_0.pdf");
    services_.opener->openUrl(QUrl::fromLocalFile(manual));
}

void MainWindow::about()
{
    scanner::DialogAbout dialog(this, g_appTitle);
    dialog.exec();
}

void MainWindow::act_Settings()
{
    // Placed by the program, not the window manager: the same place each
    // time, its inside centred over the window's inside.
    optionDlg->ensurePolished();
    if (QLayout *layout = optionDlg->layout())
        layout->activate();
    // Polishing, layout and sizing come first because the position is computed from the dialog's
    // final size.
    optionDlg->adjustSize();
    const QSize size = optionDlg->size();
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    optionDlg->setGeometry(QRect(
        scanner::dialogPositionOver(geometry(), size, screen ? screen->availableGeometry() : QRect()), size));
    optionDlg->exec();
}

void MainWindow::Explorer()
{
    services_.opener->openUrl(QUrl::fromLocalFile(currentFolder));
}
