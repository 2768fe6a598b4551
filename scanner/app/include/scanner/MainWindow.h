#pragma once
// Scrivo's main window. It owns the settings record, the scene and its view,
// the docks, the bars and the dialogs. Its state is private: the scene and the
// settings panel reach it through their host interfaces, tests through its
// actions, widgets (by object name) and the read-only views below.

#include "presenter/WorkModes.h"
#include "scanner/CameraSceneHost.h"
#include "presenter/ScannerAppConfig.h"
#include "presenter/Services.h"
#include "presenter/TransDockWidget.h"

#include <QDockWidget>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

#include <memory>
#include <vector>

namespace presenter {
class QShutterWin;
struct ValueEntry;
}

class DiagramScene;
class DialogFaPiao;
class ImageListWin;
class ImageThumbnail;
class QAbstractButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGraphicsItem;
class QGraphicsTextItem;
class QGraphicsView;
class QLabel;
class QMenu;
class QPrinter;
class QPushButton;
class QSettingDock;
class QSlider;
class QStatusBar;

class QToolButton;
class QMyView;

namespace scanner {
class CaptureState;
class FindLunKuoThread;
class OcrHandOff;
class TwoSidedScan;
class OptionDlg;
class Variant;
class WindowAdapters;
}  // namespace scanner

class MainWindow : public QMainWindow, private scanner::CameraSceneHost {
    Q_OBJECT
public:
    MainWindow(const presenter::Services &services, const scanner::Variant &variant);
    ~MainWindow() override;

