// MainWindow: the folder dock, the options dialog and the about dialog.
#include "pictor/MainWindow.h"
#include "pictor/DiagramScene.h"

#include "MainWindowDockHost.h"
#include "pictor/Startup.h"

#include "presenter/DialogAbout.h"
#include "presenter/ImageListWin.h"
#include "presenter/OptionDlg.h"
#include "presenter/QSettingDock.h"
#include "presenter/SystemSetting.h"

#include "platform/Prompter.h"
#include "platform/RegistryStore.h"

#include <QComboBox>

namespace pictor {

MainWindowDockHost::MainWindowDockHost(MainWindow *window) : QObject(window), window_(window) {}

MainWindowDockHost::~MainWindowDockHost() = default;

QString MainWindowDockHost::workFolder() const
{
    return window_->workFolder;
}

void MainWindowDockHost::setWorkFolder(const QString &folder)
{
    window_->workFolder = folder;
}

void MainWindowDockHost::reloadImageList()
{
    // The docked image list reloads its folder and shows its first picture.
    if (!window_->imageListDock)
        return;
    window_->imageListDock->LoadImages();
    window_->imageListDock->SelectFirstImage();
}

SettingsPanelRecord MainWindowDockHost::config()
{
    return settingsPanelRecord(window_->config);
}

platform::Prompter &MainWindowDockHost::prompter()
{
    return presenter::prompterOf(window_->services);
}

platform::RegistryStore &MainWindowDockHost::registry()
{
    if (window_->services.registry)
        return *window_->services.registry;
    if (!ownRegistry_)
        ownRegistry_ = std::make_unique<platform::RegistryStore>();
    return *ownRegistry_;
}

int MainWindowDockHost::workMode() const
{
    return window_->workMode;
}

void MainWindowDockHost::createSaveDir()
{
    window_->CreateSaveDir();
}

bool MainWindowDockHost::currentSceneIsLayer() const
{
    return window_->currentScene && window_->currentScene == window_->layerScene;
}

// The status bar's resolution list: the current pane's camera reopens at the
// chosen size, which it stores as Info23. A list being refilled says -1 and
// leaves the running camera alone.
void MainWindowDockHost::changeVideoSize(int index)
{
    if (index >= 0 && window_->currentScene)
        window_->currentScene->ChangeVideoSize(index);
}

void MainWindowDockHost::changeVideoArea() {}

void MainWindowDockHost::redefinePageArea() {}

void MainWindowDockHost::setOcrLanguageRow(int) {}

void MainWindowDockHost::requestRestart()
{
    restartRequested = true;
}

void MainWindowDockHost::closeMainWindow()
{
    window_->close();
}

void MainWindowDockHost::about()
{
    window_->about();
}

}  // namespace pictor

void MainWindow::buildFolderDock()
{
    dockHost = new pictor::MainWindowDockHost(this);
    folderDock = new QSettingDock(*dockHost, this);
    folderDock->setObjectName(QStringLiteral("folderDock"));
    folderDock->setAllowedAreas(Qt::RightDockWidgetArea);
    addDockWidget(Qt::RightDockWidgetArea, folderDock);
    folderDock->setMinimumWidth(200);
    folderDock->setFloating(false);
    folderDock->setTitleBarWidget(new QWidget(this));
    // Only the manage mode shows it; the window starts in another mode.
    folderDock->hide();
}

void MainWindow::buildOptionsDialog()
{
    optionsDialog = new OptionDlg(*dockHost, this);
    optionsDialog->setObjectName(QStringLiteral("optionsDialog"));
    if (outputSizeCombo && outputSizeCombo->count() > 0)
        connect(outputSizeCombo, qOverload<int>(&QComboBox::currentIndexChanged), optionsDialog->settingsPanel,
                &SystemSetting::ResolutionChanged);
}

void MainWindow::about()
{
    DialogAbout dialog(this, ::windowTitle);
    dialog.exec();
}

void MainWindow::act_Settings()
{
    if (optionsDialog)
        optionsDialog->exec();
}
