// MainWindow: the drawing, font and tools bars with their docks, the menu
// buttons, the drawing-tool groups, and the camera panel.
#include "pictor/MainWindow.h"

#include "pictor/ActionTables.h"
#include "pictor/Startup.h"
#include "pictor/VideoSettingDialog.h"
#include "presenter/IconPainters.h"
#include "presenter/ImageListWin.h"
#include "presenter/Translators.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace {

// Builds the edit, font, tools and drawing bars, puts the last three into floating docks and fills
// the camera panel. Buttons come first, with icons, menus and marked entries taken from config;
// then they go into the bars, and the action returned for each is kept, because a tool bar shows
// and hides its widgets through it. buildToolBars ends with buildCameraPanel, which arranges
// widgets made by buildStatusBar, so that method has to run earlier. The shared actions and the
// zoom, turn and text style buttons must exist by then as well.
QToolButton *menuButton(const char *name, const QIcon &icon, const QString &tip, QMenu *menu)
{
    auto *button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setPopupMode(QToolButton::InstantPopup);
    // setMenu does not take ownership. The menus passed in are children of the main window, which
    // deletes them.
    button->setMenu(menu);
    button->setIcon(icon);
    button->setToolTip(tip);
    return button;
}

// The button starts without a parent: adding it to a bar gives it one, and a button that goes into
// no bar needs setParent from its caller.
QToolButton *toolButton(const char *name, const QIcon &icon, const QString &tip, bool checkable)
{
    auto *button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(icon);
    button->setToolTip(tip);
    button->setCheckable(checkable);
    return button;
}

// Calls `follow` whenever the watched bar's size changes: its layout, or the
// window manager, may size it after the bars beside it were placed.
class SizeFollower : public QObject {
public:
    // The watched bar is also the parent, so the follower is deleted with it and the caller need
    // not keep the pointer. Whatever the function captures has to stay valid for as long as the
    // bar can be resized.
    SizeFollower(QWidget &bar, std::function<void()> follow) : QObject(&bar), follow_(std::move(follow))
    {
        bar.installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt sends the resize event after the widget has taken its new size, so the function can
        // already read the new width from the bar.
        if (watched == parent() && event->type() == QEvent::Resize)
            follow_();
        // The event is passed on and not consumed, so the bar still handles its own resize.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> follow_;
};

// An empty filler that takes the spare room in a row; two of them in one row share that room.
QWidget *expanding()
{
    auto *w = new QWidget;
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return w;
}

}  // namespace

