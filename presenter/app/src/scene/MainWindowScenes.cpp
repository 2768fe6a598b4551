// MainWindow: the live scenes and their views, the window's side of the
// scenes' requests, and the camera pane of the projection camera mode.
#include "pictor/MainWindow.h"

#include "pictor/DiagramScene.h"
#include "pictor/DiagramScene2.h"
#include "pictor/EditSceneHost.h"
#include "pictor/LiveSceneHost.h"
#include "pictor/NavigationDialog.h"
#include "pictor/QMyView.h"
#include "pictor/ViewHost.h"

#include "presenter/AppConfig.h"
#include "presenter/DiagramItem.h"

#include "platform/Prompter.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QStatusBar>
#include <QWheelEvent>
#include <QEvent>
#include <QGraphicsView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Accepts null, so callers can pass the result of a findChild() straight in. setChecked() emits
// toggled() but not clicked(), so handlers of a user's click do not run.
void uncheck(QAbstractButton *button)
{
    if (button)
        button->setChecked(false);
}

}  // namespace

// What the scenes ask of the window (a friend of the window: it reads and
// sets the view commands' state).
class MainWindowSceneHost : public pictor::EditSceneHost {
public:
    // Holds a reference and no copy of the window's state, so the getters read the present values
    // when they are called. The window has to outlive this object.
    explicit MainWindowSceneHost(MainWindow &window) : w(window) {}

    AppConfig &sceneConfig() override { return w.config; }
    platform::Prompter &scenePrompter() override
    {
        return presenter::prompterOf(w.services);
    }
    QWidget *sceneWindow() override { return &w; }
    double sceneViewRotation() const override { return w.viewRotation; }
    // Only stores the angle; no view is turned here. switchMode() uses it to put the rotation back
    // to 0.
    void setSceneViewRotation(double degrees) override { w.viewRotation = degrees; }
    void setAreaSelection(bool on) override { w.areaSelection = on; }

    // What the drawing tools read and ask.
    int workMode() const override { return w.workMode; }
    // Reads the button, whereas areaSelecting() reads the flag that setAreaSelection() writes. The
    // two are separate states, and neither setter here brings the other into line.
    bool selectAreaChecked() const override { return w.selectAreaBtn && w.selectAreaBtn->isChecked(); }
    bool areaSelecting() const override { return w.areaSelection; }
    bool isFullScreen() const override { return w.isFullScreen(); }
    bool statusBarVisible() const override { return w.statusBar && w.statusBar->isVisible(); }
    void setStatusBarVisible(bool visible) override
    {
        if (w.statusBar)
            w.statusBar->setVisible(visible);
    }
    QMenu *itemMenu() const override { return w.itemMenu; }
    void AddEditSetp(const QPixmap &picture) override { w.AddEditSetp(picture); }
    void setToMove() override { w.setToMove(); }
    // Built anew on each call, since the bar can be docked or floated between two calls. The
    // pointers stay the window's own; the caller must not delete them.
    QList<QWidget *> keptOnTopWindows() const override
    {
        QList<QWidget *> windows;
        if (w.navigationPanel)
            windows << w.navigationPanel;
        // Only as a floating window: a docked bar is no window of its own.
        if (w.pointerBarDock.isFloating())
            windows << &w.pointerBarDock;
        return windows;
    }
    // Returns a copy, so a later change of a colour or width is not seen in settings already
    // handed out; the caller has to ask again after one of the store functions below.
    SceneDrawingSettings drawingSettings() const override
    {
        SceneDrawingSettings s;
        s.lineColour = w.config.lineColor;
        s.fillColour = w.config.fillColor;
        s.textColour = w.config.textColor;
        // Info32, Info26 and Info33 are the same fields that storeTransparency(), storeLineWidth()
        // and storeEraserSize() write. The pairs have to stay matched, or a value chosen in a
        // scene would not come back from here.
        s.transparency = w.config.Info32;
        s.lineWidth = w.config.Info26;
        s.eraserSize = w.config.Info33;
        s.textPointSize = w.config.textPointSize;
        return s;
    }
    void storeLineColour(const QColor &colour) override { w.config.lineColor = colour; }
    void storeFillColour(const QColor &colour) override { w.config.fillColor = colour; }
    void storeTextColour(const QColor &colour) override { w.config.textColor = colour; }
    void storeLineWidth(int width) override { w.config.Info26 = width; }
    void storeEraserSize(int size) override { w.config.Info33 = size; }
    void storeTransparency(int alpha) override { w.config.Info32 = alpha; }
    void storeTextSize(int pointSize) override { w.config.textPointSize = pointSize; }
    int orgCameraWidth() const override { return w.orgCamera_w; }
    int orgCameraHeight() const override { return w.orgCamera_h; }
    // Width and height are set together, so that orgCameraWidth() and orgCameraHeight() do not
    // describe two different sizes.
    void setOrgCameraSize(int width, int height) override
    {
        w.orgCamera_w = width;
        w.orgCamera_h = height;
    }
    bool needScaled() const override { return w.bNeedScaled; }
    void setNeedScaled(bool on) override { w.bNeedScaled = on; }
    // Only raises a flag; nothing is reset during this call.
    void requestCameraSettingsReset() override { w.resetCameraSettings = true; }

