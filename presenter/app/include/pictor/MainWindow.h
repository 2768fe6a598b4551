#pragma once
// Pictor's main window. One class spread over files by area:
//   MainWindow.cpp               construction and teardown
//   MainWindowActions.cpp        actions, buttons, sliders (buildActions)
//   MainWindowMenus.cpp          menus, menu buttons and their entries (buildMenus)
//   MainWindowToolBars.cpp       tool bars, docks, drawing tools (buildToolBars)
//   MainWindowStatusBar.cpp      status bar and camera panel (buildStatusBar)
//   MainWindowIcons.cpp          the painted tool icons
//   camera/MainWindowCamera*.cpp  camera picture settings and camera buttons
//   annotation/MainWindowAnnotation.cpp  the annotation tools
//   docks/MainWindowDocks.cpp    folder dock, options and about dialogs
//   imagelist/MainWindowImageList.cpp  the docked image list
//   scene/MainWindowScenes.cpp   the live scenes, their views, the camera pane
//   aftercapture/MainWindowAfterCapture.cpp  deskew, frame and background commands
//   output/MainWindowOutput*.cpp  save as, convert, export, PDF, print, mail, fax
//   capture/MainWindowCapture.cpp  capture command, captured frames, status bar
//   modes/MainWindowModes*.cpp   work modes, the bars of each mode, two-sided scan
//   events/MainWindowEvents.cpp  window events, small slots, the save question
//   panes/MainWindowPanes.cpp    pane layouts, the focused pane, fitting
//   projection/MainWindowProjection.cpp  floating bars, the drawing layer
//   viewcommands/MainWindowViewCommands.cpp  zoom, rotation, mirror, crop, area selection
//   compare/MainWindowCompare.cpp  a picture, the second camera or the camera into a pane
//   screenrecord/MainWindowScreenRecord.cpp  screen recording through the outside recorder
//   navigation/MainWindowNavigation.cpp  the navigation panel

#include "presenter/CameraSettingsRules.h"
#include "pictor/LayerBackdrop.h"
#include "pictor/LiveSceneHost.h"
#include "pictor/EditSceneHost.h"
#include "presenter/LiveSceneRules.h"
#include "pictor/OnScreenKeyboard.h"
#include "presenter/Services.h"
#include "pictor/ViewHost.h"
#include "presenter/AfterCapture.h"
#include "presenter/AppConfig.h"
#include "presenter/HelpTipDlg.h"
#include "presenter/TransDockWidget.h"
#include "presenter/WorkModes.h"

#include <array>
#include <functional>
#include <memory>
#include <QButtonGroup>
#include <QCursor>
#include <QDockWidget>
#include <QImage>
#include <QMainWindow>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <QVector>

class AnnotatingScene;
class DiagramItem;
class DiagramScene2;
class QAbstractButton;
class QAction;
class QCheckBox;
class QGraphicsItem;
class QGraphicsTextItem;
class QComboBox;
class DiagramScene;
class DiagramScene2;
class QSplitter;
class QGraphicsView;
class QFontComboBox;
class QLabel;
class QMenu;
class QPrinter;
class QPushButton;
class QSlider;
class QStatusBar;
class QToolBar;
class QToolButton;
class OptionDlg;
class QSettingDock;
class ImageListHost;
class ImageListWin;
class ImageThumbnail;
class NavigationDialog;

namespace pictor {
class SecCameraHost;
class MainWindowDockHost;
class NavigationHost;
class QMyView;
class VideoSettingDialog;
class ViewHost;
}

namespace presenter {
class OcrDlg;
class QShutterWin;
}
namespace platform {
class ChildProcess;
}
class MainWindowOcr;
class MainWindowScreenRecord;

class MainWindow : public QMainWindow {
    Q_OBJECT
    // Set while a capture runs (the thumbnails read it).
    Q_PROPERTY(bool captureBusy MEMBER captureBusy)

public:
    explicit MainWindow(const presenter::Services &services);
    ~MainWindow() override;

    // True when construction stopped because there is no document camera
    // (after the warning); such a window is never shown.
    bool noCameraStop() const { return noCamera; }
    // Slot signatures whose controls stay unconnected: none, every control is
    // connected to its slot at compile time.
    QStringList unconnectedSlots() const { return {}; }

    QIcon paintColourSwatch(const QColor &colour);
    QIcon paintColourButtonIcon(const QString &file, const QColor &colour);
    QIcon paintTransparencyIcon(int alpha);
    QIcon paintLineSizeIcon(int width);
    QIcon paintEraserSizeIcon(int size);

    // The slot an entry of the style menus runs.
    using EntrySlot = void (MainWindow::*)();
    QMenu *buildColourMenu(EntrySlot slot, const QColor &current, bool withTransparent);
    QMenu *buildTransparencyMenu(EntrySlot slot, double current);
    QMenu *buildLineSizeMenu(EntrySlot slot, double current);
    QMenu *buildEraserSizeMenu(EntrySlot slot, double current);

    // The window's shared state, which every area reads and the tests set up:
    // the settings, the services, and (below) the folders and the current file.
    AppConfig config;
    const presenter::Services services;

