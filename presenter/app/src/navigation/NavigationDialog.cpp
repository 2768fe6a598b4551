// NavigationDialog: the form, construction, size, collapse and the mode buttons.
#include "pictor/NavigationDialog.h"

#include "platform/DesktopWindows.h"
#include "platform/Prompter.h"
#include "platform/UserFolders.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QPointer>
#include <QPushButton>

namespace pictor {

// The expanded panel's place and size while it is collapsed. on_btnMain_clicked() writes it when
// collapsing and reads it when expanding; until the first collapse it is an invalid rectangle.
QRect savedPanelGeometry = QRect(0, 0, -1, -1);

NavigationHost::~NavigationHost() = default;

}  // namespace pictor

namespace {

// Bare declarations without a selector, ending in a semicolon, so that more can be appended to the
// string, as the constructor does on a big screen.
const char kButtonStyle[] =
    "background-color: qlineargradient(spread:reflect, x1:0.493, y1:0, x2:1, y2:0, stop:0.855721 rgba(56, 66, "
    "76, 255), stop:1 rgba(255, 255, 255, 255));\ncolor: rgb(255, 255, 255);";

// The checked and pressed faces carry a marker along the left edge: their
// caption starts after it. A hovered button only lightens, so that it never
// looks like a second checked mode.
const char kPanelStyle[] =
    "QPushButton:hover{color: white;background-color: rgb(76, 96, 116);}"
    "QPushButton:checked{color: lightgray;background-image: url(:/images/main_btn_active.png);padding-left: 5px;}"
    "QPushButton:pressed{color: lightgray;background-image: url(:/images/main_btn_pressed.png);padding-left: 5px;}";

// The row alone decides where a button stands, not the order of the calls. The object name matters
// as well: setupUi() connects the click slots by it.
QPushButton *addButton(QWidget *parent, QGridLayout *layout, const char *name, int row, bool extraNewline = false)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    QSizePolicy policy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(button->sizePolicy().hasHeightForWidth());
    button->setSizePolicy(policy);
    QString style = QString::fromLatin1(kButtonStyle);
    if (extraNewline)
        style += QLatin1Char('\n');
    button->setStyleSheet(style);
    layout->addWidget(button, row, 0, 1, 1);
    return button;
}

}  // namespace

