// MainWindow: actions, free-standing buttons, sliders and the play-bar label.
#include "pictor/MainWindow.h"

#include "pictor/ActionTables.h"

#include <QAction>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

namespace {

using ActionMember = QAction *MainWindow::*;
using ToolButtonMember = QToolButton *MainWindow::*;

// Maps the field names used as text in the action table to the MainWindow fields themselves, since
// C++ cannot look up a member by name at run time. buildActions uses it to store each action it
// makes. The snap and close shortcut actions have no entry because the constructor creates them
// directly.
const QHash<QString, ActionMember> &actionMembers()
{
    // Built on the first call and shared by later ones, so returning a reference is fine. Keys
    // must match the table's text exactly, including case. A new action row needs its entry here
    // as well as a field in MainWindow.
    static const QHash<QString, ActionMember> members = {
        {QStringLiteral("whiteboardModeAct"), &MainWindow::whiteboardModeAct},
        {QStringLiteral("pictureModeAct"), &MainWindow::pictureModeAct},
        {QStringLiteral("videoModeAct"), &MainWindow::videoModeAct},
        {QStringLiteral("secondCameraAct"), &MainWindow::secondCameraAct},
        {QStringLiteral("twoSidedAct"), &MainWindow::twoSidedAct},
        {QStringLiteral("startRecordAct"), &MainWindow::startRecordAct},
        {QStringLiteral("saveToPictureAct"), &MainWindow::saveToPictureAct},
        {QStringLiteral("stopRecordAct"), &MainWindow::stopRecordAct},
        {QStringLiteral("bringToFrontAct"), &MainWindow::bringToFrontAct},
        {QStringLiteral("sendToBackAct"), &MainWindow::sendToBackAct},
        {QStringLiteral("deleteItemAct"), &MainWindow::deleteItemAct},
        {QStringLiteral("exitAct"), &MainWindow::exitAct},
        {QStringLiteral("aboutAct"), &MainWindow::aboutAct},
        {QStringLiteral("moveToolAct"), &MainWindow::moveToolAct},
        {QStringLiteral("mouseToolAct"), &MainWindow::mouseToolAct},
        {QStringLiteral("extensionAct"), &MainWindow::extensionAct},
        {QStringLiteral("folderAct"), &MainWindow::folderAct},
        {QStringLiteral("removeFrameAct"), &MainWindow::removeFrameAct},
        {QStringLiteral("removeBkg1Act"), &MainWindow::removeBkg1Act},
        {QStringLiteral("removeBkg2Act"), &MainWindow::removeBkg2Act},
        {QStringLiteral("removeBkg3Act"), &MainWindow::removeBkg3Act},
        {QStringLiteral("autoProcessAct"), &MainWindow::autoProcessAct},
        {QStringLiteral("saveAct"), &MainWindow::saveAct},
        {QStringLiteral("saveAsAct"), &MainWindow::saveAsAct},
        {QStringLiteral("formatConvertAct"), &MainWindow::formatConvertAct},
        {QStringLiteral("exportAct"), &MainWindow::exportAct},
        {QStringLiteral("printAct"), &MainWindow::printAct},
        {QStringLiteral("printPreviewAct"), &MainWindow::printPreviewAct},
        {QStringLiteral("emailAct"), &MainWindow::emailAct},
        {QStringLiteral("faxToAct"), &MainWindow::faxToAct},
        {QStringLiteral("videoSetAct"), &MainWindow::videoSetAct},
        {QStringLiteral("cropAct"), &MainWindow::cropAct},
        {QStringLiteral("ocrAct"), &MainWindow::ocrAct},
        {QStringLiteral("toPdfAct"), &MainWindow::toPdfAct},
        {QStringLiteral("colorScanAct"), &MainWindow::colorScanAct},
        {QStringLiteral("negativeScanAct"), &MainWindow::negativeScanAct},
        {QStringLiteral("grayScanAct"), &MainWindow::grayScanAct},
        {QStringLiteral("bwScanAct"), &MainWindow::bwScanAct},
        {QStringLiteral("redoAct"), &MainWindow::redoAct},
        {QStringLiteral("undoAct"), &MainWindow::undoAct},
        {QStringLiteral("restoreAct"), &MainWindow::restoreAct},
        {QStringLiteral("mirrorHAct"), &MainWindow::mirrorHAct},
        {QStringLiteral("mirrorVAct"), &MainWindow::mirrorVAct},
        {QStringLiteral("continueAct"), &MainWindow::continueAct},
        {QStringLiteral("pauseAct"), &MainWindow::pauseAct},
        {QStringLiteral("stopAct"), &MainWindow::stopAct},
        {QStringLiteral("deskewAct"), &MainWindow::deskewAct},
    };
    return members;
}

// The same lookup for tool buttons. It holds QToolButton fields only, so rightBarToggleBtn, a
// QPushButton, cannot be listed and is assigned directly in buildActions.
const QHash<QString, ToolButtonMember> &toolButtonMembers()
{
    static const QHash<QString, ToolButtonMember> members = {
        {QStringLiteral("boldBtn"), &MainWindow::boldBtn},
        {QStringLiteral("italicBtn"), &MainWindow::italicBtn},
        {QStringLiteral("underlineBtn"), &MainWindow::underlineBtn},
        {QStringLiteral("zoomInBtn"), &MainWindow::zoomInBtn},
        {QStringLiteral("zoomOutBtn"), &MainWindow::zoomOutBtn},
        {QStringLiteral("deskewBtn"), &MainWindow::deskewBtn},
        {QStringLiteral("turnRightBtn"), &MainWindow::turnRightBtn},
        {QStringLiteral("turnLeftBtn"), &MainWindow::turnLeftBtn},
        {QStringLiteral("fitViewBtn"), &MainWindow::fitViewBtn},
        {QStringLiteral("fullSizeBtn"), &MainWindow::fullSizeBtn},
        {QStringLiteral("selectAreaBtn"), &MainWindow::selectAreaBtn},
        {QStringLiteral("fullScreenBtn"), &MainWindow::fullScreenBtn},
        {QStringLiteral("settingsBtn"), &MainWindow::settingsBtn},
        {QStringLiteral("lockBtn"), &MainWindow::lockBtn},
        {QStringLiteral("captureBtn"), &MainWindow::captureBtn},
        {QStringLiteral("highSpeedBtn"), &MainWindow::highSpeedBtn},
        {QStringLiteral("highDefinitionBtn"), &MainWindow::highDefinitionBtn},
        {QStringLiteral("compare1Btn"), &MainWindow::compare1Btn},
        {QStringLiteral("compare2Btn"), &MainWindow::compare2Btn},
        {QStringLiteral("compare3Btn"), &MainWindow::compare3Btn},
        {QStringLiteral("compare4Btn"), &MainWindow::compare4Btn},
        {QStringLiteral("compare8Btn"), &MainWindow::compare8Btn},
        {QStringLiteral("compare16Btn"), &MainWindow::compare16Btn},
        {QStringLiteral("imageListBtn"), &MainWindow::imageListBtn},
        {QStringLiteral("compareCaptureBtn"), &MainWindow::compareCaptureBtn},
        {QStringLiteral("compareImageBtn"), &MainWindow::compareImageBtn},
        {QStringLiteral("compareCameraBtn"), &MainWindow::compareCameraBtn},
    };
    return members;
}

}  // namespace