    QString workFolder;
    QString saveFolder;
    QString currentFilePath;
    QString currentFileName;
    QString tempFolder;

    // Actions (buildActions).
    QAction *whiteboardModeAct = nullptr, *pictureModeAct = nullptr, *videoModeAct = nullptr,
            *secondCameraAct = nullptr, *twoSidedAct = nullptr, *startRecordAct = nullptr,
            *saveToPictureAct = nullptr, *stopRecordAct = nullptr, *bringToFrontAct = nullptr,
            *sendToBackAct = nullptr, *deleteItemAct = nullptr, *exitAct = nullptr, *aboutAct = nullptr,
            *moveToolAct = nullptr, *mouseToolAct = nullptr, *extensionAct = nullptr, *folderAct = nullptr,
            *removeFrameAct = nullptr, *removeBkg1Act = nullptr, *removeBkg2Act = nullptr,
            *removeBkg3Act = nullptr, *autoProcessAct = nullptr, *saveAct = nullptr, *saveAsAct = nullptr,
            *formatConvertAct = nullptr, *exportAct = nullptr, *printAct = nullptr, *printPreviewAct = nullptr,
            *emailAct = nullptr, *faxToAct = nullptr, *videoSetAct = nullptr, *cropAct = nullptr,
            *ocrAct = nullptr, *toPdfAct = nullptr, *colorScanAct = nullptr, *negativeScanAct = nullptr,
            *grayScanAct = nullptr, *bwScanAct = nullptr, *redoAct = nullptr, *undoAct = nullptr,
            *restoreAct = nullptr, *mirrorHAct = nullptr, *mirrorVAct = nullptr, *continueAct = nullptr,
            *pauseAct = nullptr, *stopAct = nullptr, *deskewAct = nullptr;
    QAction *snapShortcutAct = nullptr, *closeShortcutAct = nullptr;

    // Free-standing buttons (buildActions).
    QToolButton *boldBtn = nullptr, *italicBtn = nullptr, *underlineBtn = nullptr;
    QPushButton *rightBarToggleBtn = nullptr;
    QToolButton *zoomInBtn = nullptr, *zoomOutBtn = nullptr, *deskewBtn = nullptr, *turnRightBtn = nullptr,
                *turnLeftBtn = nullptr, *fitViewBtn = nullptr, *fullSizeBtn = nullptr, *selectAreaBtn = nullptr,
                *fullScreenBtn = nullptr, *settingsBtn = nullptr, *lockBtn = nullptr, *captureBtn = nullptr,
                *highSpeedBtn = nullptr, *highDefinitionBtn = nullptr, *compare1Btn = nullptr,
                *compare2Btn = nullptr, *compare3Btn = nullptr, *compare4Btn = nullptr, *compare8Btn = nullptr,
                *compare16Btn = nullptr, *imageListBtn = nullptr, *compareCaptureBtn = nullptr,
                *compareImageBtn = nullptr, *compareCameraBtn = nullptr;
    QSlider *zoomSlider = nullptr;
    QSlider *rotateSlider = nullptr;
    QLabel *playBarLabel = nullptr;

    // Bars and docks.
    QToolBar *modeBar = nullptr, *playBar = nullptr, *topBar = nullptr, *sideBar = nullptr, *editBar = nullptr,
             *pointerBar = nullptr, *fontBar = nullptr, *toolsBar = nullptr;
    QDockWidget sideBarDock;
    QDockWidget fontBarDock;
    QDockWidget pointerBarDock;
    QDockWidget toolsBarDock;
    QPushButton *scanModeBtn = nullptr, *manageModeBtn = nullptr, *editModeBtn = nullptr,
                *projectionModeBtn = nullptr;
    QAction *scanModeBarAct = nullptr, *manageModeBarAct = nullptr, *editModeBarAct = nullptr,
            *projectionModeBarAct = nullptr;
    QAction *fontComboBarAct = nullptr, *fontSizeBarAct = nullptr, *textColorBarAct = nullptr,
            *boldBarAct = nullptr, *italicBarAct = nullptr, *underlineBarAct = nullptr,
            *lineColorBarAct = nullptr, *fillColorBarAct = nullptr, *lineSizeBarAct = nullptr,
            *eraseSizeBarAct = nullptr, *transparencyBarAct = nullptr, *zoomInBarAct = nullptr,
            *zoomOutBarAct = nullptr, *fitViewBarAct = nullptr, *fullSizeBarAct = nullptr,
            *fullScreenBarAct = nullptr, *turnLeftBarAct = nullptr, *turnRightBarAct = nullptr,
            *settingsBarAct = nullptr, *selectAreaBarAct = nullptr, *ellipseBarAct = nullptr,
            *rectBarAct = nullptr, *triangleBarAct = nullptr, *freeHandBarAct = nullptr, *textBarAct = nullptr,
            *eraserBarAct = nullptr, *clearBarAct = nullptr;