// The sizes set here are provisional, since the constructor sets new ones once it knows the screen
// and the number of buttons shown. Rows 1, 3 and 8 stay unused; with no spacing in the grid they
// leave no gap.
void Ui_NavigationDialog::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("NavigationDialog"));
    dialog->resize(92, 420);
    gridLayoutWidget = new QWidget(dialog);
    gridLayoutWidget->setObjectName(QStringLiteral("gridLayoutWidget"));
    gridLayoutWidget->setGeometry(QRect(0, 0, 91, 421));
    gridLayout = new QGridLayout(gridLayoutWidget);
    gridLayout->setSpacing(0);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);
    btnExit = addButton(gridLayoutWidget, gridLayout, "btnExit", 18);
    btnVisualizor = addButton(gridLayoutWidget, gridLayout, "btnVisualizor", 14);
    btnAbout = addButton(gridLayoutWidget, gridLayout, "btnAbout", 2);
    btnWIFI_Switch = addButton(gridLayoutWidget, gridLayout, "btnWIFI_Switch", 16);
    btnWhiteBoard = addButton(gridLayoutWidget, gridLayout, "btnWhiteBoard", 15);
    btnMain = addButton(gridLayoutWidget, gridLayout, "btnMain", 0);
    btnResources = addButton(gridLayoutWidget, gridLayout, "btnResources", 4);
    btnDesktop = addButton(gridLayoutWidget, gridLayout, "btnDesktop", 17);
    btnMarking = addButton(gridLayoutWidget, gridLayout, "btnMarking", 9);
    btnCapturePicture = addButton(gridLayoutWidget, gridLayout, "btnCapturePicture", 5, true);
    btnCompare = addButton(gridLayoutWidget, gridLayout, "btnCompare", 13);
    btnScanner = addButton(gridLayoutWidget, gridLayout, "btnScanner", 12);
    btnPIP = addButton(gridLayoutWidget, gridLayout, "btnPIP", 6);
    btnRecordVideo = addButton(gridLayoutWidget, gridLayout, "btnRecordVideo", 11);
    btnPPT = addButton(gridLayoutWidget, gridLayout, "btnPPT", 10);
    btnMenu = addButton(gridLayoutWidget, gridLayout, "btnMenu", 7);
    retranslateUi(dialog);
    // Connects each slot named on_<object name>_<signal> to the child with that name, for example
    // on_btnExit_clicked() to btnExit. The buttons must exist and have their names by now, and
    // renaming a button or its slot on one side only cuts the click off without a compile error.
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_NavigationDialog::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(NavigationDialog::tr("Dialog"));
    btnExit->setText(NavigationDialog::tr("Exit"));
    btnVisualizor->setText(NavigationDialog::tr("Presenter"));
    btnAbout->setText(NavigationDialog::tr("Settings"));
    btnWIFI_Switch->setText(NavigationDialog::tr("WiFiMode"));
    btnWhiteBoard->setText(NavigationDialog::tr("Bordane"));
    // This is the caption of the collapsed panel. The constructor replaces it with "Hide", because
    // the panel starts expanded.
    btnMain->setText(NavigationDialog::tr("Visualizer"));
    btnResources->setText(NavigationDialog::tr("Resources"));
    btnDesktop->setText(NavigationDialog::tr("Desktop"));
    btnMarking->setText(NavigationDialog::tr("Marking"));
    btnCapturePicture->setText(NavigationDialog::tr("Capture"));
    btnCompare->setText(NavigationDialog::tr("Compare"));
    btnScanner->setText(NavigationDialog::tr("Scanner"));
    btnPIP->setText(NavigationDialog::tr("PIP"));
    btnRecordVideo->setText(NavigationDialog::tr("Record"));
    btnPPT->setText(NavigationDialog::tr("PPT"));
    btnMenu->setText(NavigationDialog::tr("Menu"));
}

QList<QPushButton *> Ui_NavigationDialog::buttons() const
{
    return {btnExit,       btnVisualizor,     btnAbout,   btnWIFI_Switch, btnWhiteBoard, btnMain,
            btnResources,  btnDesktop,        btnMarking, btnCapturePicture, btnCompare, btnScanner,
            btnPIP,        btnRecordVideo,    btnPPT,     btnMenu};
}