    // Read-only views for start-up and tests.
    bool hasDocumentCamera() const;
    int currentWorkMode() const { return workMode; }
    const scanner::AppConfig &settingsRecord() const { return config; }
    DiagramScene *cameraScene() const { return scene; }
    QMyView *cameraView() const { return view; }
    QString currentFolderPath() const { return currentFolder; }
    QString saveFolderPath() const { return saveFolder; }
    QAction *action(const QString &objectName) const { return actions_.value(objectName); }
    // The current entry of a drawing button's menu (null when none).
    QAction *currentMenuEntry(const QString &buttonName) const;
    QWidget *barWidget(const QString &objectName) const { return widgets_.value(objectName); }
    // Sets the printer's orientation for the shown page (landscape unless it
    // is narrower than high).
    void preparePrinter(QPrinter *target);
    QToolBar *fullScreenToolBar() const { return fullScreenBar; }
    scanner::OptionDlg *optionsDialog() const { return optionDlg; }
    bool isCameraChanged() const { return cameraChanged; }
    // Page capture: the outline thread, the two-sided scan, the last page.
    scanner::FindLunKuoThread *outlineThread();
    const scanner::TwoSidedScan &twoSidedScan();
    QString currentImageFile() const { return currentImagePath; }
    bool isScanRunActive() const { return scanRunActive; }
    int scanRunPages() const { return scanRunCount; }
    const QTimer &scanRunTimer() const { return scanTimer; }
    // The invoice form, built with the window and never shown.
    DialogFaPiao *invoiceForm() const { return invoiceDlg.get(); }

signals:
    void snap_signal();

public slots:
    // Work modes and window commands.
    void EnterScanMode();
    void EnterManageMode();
    void EnterEditMode();
    void Enter_Projection_whiteBoardMode();
    void Enter_Projection_pictureMode();
    void Enter_Projection_cameraMode();
    void ShowProjectBar();
    void sitchToolbars();
    void UpdateStatusbar();
    void exit_Projection();
    void hideToolbar();
    void help();
    void about();
    void act_Fullscreen();
    void act_Settings();
    void Explorer();
    // Camera picture controls and the scanning run.
    void SwitchVideoSetting();
    void ResetVideoParam();
    void PIP_switch();
    void VideoSpeedChanged();
    void ExposureChanged(int state);
    void ExposureValChanged(int value);
    void BrightnessValChanged(int value);
    void ContrastValChanged(int value);
    void SaturationValChanged(int value);
    void act_VideoSet();
    void start_Record();
    void stop_Record();
    // A recording that could not go on: stopped, what was written kept, the
    // user told why.
    void recordingFailed(const QString &why);
    void act_Play();
    void act_Pause();
    void act_Stop();
    void LockVideo();
    // View commands.
    void FitToView();
    void zoomIn();
    void zoomOut();
    void fullSize();
    void turnRight();
    void turnLeft();
    // Today's dated folder below the save folder.
    void CreateSaveDir();
    // Page capture (capture/MainWindowCapture.cpp).
    void snapToPic();
    void send_snap_signal();
    void TimerScan();
    void twoSidedMode();
    void act_Color();
    void act_ColorGray();
    void act_ColorBW();
    void act_ColorInvert();
    void AddWatermark();
    // The second camera's still: <current folder>/Sec<hhmmss>.jpg.
    void SaveSecCameraPic();
    // Shows a picture file; an empty path shows none.
    void DisplayImage(const QString &path);
    // "Select": the scene's area selection follows the action.
    void act_SeletArea();
    // Auto-processing of the shown picture, or of `pixmap` in place
    // (processing/MainWindowProcessing.cpp); modes as scanner::PageProcessMode.
    void AutoProcess(int mode, QPixmap *pixmap = nullptr);
    void act_Deskew(QPixmap *pixmap = nullptr);
    void act_Remove_box(QPixmap *pixmap = nullptr);
    void act_Remove_BK2(QPixmap *pixmap = nullptr);
    void act_Remove_BK1();
    void act_Remove_BK3();
    void act_Auto_proc();
    // Page editing and annotation commands (editing/MainWindowEditing.cpp).
    void setToMove();
    void deleteAllItem();
    void fillButtonTriggered();
    void lineButtonTriggered();
    void textButtonTriggered();
    void lineSizeTriggered();
    void eraseSizeTriggered();
    void transparentTriggered();
    void handleFontChange();
    void textInserted(QGraphicsTextItem *item);
    void itemSelected(QGraphicsItem *item);
    void buttonGroupClicked(int id);
    void pointerGroupClicked(int id);
    void act_MirrorH();
    void act_MirrorV();
    void act_Cut();
    void act_Reset();
    void DisableEditBtns(bool disable);
    void AddEditSetp(const QPixmap &picture);
    void ScaleView(double factor);
    void sceneScaleChanged(const QString &text);
    void bringToFront();
    void sendToBack();
    void deleteItem();
    // Outside edit mode: shows the font bar at `pos` (with the drawing bar),
    // or hides it; the one-argument form puts it over the mouse cursor.
    void showTextToolbar(bool show, QPoint pos);
    void showTextToolbar(bool show);
    // The whiteboard's background, chosen by the button's text.
    void backgroundButtonGroupClicked(QAbstractButton *button);
    // Output commands (output/MainWindowOutput.cpp). act_Save: false when the
    // user cancels the question.
    bool act_Save();
    void act_SaveAs();
    void act_ConvertTo();
    void act_ToPDF();
    void act_SelectedToPDF();
    void act_Print();
    void PrintPreview(QPrinter *target);
    void act_Sendmail();
    void act_NexFax();
    void act_Export();
    // The whole screen into a picture file added to the image list, with the
    // capture flight to its thumbnail; "Save to Picture" names the file.
    void saveToPicture(const QString &fileName);
    void saveScreenToPicture();
    // "OCR": the OCR dialog (ocr/MainWindowOcr.cpp).
    void act_Ocr();
    // Document dialogs (dialogs/MainWindowDialogs.cpp).
    void ColorSetting();
    void ID_Manager();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Picks the main bar's look so that all its buttons fit beside the mode bar.
    void fitMainBarToWindow();
    // Gives the record button its text and picks the main bar's look again
    // once the text is on it: a longer text must not push buttons behind the
    // overflow arrow.
    void setRecordText(QAction *record, const QString &text);
    // The side bar's icons as large as its dock's height lets them be.
    void fitSideBarToDock();
    // Leaving projection or full screen: the window's frame (title bar, close
    // box) comes back. True when it had been taken away.
    bool restoreWindowFrame();
    friend class scanner::WindowAdapters;