    // Status bar and camera panel (buildStatusBar, buildToolBars).
    QStatusBar *statusBar = nullptr;
    QLabel *statusInfoLabel = nullptr;
    QToolButton *videoSetBtn = nullptr, *pipBtn = nullptr, *switchCameraBtn = nullptr;
    QWidget *spacerWidgetA = nullptr, *spacerWidgetB = nullptr;
    QLabel *gapLabelA = nullptr, *gapLabelB = nullptr, *gapLabelC = nullptr, *gapLabelD = nullptr;
    QComboBox *outputSizeCombo = nullptr;

    // The window's printer (high resolution), made on first use.
    QPrinter *printer();
    // The picture the file, print, mail, OCR and after-capture commands and
    // the status bar work on: the edit scene's in the edit mode, else the
    // current scene's (output/MainWindowOutput.cpp).
    QPixmap commandPicture() const;
    // Puts a processed picture in that place and marks the picture edited.
    void replaceCommandPicture(const QPixmap &picture);

    // --- Shell (shell/) ---------------------------------------------------------
    // The camera's own frame size, which the captures are scaled back to
    // (without a camera the start stores the warning's answer in its width).
    QSize cameraFrameSize() const { return {orgCamera_w, orgCamera_h}; }

    // --- Capture (capture/) ---------------------------------------------------
    // The colour the scans are written in: 0 colour, 1 grey, 2 black and
    // white, 3 inverted.
    int scanColourMode() const { return colourMode; }
    // A timed series of scans: running (paused too), waiting for its next
    // picture, and that wait in milliseconds.
    struct TimedScanState {
        bool running;
        bool waiting;
        int intervalMs;
    };
    TimedScanState timedScan() const { return {timedScanRunning, timedScanTimer.isActive(), timedScanTimer.interval()}; }
    // A capture waiting for the camera's first frame: the tries left (below
    // 0 once it gave up) and their spacing in milliseconds.
    struct FrameWaitState {
        bool waiting;
        int triesLeft;
        int intervalMs;
    };
    FrameWaitState frameWait() const
    {
        return {captureRetryTimer.isActive(), captureTriesLeft, captureRetryTimer.interval()};
    }
    // The next captured frame is the second camera's picture (its window's
    // capture button asks for that); the flag clears with that frame.
    void takeNextFrameFromSecondCamera() { secondCameraPicture = true; }
    bool nextFrameFromSecondCamera() const { return secondCameraPicture; }
    // True while a capture runs (the "captureBusy" property, which the
    // thumbnails read).
    bool captureRunning() const { return captureBusy; }

    // --- Camera panel (camera/) ---------------------------------------------
    // A test's own per-model lists of the picture settings.
    void useCameraModels(const presenter::CameraSettingModels &models) { cameraModels = models; }
    // The scan callback a listed camera model asks for once it opens: true
    // until CallbackScan ran.
    bool scanCallbackPending() const { return scanCallbackTimer.isActive(); }
    // --- Annotation tools (annotation/) ---------------------------------------
    // The keyboard started while a text is selected: a test hands one that
    // starts nothing real.
    void useOnScreenKeyboard(std::unique_ptr<pictor::OnScreenKeyboard> keyboard);
    const pictor::OnScreenKeyboard *onScreenKeyboard() const { return keyboard.get(); }
    // --- OCR (ocr/) -----------------------------------------------------------
    // True while a rename of the current picture after its recognised text or
    // barcode waits for the recognition.
    bool renamingAfterPicture() const { return ocrAsFileName || barcodeAsFileName; }
    // Renames the picture shown now after its recognised text, or its
    // barcode; one request at a time.
    void renameAfterPicture(bool barcode);
    // The picture the running "OCR as filename" names; empty when none runs.
    QString namingPicture() const;
    // --- After-capture commands (aftercapture/) --------------------------------
    // The next captured frame is measured and the live view turned by the
    // page's angle (the live deskew when no frame is there yet).
    void deskewNextFrame() { liveDeskewPending = true; }
    bool deskewingNextFrame() const { return liveDeskewPending; }
    // --- View commands (viewcommands/) ------------------------------------------
    // The shown picture's turn in degrees, as the quarter turns and the
    // rotation slider left it.
    double viewTurnDegrees() const { return viewRotation; }
    // --- Screen recording (screenrecord/) --------------------------------------
    // True while a screen recording runs (from its start until its stop is
    // asked for; the scene recorder keeps a flag of its own).
    bool screenRecordingRuns() const { return screenRecording; }

signals:
    void OCR_Finish();

public slots:
    void act_Ocr();
    void DoOCR();
    void StartOCR_Thread();
    void Stop_OCR();
    void OCR_Finished();
    QString GetQR(QImage picture);

    // Menu entries and the apply operations of the drawing values.
    void textColorChanged();
    void itemColorChanged();
    void lineColorChanged();
    void transparentChanged();
    void lineSizeChanged();
    void eraseSizeChanged();
    void textButtonTriggered();
    void fillButtonTriggered();
    void lineButtonTriggered();
    void transparentTriggered();
    void lineSizeTriggered();
    void eraseSizeTriggered();