// Creates the window's actions and controls from the two tables and then the sliders and play-bar
// label by hand. The constructor calls it before the menus and bars are built, and touches
// secondCameraAct afterwards, so that action's field must be filled here.
void MainWindow::buildActions()
{
    for (const pictor::ActionSpec &spec : pictor::actionTable()) {
        QAction *action = presenter::makeTableAction(*this, spec);
        // A row whose member text is "saveAct" finds &MainWindow::saveAct, so the line then acts
        // as saveAct = action. For a name without an entry, value() returns a null member pointer,
        // and writing through that is undefined behaviour; table and map must therefore change
        // together.
        this->*actionMembers().value(QString::fromLatin1(spec.member)) = action;
    }

    for (const pictor::ButtonSpec &spec : pictor::buttonTable()) {
        QAbstractButton *button = nullptr;
        // Push rows ignore spec.member and go to rightBarToggleBtn, so the table may hold just one
        // such row; a second would overwrite the pointer to the first button.
        if (spec.kind == presenter::ButtonKind::Push) {
            rightBarToggleBtn = new QPushButton;
            button = rightBarToggleBtn;
        } else {
            // Created without a parent. A bar that takes the button becomes responsible for it,
            // and the MainWindow destructor checks its list of loose controls for those still
            // without a parent.
            auto *tool = new QToolButton;
            presenter::applyToolButtonStyle(*tool, spec.style);
            // As with the actions, the text in spec.member has to be a key of toolButtonMembers,
            // or there is no valid field to write to.
            this->*toolButtonMembers().value(QString::fromLatin1(spec.member)) = tool;
            button = tool;
        }
        // Set-up common to both kinds, which is why the button is held as a QAbstractButton. The
        // style call above needs the concrete QToolButton and so stays in its own branch.
        presenter::applyButtonSpec(*button, *this, spec);
    }

    zoomSlider = new QSlider(Qt::Horizontal);
    zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
    // The lower bound of 1 keeps the slider from ever handing a zoom value of zero to
    // ZoomValChanged.
    zoomSlider->setRange(1, 1500);
    zoomSlider->setFixedWidth(64);
    // sliderMoved fires only while the user drags the handle. Code can therefore call setValue to
    // show the current zoom without triggering ZoomValChanged; valueChanged would feed such
    // updates back into it.
    connect(zoomSlider, &QSlider::sliderMoved, this, &MainWindow::ZoomValChanged);

    rotateSlider = new QSlider(Qt::Horizontal);
    rotateSlider->setObjectName(QStringLiteral("rotateSlider"));
    rotateSlider->setRange(0, 360);
    rotateSlider->setFixedWidth(64);
    // Tied to dragging for the same reason as the zoom slider. Both ends of the range can be
    // reached, so RotateValChanged may receive 0 as well as 360.
    connect(rotateSlider, &QSlider::sliderMoved, this, &MainWindow::RotateValChanged);

    playBarLabel = new QLabel;
    playBarLabel->setObjectName(QStringLiteral("playBarLabel"));
    playBarLabel->setFont(QFont(QStringLiteral("Arial"), 18, QFont::Normal, false));
    QPalette pal = playBarLabel->palette();
    // QPalette::All covers the active, inactive and disabled groups, so the text stays red when
    // the window loses focus or the label is disabled. pal is a copy, and the colours take effect
    // only with the setPalette call below.
    pal.setColor(QPalette::All, QPalette::WindowText, Qt::red);
    pal.setColor(QPalette::All, QPalette::Text, Qt::red);
    playBarLabel->setPalette(pal);
}