void MainWindow::buildToolBars()
{
    editBar = addToolBar(tr("Edit"));
    editBar->setObjectName(QStringLiteral("editBar"));
    // These three actions are also in the Item menu, and deleteItemAct is in the pointer bar too.
    // Enabling, disabling or renaming one changes it in all those places.
    editBar->addAction(deleteItemAct);
    editBar->addAction(bringToFrontAct);
    editBar->addAction(sendToBackAct);
    editBar->hide();

    // One icon size for both vertical bars, worked out from the screen's width, so the tools bar
    // and the pointer bar match.
    const int side = presenter::toolIconSide(screenRect.width());

    // Text controls.
    fontCombo = new QFontComboBox;
    fontCombo->setObjectName(QStringLiteral("fontCombo"));
    fontCombo->setIconSize(QSize(32, 32));
    connect(fontCombo, &QFontComboBox::currentFontChanged, this, &MainWindow::currentFontChanged);
    fontSizeCombo = new QComboBox;
    fontSizeCombo->setObjectName(QStringLiteral("fontSizeCombo"));
    fontSizeCombo->setEditable(true);
    fontSizeCombo->setIconSize(QSize(32, 32));
    // The first item added to an empty combo box becomes current and emits currentIndexChanged.
    // The list is therefore filled before the signal is connected, or building the bar would call
    // fontSizeChanged with the first size.
    for (const QString &size : presenter::fontSizeItems())
        fontSizeCombo->addItem(size);
    fontSizeCombo->setValidator(new QIntValidator(2, 64, fontSizeCombo));
    // Writes the saved size as text without choosing a list entry, so a size that the list lacks
    // is shown as well.
    fontSizeCombo->setEditText(QString::number(config.textPointSize));
    // The size chosen from the list, as its text.
    connect(fontSizeCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { fontSizeChanged(fontSizeCombo->itemText(index)); });

    // Menu buttons.
    textColorBtn = menuButton("textColorBtn",
                              paintColourButtonIcon(QStringLiteral(":/images/textpointer3.png"), config.textColor),
                              tr("Text Color"), buildColourMenu(&MainWindow::textColorChanged, config.textColor, false));
    // The line and fill menus ask for the transparent entry, the text colour menu does not. Each
    // button takes its picture and its menu's checked entry from the same config colour, so the
    // two agree at the start.
    fillColorBtn = menuButton("fillColorBtn",
                              paintColourButtonIcon(QStringLiteral(":/images/floodfill.png"), config.fillColor),
                              tr("Fill Color"), buildColourMenu(&MainWindow::itemColorChanged, config.fillColor, true));
    lineColorBtn = menuButton("lineColorBtn",
                              paintColourButtonIcon(QStringLiteral(":/images/linecolor.png"), config.lineColor),
                              tr("Line Color"), buildColourMenu(&MainWindow::lineColorChanged, config.lineColor, true));
    // These three buttons carry a fixed picture and only their menu entries are painted. The
    // settings are widened to double because the menu builders compare them as such.
    transparencyBtn = menuButton("transparencyBtn", QIcon(QStringLiteral(":/images/trans.png")), tr("Transparent"),
                                 buildTransparencyMenu(&MainWindow::transparentChanged, double(config.Info32)));
    lineSizeBtn = menuButton("lineSizeBtn", QIcon(QStringLiteral(":/images/lineSize.png")), tr("Line Size"),
                             buildLineSizeMenu(&MainWindow::lineSizeChanged, double(config.Info26)));
    eraseSizeBtn = menuButton("eraseSizeBtn", QIcon(QStringLiteral(":/images/eraserSize.png")), tr("Erase Size"),
                              buildEraserSizeMenu(&MainWindow::eraseSizeChanged, double(config.Info33)));
    // Picks up the entries that addEntry marked as current. If a saved value matches no entry,
    // defaultAction() returns null and the member is null too, so code using these six members has
    // to allow for that.
    textColorAct = textColorBtn->menu()->defaultAction();
    fillColorAct = fillColorBtn->menu()->defaultAction();
    lineColorAct = lineColorBtn->menu()->defaultAction();
    transparencyAct = transparencyBtn->menu()->defaultAction();
    lineSizeAct = lineSizeBtn->menu()->defaultAction();
    eraseSizeAct = eraseSizeBtn->menu()->defaultAction();
    connect(textColorBtn, &QToolButton::clicked, this, &MainWindow::textButtonTriggered);
    connect(fillColorBtn, &QToolButton::clicked, this, &MainWindow::fillButtonTriggered);
    connect(lineColorBtn, &QToolButton::clicked, this, &MainWindow::lineButtonTriggered);
    connect(transparencyBtn, &QToolButton::clicked, this, &MainWindow::transparentTriggered);
    connect(lineSizeBtn, &QToolButton::clicked, this, &MainWindow::lineSizeTriggered);
    connect(eraseSizeBtn, &QToolButton::clicked, this, &MainWindow::eraseSizeTriggered);

    // Drawing tools.
    shapeGroup = new QButtonGroup(this);
    shapeGroup->setObjectName(QStringLiteral("shapeGroup"));
    // Without exclusivity a click on a checked tool releases it, and choosing another tool leaves
    // the first one checked. Which buttons end up checked is therefore up to the code behind
    // buttonGroupClicked.
    shapeGroup->setExclusive(false);
    // The numbers given to shapePicture are the same as the shapes' ids in the group below: the
    // rectangle has picture 100 and reports a click as 100. Change them together.
    ellipseBtn = toolButton("ellipseBtn", QIcon(presenter::shapePicture(101)), tr("Ellipse"), true);
    rectBtn = toolButton("rectBtn", QIcon(presenter::shapePicture(100)), tr("Rect"), true);
    triangleBtn = toolButton("triangleBtn", QIcon(presenter::shapePicture(102)), tr("Triangle"), true);
    freeHandBtn = toolButton("freeHandBtn", QIcon(QStringLiteral(":/images/pen3.png")), tr("Line"), true);
    textBtn = toolButton("textBtn", QIcon(QStringLiteral(":/images/textpointer.png")), tr("Text"), true);
    eraserBtn = toolButton("eraserBtn", QIcon(QStringLiteral(":/images/eraser.png")), tr("Eraser"), true);
    // Neither checkable nor part of the group, because it runs a command at once and does not
    // select a tool.
    clearBtn = toolButton("clearBtn", QIcon(QStringLiteral(":/images/clear.png")), tr("Clear"), false);
    // The slot receives only the id, so each id is given explicitly; without one the group would
    // assign negative numbers of its own.
    shapeGroup->addButton(ellipseBtn, 101);
    shapeGroup->addButton(rectBtn, 100);
    shapeGroup->addButton(triangleBtn, 102);
    shapeGroup->addButton(freeHandBtn, 105);
    shapeGroup->addButton(textBtn, 0);
    shapeGroup->addButton(eraserBtn, 1);
    connect(shapeGroup, &QButtonGroup::idClicked, this, &MainWindow::buttonGroupClicked);
    connect(clearBtn, &QToolButton::clicked, this, &MainWindow::deleteAllItem);

    pointerGroup = new QButtonGroup(this);
    pointerGroup->setObjectName(QStringLiteral("pointerGroup"));
    // This button and the next stand in no bar. They stay hidden as children of the window, and
    // the group, exclusive by default, holds which of them is chosen. The pointers are local, so
    // later code reaches them through the group, for example as pointerGroup->button(3), or by
    // object name.
    auto *pointerButton = toolButton("pointerButton", QIcon(QStringLiteral(":/images/pointer.png")), QString(), true);
    pointerButton->setParent(this);
    pointerButton->hide();
    // Checking from code does not emit idClicked, so this sets the starting state without running
    // pointerGroupClicked.
    pointerButton->setChecked(true);
    auto *linePointerButton =
        toolButton("linePointerButton", QIcon(QStringLiteral(":/images/linepointer.png")), QString(), true);
    linePointerButton->setParent(this);
    linePointerButton->hide();
    pointerGroup->addButton(pointerButton, 3);
    pointerGroup->addButton(linePointerButton, 1);
    connect(pointerGroup, &QButtonGroup::idClicked, this, &MainWindow::pointerGroupClicked);

    // Font bar in its floating dock.
    fontBar = new QToolBar(tr("Font"));
    fontBar->setObjectName(QStringLiteral("fontBar"));
    fontBar->setOrientation(Qt::Horizontal);
    fontBar->setIconSize(QSize(16, 16));
    // Keeps the bar from being docked at the window's edges, as its place is inside its own dock.
    fontBar->setAllowedAreas(Qt::NoToolBarArea);
    fontComboBarAct = fontBar->addWidget(fontCombo);
    fontSizeBarAct = fontBar->addWidget(fontSizeCombo);
    textColorBarAct = fontBar->addWidget(textColorBtn);
    boldBarAct = fontBar->addWidget(boldBtn);
    italicBarAct = fontBar->addWidget(italicBtn);
    underlineBarAct = fontBar->addWidget(underlineBtn);

    // Tools bar.
    toolsBar = new QToolBar(tr("toolbar"));
    toolsBar->setObjectName(QStringLiteral("toolsBar"));
    toolsBar->setOrientation(Qt::Vertical);
    toolsBar->setIconSize(QSize(side, side));
    toolsBar->setAllowedAreas(Qt::NoToolBarArea);
    toolsBar->setContentsMargins(0, 0, 0, 0);
    toolsBar->setStyleSheet(QStringLiteral("QWidget{margin: 0px}"));
    lineColorBarAct = toolsBar->addWidget(lineColorBtn);
    fillColorBarAct = toolsBar->addWidget(fillColorBtn);
    lineSizeBarAct = toolsBar->addWidget(lineSizeBtn);
    eraseSizeBarAct = toolsBar->addWidget(eraseSizeBtn);
    transparencyBarAct = toolsBar->addWidget(transparencyBtn);
    toolsBar->addSeparator();
    zoomInBarAct = toolsBar->addWidget(zoomInBtn);
    zoomOutBarAct = toolsBar->addWidget(zoomOutBtn);
    fitViewBarAct = toolsBar->addWidget(fitViewBtn);
    fullSizeBarAct = toolsBar->addWidget(fullSizeBtn);
    fullScreenBarAct = toolsBar->addWidget(fullScreenBtn);
    turnLeftBarAct = toolsBar->addWidget(turnLeftBtn);
    turnRightBarAct = toolsBar->addWidget(turnRightBtn);
    settingsBarAct = toolsBar->addWidget(settingsBtn);
    selectAreaBarAct = toolsBar->addWidget(selectAreaBtn);
    toolsBar->addSeparator();
    // An action stands only once in a bar, so adding it again takes it from its place before
    // selectAreaBtn. The end of the bar then reads: select area, separator, settings, about,
    // extension, exit.
    toolsBar->addAction(settingsBarAct);  // moves Settings behind the separator
    toolsBar->addAction(aboutAct);
    toolsBar->addAction(extensionAct);
    toolsBar->addAction(exitAct);

    // Pointer (drawing) bar.
    pointerBar = new QToolBar(tr("Pointer type"));
    pointerBar->setObjectName(QStringLiteral("pointerBar"));
    pointerBar->setOrientation(Qt::Vertical);
    pointerBar->setIconSize(QSize(side, side));
    pointerBar->setStyleSheet(QStringLiteral("QWidget{margin: 0px}"));
    ellipseBarAct = pointerBar->addWidget(ellipseBtn);
    rectBarAct = pointerBar->addWidget(rectBtn);
    triangleBarAct = pointerBar->addWidget(triangleBtn);
    freeHandBarAct = pointerBar->addWidget(freeHandBtn);
    textBarAct = pointerBar->addWidget(textBtn);
    eraserBarAct = pointerBar->addWidget(eraserBtn);
    pointerBar->addAction(deleteItemAct);
    clearBarAct = pointerBar->addWidget(clearBtn);
    pointerBar->addSeparator();
    pointerBar->addAction(whiteboardModeAct);
    pointerBar->addAction(pictureModeAct);
    pointerBar->addAction(videoModeAct);
    pointerBar->addSeparator();
    pointerBar->addAction(secondCameraAct);
    pointerBar->addSeparator();
    pointerBar->addAction(saveToPictureAct);
    pointerBar->addSeparator();
    pointerBar->addAction(moveToolAct);

    // Docks of the floating bars.
    fontBarDock.setObjectName(QStringLiteral("fontBarDock"));
    fontBarDock.setWidget(fontBar);
    fontBarDock.hide();
    // This overload replaces the dock's window flags and hides it. setFloating comes afterwards,
    // since it turns the dock into a window of its own, and the opacity set below works only on
    // windows.
    fontBarDock.setParent(this, Qt::FramelessWindowHint);
    fontBarDock.setFloating(true);
    // With no area allowed, the dock cannot be dropped back into the main window.
    fontBarDock.setAllowedAreas(Qt::NoDockWidgetArea);
    fontBarDock.setTitleBarWidget(new QWidget(&fontBarDock));
    fontBarDock.setWindowOpacity(0.85);

    toolsBarDock.setObjectName(QStringLiteral("toolsBarDock"));
    toolsBarDock.setWidget(toolsBar);
    toolsBarDock.hide();
    toolsBarDock.setContentsMargins(0, 0, 0, 0);
    toolsBarDock.setParent(this, Qt::FramelessWindowHint);
    toolsBarDock.setFloating(true);
    toolsBarDock.setAllowedAreas(Qt::NoDockWidgetArea);
    toolsBarDock.setStyleSheet(QStringLiteral("QWidget{margin: 0px}"));

    pointerBarDock.setObjectName(QStringLiteral("pointerBarDock"));
    pointerBarDock.setWidget(pointerBar);
    pointerBarDock.setTitleBarWidget(new QWidget(&pointerBarDock));
    pointerBarDock.hide();
    // The two docks above are given the frameless flag alone; this one keeps the flags it has and
    // adds staying on top.
    pointerBarDock.setParent(this, pointerBarDock.windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    pointerBarDock.setFloating(true);
    // Floating renews the window flags: keep it frameless and on top.
    pointerBarDock.setWindowFlags(pointerBarDock.windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    pointerBarDock.setAllowedAreas(Qt::NoDockWidgetArea);
    pointerBarDock.setStyleSheet(QStringLiteral("QWidget{margin: 0px}"));
    // The tools bar and the image list stand right beside the pointer bar.
    new SizeFollower(pointerBarDock, [this] {
        // The pointer bar's width becomes the neighbours' x, which puts them flush against a bar
        // standing at x 0, and their y is kept. If the bar grows from 60 to 72 pixels, both move
        // to x 72. The image list may not exist yet, so it is tested at each resize.
        toolsBarDock.move(pointerBarDock.width(), toolsBarDock.y());
        if (projectionImageList)
            projectionImageList->move(pointerBarDock.width(), projectionImageList->y());
    });

    buildCameraPanel();
}

// Arranges the sliders, icons and buttons from buildStatusBar in a hidden panel and creates the
// two camera buttons. The layout makes the panel the parent of the widgets it takes, so the
// sliders, first children of the window, now show and move with the panel.
void MainWindow::buildCameraPanel()
{
    videoSettingPanel = new pictor::VideoSettingDialog(this);
    videoSettingPanel->setObjectName(QStringLiteral("videoSettingPanel"));
    videoSettingPanel->setGeometry(0, 0, 200, 200);
    videoSettingPanel->hide();
    videoSettingPanel->setWindowFlags(videoSettingPanel->windowFlags() | Qt::FramelessWindowHint);
    videoSettingPanel->setStyleSheet(QString::fromUtf8(presenter::readWholeFile(QStringLiteral(":colorsettingdlg.qss"))));

    auto *rows = new QVBoxLayout(videoSettingPanel);
    // The widgets of a line get the panel as their parent only when addLayout joins the line to
    // rows, because a layout standing alone has no widget to give them.
    const auto row = [rows](std::initializer_list<QWidget *> widgets) {
        auto *line = new QHBoxLayout;
        for (QWidget *w : widgets)
            line->addWidget(w);
        rows->addLayout(line);
    };
    row({brightnessIcon, brightnessSlider});
    row({contrastIcon, contrastSlider});
    row({saturationIcon, saturationSlider});
    row({sharpnessIcon, sharpnessSlider});
    row({gainIcon, gainSlider});
    // The two fillers keep the exposure label at the left, the check box with its label in the
    // middle and the two buttons at the right.
    row({exposureLabel, expanding(), autoExposureCheck, autoLabel, expanding(), defaultBtn, focusBtn});
    row({exposureSlider, exposureValueLabel});

    pipBtn = new QToolButton;
    pipBtn->setObjectName(QStringLiteral("pipBtn"));
    pipBtn->setToolButtonStyle(Qt::ToolButtonIconOnly);
    pipBtn->setCheckable(true);
    pipBtn->setToolTip(tr("2Camera"));
    pipBtn->setStyleSheet(presenter::secondCameraStyle());
    connect(pipBtn, &QToolButton::clicked, this, &MainWindow::PIP_switch);
    // Needs the status bar from buildStatusBar; this button goes there and not into the panel.
    statusBar->addWidget(pipBtn);
    pipBtn->hide();

    switchCameraBtn = new QToolButton;
    switchCameraBtn->setObjectName(QStringLiteral("switchCameraBtn"));
    switchCameraBtn->setToolButtonStyle(Qt::ToolButtonIconOnly);
    switchCameraBtn->setCheckable(true);
    switchCameraBtn->setToolTip(tr("Switch Camera"));
    switchCameraBtn->setStyleSheet(presenter::switchCameraStyle());
    // Unlike pipBtn, this button is put into no bar here and has no parent. Showing it before it
    // is given a place would open it as a window of its own.
    switchCameraBtn->hide();
    connect(switchCameraBtn, &QToolButton::clicked, this, &MainWindow::switchCamera);

    // Both spacers are children of the window without a layout, so they are hidden until they are
    // placed; otherwise they would lie over the window's corner.
    spacerWidgetA = new QWidget(this);
    spacerWidgetA->setObjectName(QStringLiteral("spacerWidgetA"));
    spacerWidgetA->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    spacerWidgetA->hide();
    spacerWidgetB = new QWidget(this);
    spacerWidgetB->setObjectName(QStringLiteral("spacerWidgetB"));
    spacerWidgetB->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    spacerWidgetB->hide();
    // The gap labels have neither parent nor place yet and stay invisible as long as nothing shows
    // them.
    gapLabelA = new QLabel(QStringLiteral("  "));
    gapLabelB = new QLabel(QStringLiteral("  "));
    gapLabelC = new QLabel(QStringLiteral("  "));
    gapLabelD = new QLabel(QStringLiteral("  "));
    gapLabelA->setObjectName(QStringLiteral("gapLabelA"));
    gapLabelB->setObjectName(QStringLiteral("gapLabelB"));
    gapLabelC->setObjectName(QStringLiteral("gapLabelC"));
    gapLabelD->setObjectName(QStringLiteral("gapLabelD"));

    // Every camera control stays hidden until a work mode shows it.
    for (QWidget *w : std::initializer_list<QWidget *>{brightnessIcon, contrastIcon, saturationIcon, sharpnessIcon,
                                                       gainIcon, exposureLabel, autoExposureCheck, autoLabel,
                                                       defaultBtn, focusBtn, exposureValueLabel})
        w->hide();
}