    // Camera picture settings.
    void BrightnessValChanged(int value);
    void ContrastValChanged(int value);
    void SaturationValChanged(int value);
    void SharpnessValChanged(int value);
    void GainValChanged(int value);
    void ExposureValChanged(int value);
    void ExposureChanged(int state);
    void ResetVideoParam();
    void SwitchVideoSetting();
    void CameraFocus();
    void SetTo_HD_Mode();
    void SetTo_HS_Mode();
    void LockVideo();
    void PIP_switch();
    void switchCamera();
    void act_VideoSet();
    void CallbackScan();
    void act_Play();
    void act_Pause();
    void act_Stop();

    // Annotation tools.
    void buttonGroupClicked(int id);
    void pointerGroupClicked(int id);
    void setToMove();
    void setToMouse();
    void setMoveMode(bool on);
    QCursor EraseCursor();
    void bringToFront();
    void sendToBack();
    void deleteItem();
    // Virtual, as are DisplayImage, SaveImageToPDF and the drawing layer's
    // ShowViewForDrawing and TransViewForDrawing: a window made for a test
    // may stand in for them.
    virtual void deleteAllItem();
    void textInserted(QGraphicsTextItem *item);
    void itemInserted(DiagramItem *item);
    void itemSelected(QGraphicsItem *item);
    void currentFontChanged(const QFont &font);
    void fontSizeChanged(const QString &size);
    void handleFontChange();
    // Outside edit mode: the font bar's dock at `pos` with the drawing dock,
    // or hidden.
    void showTextToolbar(bool show, QPoint pos);
    // A tiled background picture for the current scene, by the button's text.
    void backgroundButtonGroupClicked(QAbstractButton *button);

    void CreateSaveDir();
    void about();
    void act_Settings();

    // After-capture processing of a handed-in picture, else of the scene's.
    void AutoProcess(AUTO_PROCESS_MODE mode, QPixmap *picture = nullptr);
    void act_Deskew(QPixmap *picture = nullptr);
    void act_Remove_box(QPixmap *picture = nullptr);
    void act_Remove_BK2(QPixmap *picture = nullptr);
    void act_Remove_BK1();
    void act_Remove_BK3();
    void act_Auto_proc();
    void DeskewVideo();

    // Save as, convert, export, folder, restore (output/MainWindowOutput.cpp).
    void act_SaveAs();
    void act_ConvertTo();
    void act_Export();
    void Explorer();
    void act_Reset();
    void act_Printsetup();
    void act_Redo();
    void act_Undo();
    // PDF, print, mail and fax (output/MainWindowOutputMedia.cpp).
    void act_ToPDF();
    void act_SelectedToPDF();
    void act_Print();
    void PrintPreview(QPrinter *target);
    void act_Sendmail();
    void act_NexFax();
    void QtSendEmail(void **recipients, int recipientCount, char *subject, char *text, void **attachments,
                     int attachmentCount);
    // Capture (MainWindowCapture.cpp).
    void snapToPic();
    void OnImageCaptured(QImage frame);
    // The frame becomes the first pane's picture and is dragged as a compare
    // capture's picture is.
    void OnImageCaptured2(QImage frame);
    void saveDesktopToPicture();
    void SaveSecCameraPic();
    void act_Color();
    void act_ColorInvert();
    void act_ColorGray();
    void act_ColorBW();
    void TimerScan();
    virtual void SaveImageToPDF(QPixmap *picture, QString pdfPath);
    void UpdateStatusbar();

    // View and edit commands (viewcommands/MainWindowViewCommands.cpp).
    void zoomIn();
    void zoomOut();
    void fullSize();
    void ZoomValChanged(int value);
    void sceneScaleChanged(const QString &text);
    void RotateValChanged(int degrees);
    void turnLeft();
    void turnRight();
    void act_MirrorH();
    void act_MirrorV();
    void act_Cut();
    void act_SeletArea();
    void AddEditSetp(QPixmap step);

    // Compare commands (compare/MainWindowCompare.cpp).
    void CompareSelectImage();
    void CompareCaptureImage();
    void CompareSelectCamera();
    // --- Work modes (modes/) ----------------------------------------------
public:
    // The mode the window is in (presenter::WorkMode).
    int currentWorkMode() const { return workMode; }
    // Takes `mode` as the window's mode without entering it: bars, panes,
    // docks and cameras stay as they are, and the commands that read the mode
    // act as in it. For a caller that set those up itself (a test, a
    // benchmark); the Enter... slots below switch modes.
    void setWorkModeOnly(int mode) { workMode = mode; }
    // The camera mode's start opens the document camera once more after a
    // short wait (DoubleOpenCam0): pending until then, and that wait.
    struct CameraReopening {
        bool pending;
        int intervalMs;
    };
    CameraReopening cameraReopening() const { return {openCameraTimer.isActive(), openCameraTimer.interval()}; }
public slots:
    void EnterScanMode();
    void EnterManageMode();
    void EnterEditMode();
    void EnterDesktopMode();
    void EnterPPT();
    void Enter_CompareMode();
    void Enter_CompareMode_1();
    void Enter_CompareMode_2();
    void Enter_CompareMode_3();
    void Enter_CompareMode_4();
    void Enter_CompareMode_8();
    void Enter_CompareMode_16();
    void Enter_Projection_whiteBoardMode();
    void Enter_Projection_pictureMode();
    void Enter_Projection_cameraMode();
    void switchToolbars();
    void twoSidedMode();
    void DoubleOpenCam0();