    // CameraSceneHost
    scanner::AppConfig &settings() override { return config; }
    int mode() const override { return workMode; }
    bool screenLocked() const override;
    bool highSpeedChosen() const override;
    void setCameraChanged(bool changed) override { cameraChanged = changed; }
    void documentCameraOpened(bool open) override;
    void firstFrameArrived() override;
    void fitToView() override { FitToView(); }
    void secondCameraFailed() override;
    QGraphicsView *recordView() override;
    QString recordFolder() const override { return currentFolder; }
    void setRecordStatusText(const QString &text) override;
    void setRecordRateText(const QString &text) override;
    QWidget *messageParent() override { return this; }
    // What the settings panel asks of the window (through the adapters).
    QVector<QSize> cameraResolutions() const;
    void reloadImageList();
    void redefinePageArea();
    void startOutlineThread();
    void setOcrLanguageRow(int row);
    void changeUiLanguage(int language);
    // CameraSceneHost: the crop area, drawing and painting (MainWindowSceneHost.cpp)
    double shownRotation() const override { return rotationAngle; }
    void setShownRotation(double degrees) override { rotationAngle = degrees; }
    // "Turn Left" / "Turn Right" in the camera modes and on the whiteboard:
    // the live frame turns, not the view. False in the other modes.
    bool turnLiveScene(bool right);
    void setWorkMode(int mode) override { workMode = mode; }
    bool scanRunOn() const override { return scanRunActive; }
    int scanRunPictures() const override { return scanRunCount; }
    bool cropEnabled() const override;
    void setScanStatusText(const QString &text) override;
    void setRecordMark(const QString &icon, const QString &text) override;
    bool selectChecked() const override;
    bool areaRedefining() const override { return pageAreaDefining; }
    void endAreaRedefinition() override;
    bool fullScreenShown() const override { return isFullScreen(); }
    bool fullScreenBarVisible() const override;
    void setFullScreenBarVisible(bool visible) override;
    QMenu *areaItemMenu() const override { return renameMenu; }
    void addEditStep() override;
    void returnToMove() override;
    SceneDrawingSettings drawingValues() const override;
    void storeDrawingValues(const SceneDrawingSettings &values) override;

    // Builders, called once by the constructor.
    void buildActions();
    void buildMenus();
    void buildCameraPanel();
    void buildToolBars();
    QMenu *buildColourMenu(const QColor &current, bool withTransparent, QAction **currentAction);
    // `paint` draws an entry's icon from its value; `translated` runs the
    // entries' texts through tr().
    QMenu *buildValueMenu(const std::vector<presenter::ValueEntry> &entries, bool translated, QPixmap (*paint)(int),
                          double current, QAction **currentAction);
    void chooseEntry(QAction *chosen, QAction **currentAction);
    void addWidgetEntry(const QString &name, QWidget *widget);
    // Fills a bar from object names ("|" a separator).
    void fillBar(QToolBar *bar, const QStringList &entries);
    // The save question: true when the mode may change.
    bool askToLeavePicture();
    void setModeButtons(const QString &checked);
    void cameraControlsFromDriver(bool scanLayout);
    void setCameraControlsVisible(const QStringList &names, bool visible);
    void placeImageList(bool right);
    // The projection layouts' floating drawing and pointer bars.
    void showProjectionDocks();
    void updateImageListTitle(bool savePath);
    // The window's picture writers (output/MainWindowOutput.cpp): a complete
    // file or none; a failure is shown and gives false.
    bool SaveImage(const QString &path, const QImage &picture);
    // The after-scan job's result over the page as captured; a failure says
    // the page stays as captured.
    bool saveProcessedPage(const QString &path, const QImage &picture);
    bool SaveImageToPDF(const QImage &picture, const QString &pdfPath);
    // The write behind both, with its reason on failure.
    bool writePage(const QString &path, const QImage &picture, QString *error);
    // Editing helpers: the bar wiring, a chosen menu entry handed to the
    // scene, the eraser cursor, move mode and the page turn of the picture
    // modes (false in the other modes).
    void wireEditing();
    void applyMenuEntry(QAction **currentAction);
    QCursor EraseCursor();
    void setMoveMode(bool on);
    bool turnShownPage(bool right);
    // The chosen background painted over the whiteboard (whiteboard mode only).
    void paintWhiteboardBackground();
    // Output helpers: the page with its annotations, the save-as road, the
    // printer's orientation and the export menu.
    QImage renderedPicture();
    void saveAsCommand(const QString &caption);
    QMenu *exportMenu();
    // Page capture's helpers.
    scanner::CaptureState &captureState();
    // The scene's outline source and its second camera's capture button.
    void wireCapture();
    // The visible crop rectangle in frame pixels, cut at the frame's edges;
    // empty without one.
    QRect cropArea() const;
    void stopOutlineThread();
    void showRunBar(bool timed);
    void captureScenePicture();
    // The capture animation from `start` (screen coordinates) to the new
    // thumbnail.
    void flyToThumbnail(ImageThumbnail *thumbnail, const QImage &picture, const QRect &start);
    // A rectangle of the scene as the view shows it, on the screen.
    QRect sceneAreaOnScreen(const QRectF &area) const;
    QRect viewOnScreen() const;
    void setTwoSidedControls(bool enabled);
    void buildOcrHandOff();
    void buildDocumentDialogs();

