// MainWindow: the status bar, the camera controls and the top and side bars.
#include "pictor/MainWindow.h"

#include "pictor/ActionTables.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

// Builds the status bar, the camera controls, the mode, play and top bars and the side bar's dock,
// and keeps the status bar's controls out from under the navigation panel. Small helpers make the
// repeated widgets, and buildStatusBar stores them in members and connects them to their slots.
// Most camera controls get no place in a layout here: buildCameraPanel does that later, so
// buildStatusBar has to run first. The play actions, playBarLabel and config must be ready before
// it.
QSlider *cameraSlider(QWidget *parent, const char *name, const QString &tip)
{
    auto *slider = new QSlider(parent);
    slider->setObjectName(QString::fromLatin1(name));
    // A new slider runs from 0 to 99 and clamps what it is given, so without this range a value of
    // -10 would end up as 0.
    slider->setRange(-9999, 9999);
    slider->setOrientation(Qt::Horizontal);
    if (!tip.isEmpty())
        slider->setToolTip(tip);
    // The slider is a child of the window but in no layout yet; unless hidden, it would appear in
    // the window's top left corner together with the window.
    slider->hide();
    return slider;
}

// The label has no parent until a layout takes it. A picture that cannot be loaded gives a null
// pixmap and so an empty label, not an error.
QLabel *pictureLabel(const char *name, const QString &picture)
{
    auto *label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setPixmap(QPixmap(picture));
    return label;
}

// No icon is set here: videoSetBtn gets one from its caller, while defaultBtn and focusBtn are
// left with what their style sheets give them.
QToolButton *iconOnlyButton(const char *name, const QString &tip, const QString &style)
{
    auto *button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setToolTip(tip);
    button->setStyleSheet(style);
    return button;
}

}  // namespace