    // --- Window events and small slots (events/) ---------------------------
    void closeme();
    // A toggle: the second press gives back the state from before the first.
    void act_Fullscreen();
    void SetBtnStatus();
    virtual void DisplayImage(QString path);
    void ResetOutputsizeCombo();
    // False when the user cancelled the question about an edited picture.
    bool act_Save();
    // Writes the picture over `path` (temporary file, then replace); a failed
    // write is shown and returns false, leaving the old file as it was.
    bool SaveImage(QString path, QPixmap *picture);
    // Ends the still-running recorder programs this window started under that
    // name (with or without ".exe"); true, whether one was found or not.
    bool KillProcess(QString imageName);

    // --- panes (panes/MainWindowPanes.cpp) ---------------------------------
public:
    // The scene of pane `pane` (1..16); null outside that range and before
    // the scenes are made. The views are found by their object names
    // ("paneView1" ... "paneView16", "editView", "layerView").
    DiagramScene *paneScene(int pane) const;
    // Number (1..16) of the focused pane; 0: none.
    int focusedPane() const { return currentPane; }
    // The scene and view the commands and tools work on: a pane's, or the
    // drawing layer's while it is over the desktop.
    DiagramScene *activeScene() const { return currentScene; }
    pictor::QMyView *activeView() const { return currentView; }
    // The commands and tools work on pane `pane` (1..16) from now on, as a
    // mode change leaves them: no focus border changes, the focused pane's
    // number stays.
    void workOnPane(int pane);
    // The commands and tools work on the drawing layer over the desktop.
    void workOnDrawingLayer();
    // The edit mode's scene (the picture being edited) and the drawing
    // layer's.
    DiagramScene2 *editModeScene() const { return editScene; }
    DiagramScene *drawingLayerScene() const { return layerScene; }
    // The focused pane's picture is fitted again in `ms` milliseconds (the
    // scenes ask for that after their picture changed); true while that waits.
    void refreshAfter(int ms) { refreshTimer.start(ms); }
    bool refreshDue() const { return refreshTimer.isActive(); }
    // Shows or hides the camera controls for the focused pane.
    void UpdateCameraControls();
    // Applies a zoom factor to the focused pane, or to the edit view.
    void ScaleView(double factor);
public slots:
    // Rebuilds the views and the pane layout for 0, 1, 2, 3, 4, 8 or 16 panes.
    void ShowViews(int panes);
    void FocusToView1();
    void FocusToView2();
    void FocusToView3();
    void FocusToView4();
    void FocusToView5();
    void FocusToView6();
    void FocusToView7();
    void FocusToView8();
    void FocusToView9();
    void FocusToView10();
    void FocusToView11();
    void FocusToView12();
    void FocusToView13();
    void FocusToView14();
    void FocusToView15();
    void FocusToView16();
    // Makes the pane under a main-window point the focused one (compare mode).
    void FocusToView(const QPoint &point);
    // Fits the focused pane's picture into its view.
    // Starts a recording of the area, or stops the running one.
    void start_Record(QRect area);
    void stop_Record();

    // Fits the current view to its scene's picture.
    void FitToView();
    void CenterToView();
    void DelayRefresh();
private:
    void focusPane(int pane);
    QSplitter *paneContainer() const;
    pictor::QMyView *newPaneView(int index);
    void deletePaneLayout();
    // Sixteen panes' scenes and views, the drawing layer's, the edit mode's;
    // the ones the commands work on (made in scene/MainWindowScenes.cpp).
    std::array<DiagramScene *, 16> paneScenes{};
    std::array<pictor::QMyView *, 16> paneViews{};
    DiagramScene *layerScene = nullptr;
    pictor::QMyView *layerView = nullptr;
    DiagramScene2 *editScene = nullptr;
    pictor::QMyView *editView = nullptr;
    DiagramScene *currentScene = nullptr;
    pictor::QMyView *currentView = nullptr;
    // Number (1..16) of the focused pane; 0: none.
    int currentPane = 0;
    // The pane container (first, "paneContainer") and the inner splitters of
    // the layout ("paneSplitter1" ...).
    std::array<QWidget *, 15> paneLayoutWidgets{};
    // The cameras the scenes choose from, listed once.
    presenter::CameraInventory cameraInventory;
    // Runs DelayRefresh.
    QTimer refreshTimer;
    // --- end of panes ------------------------------------------------------