    // The two buttons are kept opposite: true checks the high definition one and unchecks the high
    // speed one, false does the reverse. Each is tested by itself, so one may be missing.
    void showResolutionMode(bool highDefinition) override
    {
        if (w.highDefinitionBtn)
            w.highDefinitionBtn->setChecked(highDefinition);
        if (w.highSpeedBtn)
            w.highSpeedBtn->setChecked(!highDefinition);
    }
    // setChecked() on an action emits toggled() but not triggered(), so this clears the marks
    // without running what is connected to the user's choice.
    void uncheckSecondCamera() override
    {
        if (w.secondCameraAct)
            w.secondCameraAct->setChecked(false);
        uncheck(w.pipBtn);
    }
    // The buttons are looked up by object name on each call, so renaming them in the panel would
    // silently turn this into a no-op.
    void uncheckPanelCameraButtons() override
    {
        uncheck(w.findChild<QAbstractButton *>(QStringLiteral("btnCapturePicture")));
        uncheck(w.findChild<QAbstractButton *>(QStringLiteral("btnPIP")));
    }

    void FitToView() override { w.FitToView(); }
    void FocusToView(const QPoint &windowPos) override { w.FocusToView(windowPos); }
    void startScanCallbackTimer(int ms) override { w.scanCallbackTimer.start(ms); }
    void startRefreshTimer(int ms) override { w.refreshAfter(ms); }
    void startCompareImageTimer(int ms) override { w.compareImageTimer.start(ms); }
    // click() acts like a real press: it does nothing on a disabled button and changes the state
    // of a checkable one.
    void clickCompareButton() override
    {
        if (auto *button = w.findChild<QAbstractButton *>(QStringLiteral("btnCompare")))
            button->click();
    }
    // Emits the signal instead of calling click(), so the connected handlers run even if the
    // button is disabled, and its checked state stays as it is.
    void compareCapture() override
    {
        if (w.compareCaptureBtn)
            emit w.compareCaptureBtn->clicked(false);
    }
    void compareSelectCamera() override { w.CompareSelectCamera(); }
    void deleteAllItem() override { w.deleteAllItem(); }
    void imageCaptured(const QImage &image) override { w.OnImageCaptured(image); }
    // Null once destroyScenes() has run, so callers have to test it, as ShowImage() does.
    DiagramScene *firstPaneScene() override { return w.paneScenes[0]; }
    // Scene and view are switched together, so that the current view belongs to the current scene.
    // The scene must not be null. With no view, or a first view that is not a QMyView, the current
    // view becomes null.
    void makeCurrentScene(DiagramScene *scene) override
    {
        w.currentScene = scene;
        const QList<QGraphicsView *> views = scene->views();
        w.currentView = views.isEmpty() ? nullptr : qobject_cast<pictor::QMyView *>(views.first());
    }
    // The mark shows while the screen recorder runs.
    bool isRecording(const DiagramScene *) const override { return w.screenRecordingRuns(); }
    // Called from a scene's drawBackground() with the parity of the second. The flash changes the
    // icon only; the text is set with the plain icon and remains through the flashes that follow.
    void showRecordMark(bool flash) override
    {
        if (!w.startRecordAct)
            return;
        if (flash) {
            w.startRecordAct->setIcon(QIcon(QStringLiteral(":/images/rec_flash.png")));
        } else {
            w.startRecordAct->setIcon(QIcon(QStringLiteral(":/images/rec.png")));
            w.startRecordAct->setText(MainWindow::tr("Recording"));
        }
    }
    // True names the picture by its barcode, false by its text; the two slots of PageAreaScene
    // differ only in this argument.
    void nameByText(bool barcode) override
    {
        w.renameAfterPicture(barcode);
    }
    void endAreaRedefinition() override { w.act_SeletArea(); }

