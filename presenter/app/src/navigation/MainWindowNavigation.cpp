// MainWindow: the navigation panel and the window's side of its requests.
#include "pictor/MainWindow.h"

#include "pictor/DiagramScene.h"
#include "pictor/NavigationDialog.h"
#include "pictor/RecordSelectDialog.h"

#include "platform/DesktopPanel.h"
#include "platform/Prompter.h"

#include <QAction>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace {

// The panel's only way to the main window: NavigationDialog calls this interface and the calls are
// passed on to the window, its services or its pane scenes. It keeps a reference to the window and
// owns nothing of it, so it must not outlive the window.
class MainWindowNavigationHost : public pictor::NavigationHost {
public:
    MainWindowNavigationHost(MainWindow &window, std::function<bool()> recording)
        : w(window), recording_(std::move(recording))
    {
    }

    QWidget *mainWindow() override { return &w; }
    platform::DesktopWindows *desktop() override { return w.services.desktop; }
    platform::Prompter &prompter() override
    {
        return presenter::prompterOf(w.services);
    }
    platform::RegistryStore *registry() override { return w.services.registry; }
    // The screen service comes first and Qt's primary screen is the fallback. With neither, the
    // rectangle is null and its width 0, which the panel's constructor then takes as the screen
    // width.
    QRect screenGeometry() const override
    {
        if (w.services.screen)
            return w.services.screen->geometry();
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry() : QRect();
    }
    QRect availableGeometry() const override
    {
        if (w.services.screen)
            return w.services.screen->availableGeometry();
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect();
    }

    // False means that the current mode has to stay; NavigationDialog::mayLeave() then puts the
    // clicked button back.
    bool mayLeaveMode() override { return w.act_Save(); }
    void enterDesktopMode() override { w.EnterDesktopMode(); }
    void enterProjectionCameraMode() override { w.Enter_Projection_cameraMode(); }
    void enterPresentationMode() override { w.EnterPPT(); }
    void enterCompareMode() override { w.Enter_CompareMode(); }
    void showViewForDrawing(bool show) override { w.ShowViewForDrawing(show); }
    void pipSwitch() override { w.PIP_switch(); }
    void startRecord(const QRect &area) override { w.start_Record(area); }
    void openSettings() override { w.act_Settings(); }
    void about() override { w.about(); }
    // QWidget::close() returns false when the window refuses its close event, and the panel's Exit
    // button relies on that answer.
    bool closeMainWindow() override { return w.close(); }
    void setPointerBarShown(bool shown) override { w.pointerBarDock.setVisible(shown); }
    void checkPointerTool() override
    {
        if (w.mouseToolAct)
            w.mouseToolAct->setChecked(true);
    }
    bool pipButtonChecked() const override { return w.pipBtn && w.pipBtn->isChecked(); }
    void uncheckPipButton() override
    {
        if (w.pipBtn)
            w.pipBtn->setChecked(false);
    }
    void disableCameraSwitch() override
    {
        if (w.switchCameraBtn)
            w.switchCameraBtn->setEnabled(false);
    }
    bool recordAudio() const override { return w.config.Info37; }