// Both the host and each single tool may be missing: an empty tool is filled from the real set, so
// a caller can replace just one of them. The order counts further down: the buttons are hidden or
// shown first, then counted, and the panel's size follows from that count.
NavigationDialog::NavigationDialog(QWidget *parent, pictor::NavigationHost *host, pictor::NavigationTools tools)
    : QDialog(parent), ui(new Ui_NavigationDialog), host_(host), tools_(std::move(tools))
{
    const pictor::NavigationTools defaults = pictor::NavigationTools::real();
    if (!tools_.makeHelperProcess)
        tools_.makeHelperProcess = defaults.makeHelperProcess;
    if (!tools_.startDetached)
        tools_.startDetached = defaults.startDetached;
    if (!tools_.openUrl)
        tools_.openUrl = defaults.openUrl;
    if (!tools_.runCommand)
        tools_.runCommand = defaults.runCommand;
    if (!tools_.interfaces)
        tools_.interfaces = defaults.interfaces;
    if (!tools_.callWifiLibrary)
        tools_.callWifiLibrary = defaults.callWifiLibrary;
    // Needs makeHelperProcess, so it comes after the defaults are filled in. Without a host there
    // is no desktop service, and the handover then cannot ask a running program to close.
    handover_ = std::make_unique<pictor::HelperHandover>(host_ ? host_->desktop() : nullptr,
                                                         tools_.makeHelperProcess());

    ui->setupUi(this);
    setStyleSheet(QString::fromLatin1(kPanelStyle));

    // A checkable button has already changed its state when its click slot runs; the slots and
    // mayLeave() build on that. Exit, About, Main and Menu stay plain buttons.
    ui->btnCapturePicture->setCheckable(true);
    ui->btnPIP->setCheckable(true);
    ui->btnRecordVideo->setCheckable(true);
    ui->btnCompare->setCheckable(true);
    ui->btnDesktop->setCheckable(true);
    ui->btnPPT->setCheckable(true);
    ui->btnScanner->setCheckable(true);
    ui->btnResources->setCheckable(true);
    ui->btnMenu->hide();
    ui->btnCapturePicture->show();
    ui->btnVisualizor->setCheckable(true);
    ui->btnWhiteBoard->setCheckable(true);
    ui->btnMarking->setCheckable(true);
    ui->btnMain->setText(tr("Hide"));
    ui->btnWIFI_Switch->setCheckable(true);
    ui->btnWIFI_Switch->hide();
    ui->btnWhiteBoard->hide();
    ui->btnResources->hide();
    ui->btnMarking->hide();
    ui->btnCapturePicture->show();
    // The answer-card program is offered when it is installed beside Pictor.
    ui->btnMarking->setVisible(markingProgramInstalled());

    if (host_) {
        panelMenu.addAction(tr("Settings"), this, [this] { host_->about(); });
        panelMenu.addAction(tr("Exit"), this, [this] { host_->closeMainWindow(); });
    }
    connect(&recordTimer, &QTimer::timeout, this, &NavigationDialog::RefreshRecordBtn);

    // Without a host the width is 0, and both the big-screen test and the panel size work with
    // that.
    const int screenWidth = host_ ? host_->screenGeometry().width() : 0;
    const bool big = pictor::navigation::isBigScreen(screenWidth);
    shownButtons_ = 0;
    for (QObject *child : ui->gridLayoutWidget->children()) {
        auto *button = qobject_cast<QPushButton *>(child);
        // The exact class name is compared as well, so a class derived from QPushButton is neither
        // restyled nor counted.
        if (!button || qstrcmp(child->metaObject()->className(), "QPushButton") != 0)
            continue;
        if (big)
            button->setStyleSheet(button->styleSheet() + QLatin1String(pictor::navigation::kBigScreenFontRule));
        // The panel is not on the screen yet, so isVisible() would be false for every button.
        // isHidden() tells apart those that were hidden on purpose.
        if (!button->isHidden())
            ++shownButtons_;
    }
    const QSize size = pictor::navigation::panelSize(screenWidth, shownButtons_);
    setGeometry(QRect(QPoint(0, 0), size));
    // The grid gets a fixed size of its own. When the panel collapses, only the dialog shrinks and
    // cuts the grid off below the first row, while the buttons keep their sizes.
    ui->gridLayoutWidget->setFixedWidth(size.width());
    ui->gridLayoutWidget->setFixedHeight(size.height());
}

// ui is cleared before the child program is closed, because waiting for its end processes events.
// Code that runs meanwhile can see from the null pointer that the form is gone, as
// UncheckModeButtons() does.
NavigationDialog::~NavigationDialog()
{
    delete ui;
    ui = nullptr;
    Close3thApp();
    delete recordAreaDialog;
}

// QDialog sends Escape and a close request here. Doing nothing keeps the panel open.
void NavigationDialog::reject() {}

// A programFolder given in the tools takes the place of the program's own folder. The file must be
// a regular, executable one, the same test HelperHandover::start() makes before it starts a
// program.
bool NavigationDialog::markingProgramInstalled() const
{
    const QString folder = tools_.programFolder.isEmpty() ? platform::programDir() : tools_.programFolder;
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("qzmkhost.dll"));
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// Created on first use and then kept for later calls; the destructor deletes it. Without a host
// the result is null.
QDialog *NavigationDialog::recordDialog()
{
    if (!recordAreaDialog && host_)
        recordAreaDialog = host_->createRecordAreaDialog();
    return recordAreaDialog;
}