    // What the edit pane's scene asks beyond a live scene's requests. Pictor
    // opens no camera in it, so its frame pump never runs these.
    void enableCameraActions() override
    {
        // An action that has not been created is null and is skipped, so the others are still
        // enabled.
        for (QAction *action : {w.colorScanAct, w.negativeScanAct, w.grayScanAct, w.bwScanAct, w.startRecordAct,
                                w.twoSidedAct, w.secondCameraAct})
            if (action)
                action->setEnabled(true);
    }
    bool timedScanRunning() const override { return w.timedScanTimer.isActive(); }
    // The window's timed capture counts its own pictures; this pane never
    // takes part in it.
    int timedScanTaken() const override { return 0; }
    void showTimedScanPrompt(const QString &text) override
    {
        if (w.playBarLabel)
            w.playBarLabel->setText(text);
    }
    bool currentSceneRecording() const override { return false; }

private:
    MainWindow &w;
};

// What the views ask of the window (a friend of the window: it reads the
// eraser tool's state).
class MainWindowViewHost : public pictor::ViewHost {
public:
    explicit MainWindowViewHost(MainWindow &window) : w(window) {}

    int workMode() const override { return w.workMode; }
    // The cast gives null for a null scene as well as for one of another class, so a view without
    // a live scene gets no item rather than an error.
    QGraphicsItem *shownItem(QGraphicsScene *scene) const override
    {
        auto *live = qobject_cast<DiagramScene *>(scene);
        return live ? live->shownItem() : nullptr;
    }
    // isHidden() looks at the bar's own state, not at its parents', so a bar inside a window that
    // is not on screen still counts as visible.
    bool paneToolBarVisible(QGraphicsScene *scene) const override
    {
        auto *live = qobject_cast<DiagramScene *>(scene);
        return live && live->paneToolBar() && !live->paneToolBar()->isHidden();
    }
    // The area rectangle of the scene a view shows (the edit scene's while
    // zooming in the edit mode).
    EObject *areaRect(QGraphicsScene *scene) const override
    {
        auto *annotating = qobject_cast<AnnotatingScene *>(scene);
        return annotating ? annotating->areaRect() : nullptr;
    }
    QSlider *zoomSlider() const override { return w.zoomSlider; }
    bool eraserChecked() const override { return w.eraserBtn && w.eraserBtn->isChecked(); }
    QCursor EraseCursor() const override { return w.EraseCursor(); }
    // The test for null comes first, since layerView is itself null after destroyScenes(), and
    // null compared with null would wrongly say yes.
    bool isDrawingLayerView(const pictor::QMyView *view) const override { return view && view == w.layerView; }
    bool timedScanRunning() const override { return w.timedScanTimer.isActive(); }
    // sendEvent() delivers before it returns and does not take the event over, so the view still
    // owns it and can read afterwards whether the window accepted it.
    void mainWheelEvent(QWheelEvent *event) override { QCoreApplication::sendEvent(&w, event); }
    void mainMouseReleaseEvent(QMouseEvent *event) override { QCoreApplication::sendEvent(&w, event); }
    // Either camera counts. A missing first scene is reported as closed.
    bool firstPaneCameraOpen() const override
    {
        const DiagramScene *first = w.paneScenes[0];
        return first && (first->isCamera0Open() || first->isCamera1Open());
    }
    void showImage(QGraphicsScene *scene, const QImage &image) override
    {
        if (auto *live = qobject_cast<DiagramScene *>(scene))
            live->ShowImage(image);
    }
    // The views pass a global position, the scenes one already in window coordinates, so the
    // mapping is done here and not in MainWindowSceneHost.
    void FocusToView(QPoint globalPos) override { w.FocusToView(w.mapFromGlobal(globalPos)); }
    void FitToView() override { w.FitToView(); }

private:
    MainWindow &w;
};