void MainWindow::buildStatusBar()
{
    // The member hides the function QMainWindow::statusBar(), so inside this class the plain name
    // means this pointer. setStatusBar then makes the window the bar's owner.
    statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    setStatusBar(statusBar);
    statusBar->setStyleSheet(QStringLiteral("QStatusBar::item{border: 0px}"));
    statusBar->setSizeGripEnabled(false);

    videoSetBtn = iconOnlyButton("videoSetBtn", tr("Video Set"), presenter::panelStyle());
    videoSetBtn->setIcon(QIcon(QStringLiteral(":/images/videoset.png")));
    connect(videoSetBtn, &QToolButton::clicked, this, &MainWindow::SwitchVideoSetting);

    exposureSlider = cameraSlider(this, "exposureSlider", QString());
    // Slider and check box start as opposites from the same setting: with Info24 true the slider
    // is disabled and the box checked.
    exposureSlider->setEnabled(!config.Info24);
    connect(exposureSlider, &QSlider::valueChanged, this, &MainWindow::ExposureValChanged);
    autoExposureCheck = new QCheckBox;
    autoExposureCheck->setObjectName(QStringLiteral("autoExposureCheck"));
    // Set before the signal is connected, so that building the bar does not already call
    // ExposureChanged.
    autoExposureCheck->setChecked(config.Info24);
    connect(autoExposureCheck, &QCheckBox::stateChanged, this, &MainWindow::ExposureChanged);

    statusInfoLabel = new QLabel;
    statusInfoLabel->setObjectName(QStringLiteral("statusInfoLabel"));
    statusBar->addWidget(statusInfoLabel);
    statusBar->addWidget(videoSetBtn);
    videoSetBtn->hide();

    exposureLabel = new QLabel(tr("Exposure"));
    exposureLabel->setObjectName(QStringLiteral("exposureLabel"));
    exposureValueLabel = new QLabel(QStringLiteral("-10"));
    exposureValueLabel->setObjectName(QStringLiteral("exposureValueLabel"));
    autoLabel = new QLabel(tr("Auto"));
    autoLabel->setObjectName(QStringLiteral("autoLabel"));

    brightnessSlider = cameraSlider(this, "brightnessSlider", tr("Brightness"));
    // valueChanged also fires when code moves a slider, not only when the user drags it, so
    // setting a value from the program reaches the same slot unless signals are blocked. This goes
    // for the other sliders too.
    connect(brightnessSlider, &QSlider::valueChanged, this, &MainWindow::BrightnessValChanged);
    contrastSlider = cameraSlider(this, "contrastSlider", tr("Contrast"));
    connect(contrastSlider, &QSlider::valueChanged, this, &MainWindow::ContrastValChanged);
    saturationSlider = cameraSlider(this, "saturationSlider", tr("Saturation"));
    connect(saturationSlider, &QSlider::valueChanged, this, &MainWindow::SaturationValChanged);
    sharpnessSlider = cameraSlider(this, "sharpnessSlider", tr("Sharpness"));
    connect(sharpnessSlider, &QSlider::valueChanged, this, &MainWindow::SharpnessValChanged);
    gainSlider = cameraSlider(this, "gainSlider", tr("Gain"));
    connect(gainSlider, &QSlider::valueChanged, this, &MainWindow::GainValChanged);

    brightnessIcon = pictureLabel("brightnessIcon", QStringLiteral(":/images/brightness.png"));
    contrastIcon = pictureLabel("contrastIcon", QStringLiteral(":/images/contrast.png"));
    saturationIcon = pictureLabel("saturationIcon", QStringLiteral(":/images/saturation.png"));
    sharpnessIcon = pictureLabel("sharpnessIcon", QStringLiteral(":/images/sharpness.png"));
    gainIcon = pictureLabel("gainIcon", QStringLiteral(":/images/gain.png"));

    defaultBtn = iconOnlyButton("defaultBtn", tr("Default"), presenter::defaultButtonStyle());
    connect(defaultBtn, &QToolButton::clicked, this, &MainWindow::ResetVideoParam);
    focusBtn = iconOnlyButton("focusBtn", tr("Focus"), presenter::focusButtonStyle());
    connect(focusBtn, &QToolButton::clicked, this, &MainWindow::CameraFocus);

    // Mode bar, play bar and top bar: mode bar, play bar, top bar from the left.
    modeBar = new QToolBar(this);
    modeBar->setObjectName(QStringLiteral("modeBar"));
    playBar = new QToolBar(this);
    playBar->setObjectName(QStringLiteral("playBar"));
    topBar = new QToolBar(this);
    topBar->setObjectName(QStringLiteral("topBar"));
    // insertToolBar puts a bar in front of one that the window already holds, so the row is built
    // from its right end: topBar first, then playBar before it, then modeBar before playBar.
    addToolBar(Qt::TopToolBarArea, topBar);
    insertToolBar(topBar, playBar);
    insertToolBar(playBar, modeBar);

    modeBar->setOrientation(Qt::Horizontal);
    modeBar->setIconSize(QSize(16, 16));
    modeBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    modeBar->setFloatable(false);
    modeBar->setMovable(false);
    modeBar->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Normal));
    modeBar->setStyleSheet(presenter::modeBarStyleSheet());
    // The bar keeps the style's margins: negative contents margins (-1, -1, 0,
    // -4) make the tool bar too narrow for its own buttons and push " Edit "
    // into the overflow menu.

    scanModeBtn = new QPushButton(tr("Scan"));
    scanModeBtn->setObjectName(QStringLiteral("scanModeBtn"));
    scanModeBtn->setIconSize(QSize(16, 16));
    manageModeBtn = new QPushButton(tr("Manage"));
    manageModeBtn->setObjectName(QStringLiteral("manageModeBtn"));
    editModeBtn = new QPushButton(tr(" Edit "));
    editModeBtn->setObjectName(QStringLiteral("editModeBtn"));
    projectionModeBtn = new QPushButton(tr("Projection"));
    projectionModeBtn->setObjectName(QStringLiteral("projectionModeBtn"));
    QFont modeFont = scanModeBtn->font();
    modeFont.setPointSize(14);
    modeFont.setWeight(QFont::Bold);
    for (QPushButton *b : {scanModeBtn, manageModeBtn, editModeBtn, projectionModeBtn}) {
        // No button group joins the four, so checking one does not release the others; the code
        // that changes the mode has to keep their checked states in step.
        b->setCheckable(true);
        b->setFont(modeFont);
        b->setFixedHeight(52);
    }
    connect(scanModeBtn, &QPushButton::clicked, this, &MainWindow::EnterScanMode);
    connect(manageModeBtn, &QPushButton::clicked, this, &MainWindow::EnterManageMode);
    connect(editModeBtn, &QPushButton::clicked, this, &MainWindow::EnterEditMode);
    connect(projectionModeBtn, &QPushButton::clicked, this, &MainWindow::Enter_Projection_cameraMode);
    // A widget in a tool bar is shown and hidden through the action that addWidget returns, not
    // through the widget itself. That is why the actions are kept, and why Projection is hidden
    // through its action below.
    scanModeBarAct = modeBar->addWidget(scanModeBtn);
    manageModeBarAct = modeBar->addWidget(manageModeBtn);
    editModeBarAct = modeBar->addWidget(editModeBtn);
    projectionModeBarAct = modeBar->addWidget(projectionModeBtn);
    projectionModeBarAct->setVisible(false);
    for (QAction *a : {scanModeBarAct, manageModeBarAct, editModeBarAct, projectionModeBarAct})
        a->setCheckable(true);
    // A style sheet's min-height would override the fixed height when the
    // button is polished: polish now, in its bar, then fix the height.
    modeBar->ensurePolished();
    for (QPushButton *b : {scanModeBtn, manageModeBtn, editModeBtn, projectionModeBtn}) {
        b->ensurePolished();
        b->setFixedHeight(52);
    }

    playBar->setOrientation(Qt::Horizontal);
    playBar->setIconSize(QSize(24, 24));
    playBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    playBar->setFloatable(false);
    playBar->setMovable(false);
    playBar->addAction(continueAct);
    playBar->addAction(pauseAct);
    playBar->addAction(stopAct);
    playBar->addSeparator();
    playBar->addWidget(playBarLabel);

    topBar->setOrientation(Qt::Horizontal);
    topBar->setIconSize(QSize(24, 24));
    topBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    topBar->setFloatable(false);
    topBar->setMovable(false);
    QFont topFont = topBar->font();
    topFont.setPointSize(topFont.pointSize() + 1);
    topBar->setFont(topFont);

    sideBar = new QToolBar;
    sideBar->setObjectName(QStringLiteral("sideBar"));
    sideBar->setOrientation(Qt::Vertical);
    sideBar->setIconSize(QSize(24, 24));
    sideBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    sideBar->setFloatable(false);
    sideBar->setMovable(false);

    sideBarDock.setObjectName(QStringLiteral("sideBarDock"));
    sideBarDock.setWidget(sideBar);
    // Changing the parent hides a widget and this overload also replaces its window flags, so
    // show() has to come after it.
    sideBarDock.setParent(this, Qt::FramelessWindowHint);
    // An empty widget in place of the title bar leaves the dock without a visible one.
    sideBarDock.setTitleBarWidget(new QWidget(&sideBarDock));
    sideBarDock.show();
    sideBarDock.setWindowOpacity(0.75);

    playBar->hide();
}