    // --- projection (projection/MainWindowProjection.cpp) -------------------
public:
    // The floating bars of a projection mode wait for the window to settle
    // after the mode change (half a second); true until they come up.
    bool projectionBarsDue() const { return projectBarTimer.isActive(); }
public slots:
    void ShowProjectionRightBar(bool show);
    void ShowProjectionLeftBar(bool show);
    void ShowProjectionBottomBar(bool show);
    void hideToolbar();
    void ShowProjectionImageList();
    void ShowProjectBar();
    void RightBar_UpDown();
    void exit_Projection();
    // On: the drawing layer takes the mouse; off: the layer is hidden.
    virtual void ShowViewForDrawing(bool on);
    // The layer stays visible but takes no input; with true the mouse goes
    // through it to the windows beneath.
    virtual void TransViewForDrawing(bool clickThrough);
private:
    void buildProjectionBars();
    // Sizes a floating bar's dock so that every entry of the bar shows.
    void fitFloatingBar(QToolBar *bar, QDockWidget &dock);
    // The top bar of the scan, manage and edit modes shows every entry.
    void fitTopBar();
    // The side bar's room (with the top bar beside the mode bar) at and below
    // which the top bar's own row left side tools behind the overflow arrow.
    int topBarRowRefusedRoom = -1;
    // Primary screen and its available area.
    QRect screenGeometry() const;
    QRect availableScreenGeometry() const;
    // The status bar's height, 0 while it is hidden.
    int shownStatusBarHeight() const;
    // The window's height, or, while a maximised or full-screen window is not
    // shown yet, the height it comes up with.
    int comingHeight() const;
    // Gives the focus back to the pane the layer took it from.
    void refocusAfterLayer();
    // True when translucent windows show what lies below them (a compositing
    // manager runs). Without one the layer and the bars are made otherwise.
    bool compositing() const;
    // Without a compositor: the screen beneath the layer as its background,
    // grabbed with the layer out of the way.
    void grabBeneathLayer(const QRect &geometry);
    // While the mouse goes through the layer: the layer window is cut to its
    // drawn items, so the desktop shows live around them, compositor or not.
    void shapeLayerToItems();
    bool layerShapedToItems = false;
    // The layer's items stop taking the mouse; the mouse tool is chosen and
    // the focus goes back to the pane.
    void handMouseBackFromLayer();
    // Holder of layerView, the drawing layer over the screen ("layerDock").
    TransDockWidget layerDock;
    // Floating thumbnail list of the projection modes (140 x 594,
    // "projectionImageList").
    ImageListWin *projectionImageList = nullptr;
    // The drawing layer's own input style, saved before its first click-through.
    bool layerStyleSaved = false;
    int layerSavedExStyle = 0;
    // The unfolded geometry of pointerBarDock while it is folded.
    QRect savedRightBarRect;
    // Without a compositor, the live window beneath the layer as its background.
    pictor::LayerBackdrop layerBackdrop;
    // Brings the floating bars up after a mode change.
    QTimer projectBarTimer;
    // --- end of projection -------------------------------------------------

protected:
    // --- Window events (events/) -------------------------------------------
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;

public:
    // Started programs of the screen recorder (events/): from the program
    // folder, with an argument list, never elevated; null when it failed.
    std::shared_ptr<platform::ChildProcess> RunElevated(const QString &file, const QStringList &arguments,
                                                        quint32 priorityClass);

private:
    // The window state a second "Full Screen" gives back (act_Fullscreen).
    Qt::WindowStates stateBeforeFullScreen = Qt::WindowMaximized;
    // --- end of window events ----------------------------------------------

    // --- Work modes (modes/) ----------------------------------------------
    // Makes `widget` the central widget without deleting the one before.
    void placeCentralWidget(QWidget *widget);
    // Docks the image list on the right (scan, edit) or at the bottom (manage).
    void dockImageListRight();
    // The image lists frame the thumbnail of `path` (the picture shown).
    void markShownPicture(const QString &path);
    // The status bar's controls stay clear of the navigation panel where the
    // panel lies over the window (full screen).
    void keepStatusBarClearOfPanel();
    void applyModeBars(int mode);
    void applyDrawingSet();
    void sizeStatusBarForScreen();
    void placeNavigationPanel();
    void loadScanCameraControls();
    void restoreSavedWindowFlags();
    void showFramelessMaximized();
    void enterComparePanes(int panes);
    void releasePanelModeButtons();
    // The members the mode tables name ("|" and unknown names give null).
    QObject *modeEntry(const QString &name);
    QList<QObject *> modeEntries(const QStringList &names);
    // True until the constructor has finished: the window is not shown yet.
    bool constructing = true;
    // The mode the window is in (presenter::WorkMode).
    int workMode = presenter::EditMode;
    // The window's flags from before the frameless modes (the manage mode
    // gives them back).
    Qt::WindowFlags savedWindowFlags;
    // The screen's geometry at the start (the tool icons' size; the screen
    // recording's fallback screen).
    QRect screenRect = QRect(0, 0, -1, -1);
    // Another document camera than last time: its picture settings are reset
    // (at the start, or on the next scan mode).
    bool resetCameraSettings = false;
    // The delayed second opening of the camera mode's camera (DoubleOpenCam0).
    QTimer openCameraTimer;