    const scanner::Variant &variant_;
    presenter::Services services_;
    std::unique_ptr<scanner::WindowAdapters> adapters_;

    scanner::OptionDlg *optionDlg = nullptr;
    scanner::CaptureState *capture_ = nullptr;  // a child, made on first use
    scanner::OcrHandOff *ocrHandOff_ = nullptr;  // a child
    bool scanRunActive = false;
    int scanRunCount = 0;
    bool halfPageProcessing = false;
    double rotationAngle = 0;
    scanner::AppConfig config;
    QString currentFolder;
    QString saveFolder;
    QString currentImagePath;
    QString currentImageName;
    QString tempFolder;
    bool cameraChanged = false;
    QPushButton *scanModeButton = nullptr;
    QPushButton *manageModeButton = nullptr;
    QPushButton *editModeButton = nullptr;
    QPushButton *projectionModeButton = nullptr;
    QToolBar *modeToolBar = nullptr;
    QToolBar *mainToolBar = nullptr;
    QToolBar *sideToolBar = nullptr;
    QToolBar *scanRunToolBar = nullptr;
    QPointer<QToolBar> fullScreenBar;
    QSlider *exposureSlider = nullptr;
    QCheckBox *autoExposureCheck = nullptr;
    QComboBox *speedCombo = nullptr;
    QLabel *exposureValueLabel = nullptr;
    QLabel *statusLabel = nullptr;
    QToolButton *defaultButton = nullptr;
    QToolButton *videoSetButton = nullptr;
    QSlider *brightnessSlider = nullptr;
    QSlider *contrastSlider = nullptr;
    QSlider *saturationSlider = nullptr;
    int workMode = presenter::EditMode;
    QDockWidget sideDock;
    QDockWidget fontDock;
    scanner::TransDockWidget drawDock;
    scanner::TransDockWidget pointerDock;
    QSettingDock *folderDock = nullptr;
    ImageListWin *imageList = nullptr;
    DiagramScene *scene = nullptr;
    QMyView *view = nullptr;
    bool pageAreaDefining = false;
    int scanColourMode = 0;
    bool ocrToFileName = false;
    bool barcodeToFileName = false;
    QToolButton *eraserButton = nullptr;
    QMenu *renameMenu = nullptr;
    QTimer scanTimer;
    QTimer projectionBarTimer;
    int modeBarRowExtra = 0;  // what the mode bar takes in its row beyond its size hint
    QStatusBar *mainStatusBar = nullptr;
    QMenu *fileMenu = nullptr;
    QMenu *itemMenu = nullptr;
    QMenu *helpMenu = nullptr;
    QToolBar *fontToolBar = nullptr;
    QToolBar *editToolBar = nullptr;
    QToolBar *drawToolBar = nullptr;
    QToolBar *pointerToolBar = nullptr;
    QComboBox *fontSizeCombo = nullptr;
    QFontComboBox *fontCombo = nullptr;
    QButtonGroup *shapeGroup = nullptr;
    QButtonGroup *pointerGroup = nullptr;
    QButtonGroup *backgroundGroup = nullptr;
    QString whiteboardBackground;  // the chosen picture; empty: plain white
    presenter::QShutterWin *shutterWin = nullptr;  // made on the first flight
    QAction *textColorAction = nullptr;
    QAction *fillColorAction = nullptr;
    QAction *lineColorAction = nullptr;
    QAction *transparencyAction = nullptr;
    QAction *lineSizeAction = nullptr;
    QAction *eraseSizeAction = nullptr;
    std::shared_ptr<QPrinter> printer;  // kept between previews

    QHash<QString, QAction *> actions_;   // by object name
    QHash<QString, QWidget *> widgets_;   // bar and panel widgets by object name
    QHash<QString, QAction *> entries_;   // a widget's tool-bar entry
    std::unique_ptr<DialogFaPiao> invoiceDlg;
};