// The result is dropped: if the program does not end in time, the mode change goes on regardless.
// A later start through the handover tries again to close it and refuses if it is still running.
void NavigationDialog::Close3thApp()
{
    handover_->closePrevious();
}

// The null check is for calls during destruction. The PIP and WiFi buttons are left out and keep
// their state through a mode change. btnMenu is not checkable, so the call has no effect on it.
void NavigationDialog::UncheckModeButtons()
{
    if (!ui)
        return;
    for (QPushButton *button : {ui->btnCapturePicture, ui->btnCompare, ui->btnDesktop, ui->btnMenu, ui->btnPPT,
                                ui->btnRecordVideo, ui->btnScanner, ui->btnVisualizor, ui->btnWhiteBoard,
                                ui->btnMarking, ui->btnResources})
        button->setChecked(false);
    repaintMarkers();
}

void NavigationDialog::HideWifiButton()
{
    ui->btnWIFI_Switch->hide();
}

// The window is found by a part of its title, and that part goes through tr(): a translation has
// to match the title really used. The window is minimised, not closed.
void NavigationDialog::HideWhiteBoardWin()
{
    platform::DesktopWindows *desktop = host_ ? host_->desktop() : nullptr;
    if (!desktop)
        return;
    if (const platform::WindowId id = desktop->findContains(tr("Slatewin"), Qt::CaseInsensitive))
        desktop->minimise(id);
}

// Call it after mayLeave() has agreed and before the new mode's button is checked, since it clears
// the checks of all mode buttons.
void NavigationDialog::leaveCurrentMode()
{
    HideWhiteBoardWin();
    Close3thApp();
    UncheckModeButtons();
}

// Asks before anything is changed, so on a refusal only the clicked button has to be put back.
// Example: in camera mode a click checks Compare; if the window refuses, Compare is unchecked
// again, and Presenter was never unchecked.
bool NavigationDialog::mayLeave(QPushButton *clicked)
{
    if (!host_ || host_->mayLeaveMode())
        return true;
    // The click toggled a checkable button: it shows the mode kept again.
    if (clicked && clicked->isCheckable())
        clicked->setChecked(!clicked->isChecked());
    repaintMarkers();
    return false;
}

void NavigationDialog::showMainWindow()
{
    if (QWidget *window = host_->mainWindow())
        window->show();
    host_->setPointerBarShown(true);
    repaintMarkers();
}

// The zero timer fires only once control is back in the event loop, after the calling slot has
// finished its changes. With the panel as context, the call is dropped if the panel is deleted
// before then.
void NavigationDialog::repaintMarkers()
{
    // The panel may have been taken off the screen with the main window while
    // its mode buttons changed: once the window is back the whole panel is
    // painted again, so no marker of the mode left stays on the screen.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            repaint();
    });
}

void NavigationDialog::on_btnVisualizor_clicked()
{
    // The click has just unchecked the button, so its mode was already active: the check is put
    // back and the mode is not entered again.
    if (!ui->btnVisualizor->isChecked()) {
        ui->btnVisualizor->setChecked(true);
        return;
    }
    if (!mayLeave(ui->btnVisualizor))
        return;
    leaveCurrentMode();
    ui->btnVisualizor->setChecked(true);
    host_->enterProjectionCameraMode();
    showMainWindow();
}

// Unlike a click on the button, this asks no save question and does not close the child program.
void NavigationDialog::backToCamera()
{
    UncheckModeButtons();
    ui->btnVisualizor->setChecked(true);
    host_->enterProjectionCameraMode();
    showMainWindow();
}