// Watches nothing itself: it works from the state at the moment of the call, so it has to be
// called again when the panel, the bar or the window's state changes. Unless the panel is found to
// cover the bar, the width stays 0, which also takes back a margin set by an earlier call.
void MainWindow::keepStatusBarClearOfPanel()
{
    // Allows a call before the bar has been built.
    if (!statusBar)
        return;
    // Where the panel stands over the bar's right end (a full-screen window
    // takes the panel's strip too), the bar's controls end before it: a
    // click meant for the last control never lands on the panel instead.
    constexpr int kGap = 4;
    int covered = 0;
    QWidget *panel = navigationPanel;
    // Only a full-screen window takes the panel's strip: a maximised one
    // keeps out of it.
    if (isFullScreen() && panel && panel->isVisible() && statusBar->isVisible()) {
        // Both rectangles have to be in screen coordinates. The bar is mapped to them, while
        // frameGeometry() gives them only for a top-level window, so the panel has to be one.
        const QRect bar(statusBar->mapToGlobal(QPoint(0, 0)), statusBar->size());
        const QRect place = panel->frameGeometry();
        // QRect::right() is left + width - 1, hence the + 1. With a bar from 0 to 1919 and a panel
        // starting at 1800, the margin is 1919 + 1 - 1800 + 4 = 124. A panel starting at 2 would
        // give 1922, which is cut to the bar's width of 1920. A panel that starts at or before the
        // bar's left end leaves no room beside it, and the margin stays 0.
        if (bar.intersects(place) && place.left() > bar.left())
            covered = std::min(bar.width(), bar.right() + 1 - place.left() + kGap);
    }
    const QMargins margins = statusBar->contentsMargins();
    // The left, top and bottom margins go back as they were read. The right one belongs to this
    // method alone: a value set elsewhere is overwritten at the next call.
    if (margins.right() != covered)
        statusBar->setContentsMargins(margins.left(), margins.top(), covered, margins.bottom());
}