    void buildScenes();
    void destroyScenes();
    std::unique_ptr<pictor::EditSceneHost> sceneHost;
    std::unique_ptr<pictor::ViewHost> viewHost;
    // The floating second-camera windows' host (MainWindowSecondCamera.cpp).
    void connectSecondCameraWindows();
    std::unique_ptr<pictor::SecCameraHost> secondCameraHost;

    void buildActions();
    void buildMenus();
    void buildStatusBar();
    void buildToolBars();
    void buildCameraPanel();
    void buildFolderDock();
    void buildOptionsDialog();
    void buildImageList();
    void buildNavigationPanel();
    void destroyNavigationPanel();
    std::shared_ptr<pictor::NavigationHost> navigationHost;

    // The view the view commands act on: the edit view in the edit mode.
    pictor::QMyView *commandView() const;
    // True while the drawing layer over the desktop is the current scene.
    bool drawingLayerCurrent() const;
    // Quarter turn of the picture by -90 or +90 degrees.
    void quarterTurn(bool left);
    // Mirrors the edited or the shown picture.
    void mirrorPicture(bool horizontal);

    // Entry slot work shared by the six menu buttons: the sending entry
    // becomes the current one, then the menu's checked default.
    void takeSenderAsCurrent(QAction *&current, QToolButton *button);
    void makeCurrentDefault(QAction *current, QToolButton *button);
    void colourEntryChosen(QAction *&current, QToolButton *button, const QString &picture);
    // Range, steps and stored value of a slider from the camera; false when the
    // camera does not report the property.
    bool loadCameraControl(QSlider *slider, presenter::CameraSource::Family family, long prop, int storedValue);
    void loadCameraControlsFromConfig();
    void writePictureSetting(long prop, int value, int &stored);
    // The picture settings with their slider and settings field, in the order
    // they are read from and written to the camera.
    struct PictureSetting {
        long prop;
        QSlider *slider;
        int *stored;
    };
    std::array<PictureSetting, 5> pictureSettings();
    // Camera panel (camera/).
    QString cameraProductCode() const;
    void writeCameraControls(const QVector<presenter::ControlWrite> &writes);
    void applyPictureSetting(long prop, int value);
    bool inDrawingLayer() const;
    QAbstractButton *navigationButton(const char *name) const;
    void chooseResolutionList(bool highDefinition);
    // Annotation tools (annotation/): the edit scene and view while there
    // are any, the scene and view the tools work on (the edit ones in edit
    // mode), and the three scenes the style values go to.
    void buildAnnotationTools();
    DiagramScene2 *toolEditScene() const;
    QGraphicsView *toolEditView() const;
    AnnotatingScene *workingScene() const;
    QGraphicsView *workingView() const;
    void leaveSelectArea();
    void showDrawingLayer(bool on);
    void connectAnnotationSignals(AnnotatingScene *scene);
    void forEachToolScene(const std::function<void(AnnotatingScene *)> &apply);

    // Capture steps (MainWindowCapture.cpp).
    void captureCameraFrame();
    void tryCameraFrame();
    void captureScanPicture();
    bool startTimedScan();
    // Ends a running timed scan: timer stopped, play bar swapped back for the bars.
    void endTimedScan();
    // Writes a captured picture (format by the name; PDF through the PDF
    // writer); shows a failure; true when the file is complete.
    bool writeCapture(const QString &path, const QImage &picture, int quality);
    void showWriteFailure(const QString &path, const QString &why);
    void flyToThumbnail(const QImage &picture, const QRect &start, ImageThumbnail *thumbnail);
    // A drag of `picture` at the second camera's video size (a compare capture).
    // The drag's outcome: IgnoreAction when nothing took the picture.
    Qt::DropAction dragSecondCameraPicture(const QImage &picture);
    // Writes `captured` as a second-camera picture; its path, empty when
    // nothing was written.
    QString saveSecondCameraPicture(const QImage &captured);
    // Where a capture's flight starts: the selected area on the screen, else `whole`.
    QRect flightStart(DiagramScene *scene, const QRect &whole) const;
    QString captureFolder() const;

    pictor::MainWindowDockHost *dockHost = nullptr;
    bool noCamera = false;
    bool afterCaptureBusy = false;
    std::unique_ptr<ImageListHost> imageListHost;

    // The scene host is the window's own adapter: it reads and sets the
    // view commands' state below.
    friend class MainWindowSceneHost;
    // The views' host reads the eraser tool's state.
    friend class MainWindowViewHost;

    // --- Shell (shell/) ---------------------------------------------------------
    // The tips shown at a mode change (object name "tipDialog", a window of
    // its own).
    HelpTipDlg tipDialog;
    // The menus (buildMenus; object names "fileMenu", "itemMenu", "helpMenu")
    // and the hidden menu bar's "&Rename" (buildScenes, "renameMenu").
    QMenu *fileMenu = nullptr, *itemMenu = nullptr, *helpMenu = nullptr;
    QMenu *renameMenu = nullptr;
    // The camera's own frame size and whether captures are scaled back to it
    // (the scene host sets them).
    int orgCamera_w = 0;
    int orgCamera_h = 0;
    bool bNeedScaled = false;