// The order matters: the hosts come first because scenes and views are given raw pointers to them,
// the scenes next because the views are built on them, and the current pair last. The window owns
// the hosts and must keep them as long as any scene or view lives.
void MainWindow::buildScenes()
{
    sceneHost = std::make_unique<MainWindowSceneHost>(*this);
    viewHost = std::make_unique<MainWindowViewHost>(*this);
    // The cameras as the camera service listed them (read once, at its start).
    cameraInventory = services.cameras ? services.cameras->inventory() : presenter::CameraInventory();
    for (size_t i = 0; i < paneScenes.size(); ++i) {
        paneScenes[i] = new DiagramScene(itemMenu, this, sceneHost.get(), cameraInventory);
        // Object names count from one: paneScenes[0] is "paneScene1".
        paneScenes[i]->setObjectName(QStringLiteral("paneScene%1").arg(i + 1));
    }
    layerScene = new DiagramScene(itemMenu, this, sceneHost.get(), cameraInventory);
    layerScene->setObjectName(QStringLiteral("layerScene"));
    editScene = new DiagramScene2(itemMenu, this, static_cast<pictor::EditSceneHost *>(sceneHost.get()));
    editScene->setObjectName(QStringLiteral("editScene"));
    // Has to follow the creation of the scenes, as it passes over those that are still null.
    connectSecondCameraWindows();
    // The hidden menu bar's "&Rename" menu: the first pane's picture named
    // after its text or its barcode.
    renameMenu = menuBar()->addMenu(tr("&Rename"));
    renameMenu->setObjectName(QStringLiteral("renameMenu"));
    // The scene is the receiver, so Qt drops the connection by itself when destroyScenes() deletes
    // it.
    connect(renameMenu->addAction(tr("OCR as filename")), &QAction::triggered, paneScenes[0],
            &DiagramScene::OCR_to_filename);
    connect(renameMenu->addAction(tr("BCR as filename")), &QAction::triggered, paneScenes[0],
            &DiagramScene::BCR_to_filename);
    // Has no handler; choosing it just closes the menu.
    renameMenu->addAction(tr("Cancel"));
    QList<AnnotatingScene *> annotating;
    for (DiagramScene *scene : paneScenes)
        annotating << scene;
    annotating << layerScene << editScene;
    // Every scene reports to the same three slots of the window, so an item inserted in a pane, on
    // the drawing layer or in the edit scene is handled alike. A scene left out of this list would
    // draw without the window hearing of it.
    for (AnnotatingScene *scene : annotating) {
        connect(scene, &AnnotatingScene::itemInserted, this, &MainWindow::itemInserted);
        connect(scene, &AnnotatingScene::textInserted, this, &MainWindow::textInserted);
        connect(scene, &AnnotatingScene::itemSelected, this, &MainWindow::itemSelected);
    }
    for (size_t i = 0; i < paneViews.size(); ++i)
        paneViews[i] = newPaneView(int(i));
    editView = new pictor::QMyView(editScene, this, viewHost.get());
    editView->setObjectName(QStringLiteral("editView"));
    editView->hide();
    // Made without a parent, which makes it a window of its own; destroyScenes() therefore has to
    // delete it explicitly.
    layerView = new pictor::QMyView(layerScene, nullptr, viewHost.get());
    layerView->setObjectName(QStringLiteral("layerView"));
    layerView->setStyleSheet(QStringLiteral("QWidget{margin: 0px; border: 0px; background:rgba(0, 66, 0, 1%);}"));
    // Adds to the flags already set; passing the frameless flag alone would drop the others.
    layerView->setWindowFlags(layerView->windowFlags() | Qt::FramelessWindowHint);
    currentScene = paneScenes[0];
    currentView = paneViews[0];
}

// Each pointer is set to null after its object is deleted, so a late question through the hosts
// finds nothing instead of a dead scene. The hosts are not released here, as the views and scenes
// may still call them while they end.
void MainWindow::destroyScenes()
{
    // The views go first: they call back into the window while they end.
    takeCentralWidget();
    deletePaneLayout();
    // Cleared before the scenes are deleted, so that nothing they call meanwhile reaches a view
    // that has gone.
    currentView = nullptr;
    delete layerView;
    layerView = nullptr;
    // The loop takes a reference, so the null goes into the array and not into a copy. Deleting a
    // scene also removes it from its parent's children, so the window does not delete it a second
    // time.
    for (DiagramScene *&scene : paneScenes) {
        delete scene;
        scene = nullptr;
    }
    delete layerScene;
    layerScene = nullptr;
    delete editScene;
    editScene = nullptr;
    currentScene = nullptr;
}