    // Panes are counted from 1 here. A pane without a scene gives null and is skipped, so the loop
    // can run over all 16 whatever is open.
    void closeAllMainCameras() override
    {
        for (int pane = 1; pane <= 16; ++pane)
            if (DiagramScene *scene = w.paneScene(pane))
                scene->closeCamara0();
    }
    void closeCurrentCamera() override
    {
        if (DiagramScene *first = w.paneScene(1))
            first->closeCurrentCamera();
    }
    void closeSecondCamera() override
    {
        if (DiagramScene *first = w.paneScene(1))
            first->closeCamara1();
    }
    // Works on the active pane, while closeCurrentCamera() and closeSecondCamera() go to pane 1.
    void closeCurrentPaneMainCamera() override
    {
        if (w.activeScene())
            w.activeScene()->closeCamara0();
    }
    void switchToOtherCamera() override
    {
        if (DiagramScene *first = w.paneScene(1))
            first->switchToOtherCamera();
    }
    // Index -1 stands for no second camera, and so does a missing first pane.
    bool hasSecondCamera() const override { return w.paneScene(1) && w.paneScene(1)->secondIndex() != -1; }
    bool isRecording() const override { return recording_ && recording_(); }
    QWidget *secondCameraWindow() override
    {
        return w.paneScene(1) ? &w.paneScene(1)->secondCameraWindow() : nullptr;
    }
    int secondCameraWindowState() const override
    {
        return w.paneScene(1) ? w.paneScene(1)->secondCameraWindow().cameraWindowState() : 0;
    }
    void setSecondCameraWindowState(int state) override
    {
        if (w.paneScene(1))
            w.paneScene(1)->secondCameraWindow().setCameraWindowState(state);
    }
    // Asks the active pane, unlike the window state calls above, which use pane 1. Without an
    // active scene the size is invalid.
    QSize currentSecondCameraWindowSize() const override
    {
        return w.activeScene() ? w.activeScene()->secondCameraWindow().size() : QSize();
    }
    // The chooser calls back into this host for the screen area, so it must be gone before the
    // host is. The panel's destructor deletes it, and destroyNavigationPanel() frees the host only
    // after that.
    QDialog *createRecordAreaDialog() override
    {
        auto *chooser = new RecordSelectDialog(&w);
        chooser->setScreenSource([this] { return screenGeometry(); });
        return chooser;
    }
    // A null dialog or one of another class fails the cast and is ignored.
    void setRecordAreaAudio(QDialog *dialog, bool on) override
    {
        if (auto *chooser = qobject_cast<RecordSelectDialog *>(dialog))
            chooser->setRecAudio(on);
    }

private:
    MainWindow &w;
    std::function<bool()> recording_;
};

}  // namespace

// The host is made first because the panel keeps a plain pointer to it. The first pane's scene
// should already exist: without it the PIP button is hidden at the end.
void MainWindow::buildNavigationPanel()
{
    // Evaluated at each question, so it follows the present scene host and first pane. If either
    // is missing, nothing counts as recording.
    navigationHost = std::make_shared<MainWindowNavigationHost>(*this, [this] {
        return sceneHost && paneScenes[0] && sceneHost->isRecording(paneScenes[0]);
    });
    navigationPanel = new NavigationDialog(this, navigationHost.get());
    navigationPanel->setObjectName(QStringLiteral("navigationPanel"));

    Ui_NavigationDialog *ui = navigationPanel->getUi();
    // setChecked() emits no clicked signal, so this only marks the camera mode's button and does
    // not enter the mode.
    ui->btnVisualizor->setChecked(true);
    // Changing window flags hides a widget that is already visible, so this comes before the panel
    // is shown.
    navigationPanel->setWindowFlags(navigationPanel->windowFlags() | Qt::WindowStaysOnTopHint
                                    | Qt::FramelessWindowHint);
    // Measured without the strip an earlier panel of this program kept: after
    // a restart the work area may not have it back yet.
    const QRect available =
        platform::workAreaBesideOwnPanel(navigationHost->availableGeometry(), navigationHost->screenGeometry());
    navigationPanel->move(pictor::navigation::bottomRightPlace(available.size(), navigationPanel->size()));
    navigationPanel->setAttribute(Qt::WA_TranslucentBackground);
    // "Desktop" shows the desktop: the panel stays there to lead back.
    platform::markAsDesktopPanel(navigationPanel);
    // Maximised windows, ours and the other programs', keep out of its strip.
    platform::reserveScreenStrip(navigationPanel);
    navigationPanel->setVisible(true);
    navigationPanel->showNormal();
    navigationPanel->HideWifiButton();
    navigationPanel->show();
    if (!paneScenes[0] || paneScenes[0]->secondIndex() < 0)
        ui->btnPIP->hide();
}

// The panel goes before the host, as its destructor still uses objects that were reached through
// the host. A second call does no harm, since deleting null does nothing.
void MainWindow::destroyNavigationPanel()
{
    // The panel closes its child program while the window's services still exist.
    delete navigationPanel;
    navigationPanel = nullptr;
    navigationHost.reset();
}