    // --- Camera panel (camera/) ---------------------------------------------
    // The picture settings' panel (buildStatusBar, buildToolBars); tests find
    // its controls by their object names.
    QSlider *brightnessSlider = nullptr, *contrastSlider = nullptr, *saturationSlider = nullptr,
            *sharpnessSlider = nullptr, *gainSlider = nullptr, *exposureSlider = nullptr;
    QCheckBox *autoExposureCheck = nullptr;
    QLabel *exposureLabel = nullptr, *autoLabel = nullptr, *exposureValueLabel = nullptr;
    QLabel *brightnessIcon = nullptr, *contrastIcon = nullptr, *saturationIcon = nullptr,
           *sharpnessIcon = nullptr, *gainIcon = nullptr;
    QToolButton *defaultBtn = nullptr, *focusBtn = nullptr;
    pictor::VideoSettingDialog *videoSettingPanel = nullptr;
    // The per-model lists of the picture settings.
    presenter::CameraSettingModels cameraModels = presenter::defaultCameraSettingModels();
    // The scan callback of the listed camera models (CallbackScan).
    QTimer scanCallbackTimer;

    // --- Annotation tools (annotation/) ---------------------------------------
    // The drawing tools' controls (buildToolBars); tests find them by their
    // object names.
    QFontComboBox *fontCombo = nullptr;
    QComboBox *fontSizeCombo = nullptr;
    QToolButton *textColorBtn = nullptr, *fillColorBtn = nullptr, *lineColorBtn = nullptr,
                *transparencyBtn = nullptr, *lineSizeBtn = nullptr, *eraseSizeBtn = nullptr;
    QToolButton *ellipseBtn = nullptr, *rectBtn = nullptr, *triangleBtn = nullptr, *freeHandBtn = nullptr,
                *textBtn = nullptr, *eraserBtn = nullptr, *clearBtn = nullptr;
    QButtonGroup *shapeGroup = nullptr;
    QButtonGroup *pointerGroup = nullptr;
    // The style menus' current entries, each its menu's checked default
    // action (null while the stored value is none of the entries).
    QAction *textColorAct = nullptr, *fillColorAct = nullptr, *lineColorAct = nullptr, *transparencyAct = nullptr,
            *lineSizeAct = nullptr, *eraseSizeAct = nullptr;
    std::unique_ptr<pictor::OnScreenKeyboard> keyboard;

    // --- OCR (ocr/): the dialog, the state of the runs, the rename requests ---
    void buildOcr();
    presenter::OcrDlg *ocrDialog = nullptr;
    MainWindowOcr *ocr = nullptr;
    friend class MainWindowOcr;
    bool ocrAsFileName = false;
    bool barcodeAsFileName = false;

    // --- After-capture commands (aftercapture/) --------------------------------
    // A live-picture deskew waits for the next captured frame.
    bool liveDeskewPending = false;

    // --- Docks (docks/) ---------------------------------------------------------
    // The folder dock and the options dialog (buildFolderDock,
    // buildOptionsDialog; object names "folderDock", "optionsDialog").
    QSettingDock *folderDock = nullptr;
    OptionDlg *optionsDialog = nullptr;

    // --- Capture (capture/) ---------------------------------------------------
    // The colour mode; the timed series (its timer, whether it runs, the
    // pictures taken); the flag of a picture from the second camera; the grab
    // waiting for a frame; the shutter's flight.
    int colourMode = 0;
    QTimer timedScanTimer;
    bool timedScanRunning = false;
    int timedScanCount = 0;
    bool secondCameraPicture = false;
    bool captureBusy = false;
    QTimer captureRetryTimer;
    int captureTriesLeft = 0;
    presenter::QShutterWin *shutterWin = nullptr;

    // --- Image list (imagelist/) ----------------------------------------------
    // Docked thumbnail list of the scan, manage and edit modes (object name
    // "imageListDock"). The docks' host (the window's own adapter) reloads it
    // when the work folder changes.
    ImageListWin *imageListDock = nullptr;
    friend class pictor::MainWindowDockHost;

    // --- Screen recording (screenrecord/) --------------------------------------
    // The recording's own object (object name "screenRecord"): its session,
    // frame, and the last recording's area and files.
    MainWindowScreenRecord *screenRecord = nullptr;
    void buildScreenRecord();
    // A recording runs (set and cleared by the recording's object).
    bool screenRecording = false;

    // --- Navigation panel (navigation/) ---------------------------------------
    // The floating navigation panel (object name "navigationPanel"); null
    // without a camera. The screen recording blinks its record button.
    NavigationDialog *navigationPanel = nullptr;
    friend class MainWindowScreenRecord;

    // --- Compare commands (compare/) ------------------------------------------
    // The focused pane's picture request, started by a pane's "load" button
    // through the scene host.
    QTimer compareImageTimer;

    // --- View commands (viewcommands/) ------------------------------------------
    double viewRotation = 0.0;
    // A page area is being redefined (the select-area command).
    bool areaSelection = false;
};