void NavigationDialog::on_btnCompare_clicked()
{
    if (!ui->btnCompare->isChecked()) {
        ui->btnCompare->setChecked(true);
        return;
    }
    if (!mayLeave(ui->btnCompare))
        return;
    leaveCurrentMode();
    ui->btnCompare->setChecked(true);
    // The window is out of sight while the compare mode is set up; showMainWindow() brings it
    // back.
    if (QWidget *window = host_->mainWindow())
        window->hide();
    host_->enterCompareMode();
    showMainWindow();
}

// There is no early return for the active mode: a second click unchecks the button, and the slot
// checks it again and calls ToggleDesktop() once more.
void NavigationDialog::on_btnDesktop_clicked()
{
    if (!mayLeave(ui->btnDesktop))
        return;
    leaveCurrentMode();
    ui->btnDesktop->setChecked(true);
    host_->enterDesktopMode();
    // repaint() draws at once instead of waiting for the event loop, so the new marker is on the
    // screen before the desktop is toggled.
    repaint();
    ToggleDesktop();
}

void NavigationDialog::on_btnResources_clicked()
{
    if (!mayLeave(ui->btnResources))
        return;
    leaveCurrentMode();
    host_->enterDesktopMode();
    repaint();
    ui->btnResources->setChecked(true);
}

// Does the steps of leaveCurrentMode() except HideWhiteBoardWin(), so the whiteboard's window is
// not minimised on the way in.
void NavigationDialog::on_btnWhiteBoard_clicked()
{
    if (!mayLeave(ui->btnWhiteBoard))
        return;
    Close3thApp();
    UncheckModeButtons();
    ui->btnWhiteBoard->setChecked(true);
    hide();
    show();
    host_->enterDesktopMode();
    activateWindow();
}

void NavigationDialog::on_btnExit_clicked()
{
    // The cameras close only once the window agreed to close: the save
    // question may refuse, and the window must keep its cameras then.
    QPointer<NavigationDialog> self(this);
    // Closing may delete this panel. The guarded pointer is then null, and the slot must return
    // without touching any member, host_ included.
    if (!host_->closeMainWindow() || !self)
        return;
    host_->closeAllMainCameras();
}

void NavigationDialog::on_btnAbout_clicked()
{
    host_->openSettings();
}

void NavigationDialog::on_btnMenu_clicked()
{
    const QPoint buttonPos = ui->btnMenu->mapToGlobal(QPoint(0, 0));
    const QSize menuSize = panelMenu.sizeHint();
    // Lines the menu's right edge up with the button's. With the button at x 1000, 92 wide, and a
    // menu 120 wide, the menu starts at 1000 + 92 - 120 = 972.
    panelMenu.move(buttonPos.x() + ui->btnMenu->width() - menuSize.width(), buttonPos.y() - 55);
    panelMenu.show();
}

void NavigationDialog::on_btnMain_clicked()
{
    const int h = ui->btnDesktop->height();
    // There is no separate flag: the panel counts as collapsed when it is exactly as high as one
    // button. Its geometry has to be saved before the move and the resize below, or the expanded
    // place would be lost.
    if (height() != h) {
        pictor::savedPanelGeometry = geometry();
        // The collapsed panel goes where the Exit button was, in the grid's last row. What stays
        // visible is the first row, so btnMain is there to expand it again.
        move(ui->btnExit->mapToGlobal(QPoint(0, 0)));
        resize(ui->btnDesktop->size());
        ui->btnMain->setText(tr("Visualizer"));
    } else {
        setGeometry(pictor::savedPanelGeometry);
        ui->btnMain->setText(tr("Hide"));
    }
}

void NavigationDialog::on_btnPIP_clicked()
{
    // Making the button uncheckable also clears the check that this click has set, so it does not
    // look switched on without a second camera.
    if (!host_->hasSecondCamera())
        ui->btnPIP->setCheckable(false);
    host_->pipSwitch();
}

// Acts on the main camera of the active pane, which need not be pane 1.
void NavigationDialog::on_btnWIFI_Switch_clicked()
{
    host_->closeCurrentPaneMainCamera();
}
