/*
 * Runs the frameless window that shows the second camera's picture and takes still pictures from
 * it. A button click or a press on the picture goes through startCapture, which asks frameSource_
 * for a frame and lets retryTimer_ repeat the question until one comes or the tries run out;
 * finishCapture then hands the image to a relay of the host. outcome_ carries the result to the
 * mouse release, which pastes at once or leaves the paste to finishCapture. cameraWindowState_
 * decides whether a press on the picture moves the window or captures, and resizeMode_ tells later
 * mouse moves what to drag.
 */
#include "pictor/QSecCameraDialog.h"

#include "CameraWindowFrame.h"
#include "presenter/PictorLog.h"
#include "presenter/WorkModes.h"

#include "presenter/CameraWindows.h"

#include "platform/DesktopWindows.h"
#include "platform/Prompter.h"
#include "player/VideoCapture.h"
#include "player/WidgetRenderer.h"

#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolTip>

namespace pictor {

QSecCameraDialog::QSecCameraDialog(QWidget *parent, SecCameraHost *host)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), host_(host)
{
    whiteLabel_ = new QLabel(this);
    whiteLabel_->setStyleSheet(QStringLiteral("background-color:white"));
    whiteLabel_->hide();
    video_ = new liveplay::WidgetRenderer(this);

    captureBtn_ = new QPushButton(tr("Capture"), this);
    switchBtn_ = new QPushButton(tr("Switch"), this);
    closeBtn_ = new QPushButton(tr("Close"), this);
    for (QPushButton *button : {captureBtn_, switchBtn_, closeBtn_})
        button->setFixedSize(60, 30);

    frameLabels_ = layCameraWindowFrame(this, {whiteLabel_}, video_, {switchBtn_, captureBtn_, closeBtn_});

    for (QPushButton *button : {captureBtn_, switchBtn_, closeBtn_})
        button->hide();
    for (QLabel *label : frameLabels_)
        label->hide();
    // Tracking is set per widget, so the dialog and the video over it both need it to get moves
    // while no button is held.
    setMouseTracking(true);
    video_->setMouseTracking(true);

    connect(captureBtn_, &QPushButton::clicked, this, &QSecCameraDialog::Capture);
    connect(switchBtn_, &QPushButton::clicked, this, &QSecCameraDialog::Switch);
    connect(closeBtn_, &QPushButton::clicked, this, &QSecCameraDialog::CloseWin);

    frameSource_ = [this] { return video_ ? video_->GetCurrentFrame() : QPixmap(); };
    // One shot per failed attempt: tryCapture arms the timer again itself as long as tries are
    // left.
    retryTimer_.setSingleShot(true);
    retryTimer_.setInterval(RetryIntervalMs);
    connect(&retryTimer_, &QTimer::timeout, this, &QSecCameraDialog::tryCapture);
}

QSecCameraDialog::~QSecCameraDialog() = default;

void QSecCameraDialog::showButtons(bool show)
{
    // Capture and Switch belong to state 0 alone, while Close and the frame labels follow show in
    // each state.
    const bool captureAndSwitch = cameraWindowState_ == 0 && show;
    captureBtn_->setVisible(captureAndSwitch);
    switchBtn_->setVisible(captureAndSwitch);
    closeBtn_->setVisible(show);
    for (QLabel *label : frameLabels_)
        label->setVisible(show);
}

void QSecCameraDialog::Capture()
{
    qCDebug(lcPictor) << "second camera Capture";
    startCapture(CaptureKind::Button);
}

void QSecCameraDialog::Switch()
{
    if (host_ && host_->workMode() == presenter::CompareMode) {
        platform::prompter().warning(this, tr("Warnning"), tr("Can't switch on compare mode!"));
        return;
    }
    if (host_)
        host_->switchCamera();
}

void QSecCameraDialog::CloseWin()
{
    // The window does not close itself; it asks the host to, so without a host the click does
    // nothing.
    if (!host_)
        return;
    host_->uncheckCaptureButtons();
    host_->closeCurrentCamera();
}

void QSecCameraDialog::startCapture(CaptureKind kind)
{
    // A new request replaces one still waiting: the old timer must not fire into the new count,
    // and a paste promised for the old picture is dropped.
    retryTimer_.stop();
    captureKind_ = kind;
    outcome_ = Outcome::Pending;
    pasteWhenCaptured_ = false;
    triesLeft_ = CaptureTries;
    tryCapture();
}

void QSecCameraDialog::tryCapture()
{
    const QPixmap frame = frameSource_ ? frameSource_() : QPixmap();
    if (!frame.isNull()) {
        finishCapture(frame);
        return;
    }
    // The first attempt runs at once and counts as a try. With a count of 3 that makes three
    // attempts and two waits before the capture fails.
    if (--triesLeft_ > 0) {
        retryTimer_.start();
        return;
    }
    // No frame came: nothing more, no message.
    outcome_ = Outcome::Failed;
    pasteWhenCaptured_ = false;
}

void QSecCameraDialog::finishCapture(const QPixmap &frame)
{
    // The relay is looked up when the frame is there, not when the capture starts, because the
    // player may close during the wait. A null host also leaves relay null, so the code below the
    // check can use host_ freely.
    const bool byButton = captureKind_ == CaptureKind::Button;
    liveplay::VideoCapture *relay = nullptr;
    if (host_)
        relay = byButton ? host_->secondPlayerRelay() : host_->pressCaptureRelay();
    if (!relay) {
        // The player went away while the frame was awaited.
        qCDebug(lcPictor) << "second camera capture: no player";
        outcome_ = Outcome::Failed;
        pasteWhenCaptured_ = false;
        return;
    }
    const QImage image = frame.toImage();
    // The flag is set before the signal, so that directly connected receivers already find it set.
    host_->setSecondCameraPictureFlag();
    emit relay->imageCaptured(image);
    outcome_ = Outcome::Done;
    if (byButton && host_->shutterSoundOn())
        host_->playSound(QStringLiteral("scansound.wav"));
    // True when the mouse was released before the frame came. The paste has to follow the signal,
    // which is what hands the picture on.
    if (pasteWhenCaptured_) {
        pasteWhenCaptured_ = false;
        paste();
    }
}

void QSecCameraDialog::paste()
{
    platform::DesktopWindows *desktop = host_ ? host_->desktop() : nullptr;
    if (desktop && desktop->pasteIntoWindowUnderCursor())
        return;
    // No window to paste into, or a desktop that takes no keys from Pictor.
    const QString told = QToolTip::isVisible() ? QToolTip::text() + QLatin1Char(' ') : QString();
    // A tip already on screen is kept in front of the new text, since showText would replace it:
    // "Saved" becomes "Saved The picture is on the clipboard...".
    QToolTip::showText(mapToGlobal(rect().center()),
                       told + tr("The picture is on the clipboard: paste it into the other program with Ctrl+V."),
                       this);
}

void QSecCameraDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        const bool active = windowState() & Qt::WindowActive;
        for (QPushButton *button : {captureBtn_, switchBtn_, closeBtn_})
            button->setVisible(active);
    }
    QDialog::changeEvent(event);
}

void QSecCameraDialog::enterEvent(QEvent *event)
{
    if (cameraWindowState_ != 0)
        return;
    showButtons(true);
    QDialog::enterEvent(event);
}

void QSecCameraDialog::leaveEvent(QEvent *event)
{
    if (cameraWindowState_ != 0)
        return;
    showButtons(false);
    QDialog::leaveEvent(event);
}

void QSecCameraDialog::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->pos();
    if (!retryTimer_.isActive())
        outcome_ = Outcome::None;  // a release pastes only what this press takes
    // Corners are tested before the picture, so a press on a corner that overlaps the video
    // resizes instead of capturing.
    const int corner = presenter::camerawindows::hotCorner(p, size());
    if (corner != 0) {
        resizeMode_ = corner;
    } else if (video_ && video_->geometry().contains(p)) {
        qCDebug(lcPictor) << "QSecCameraDialog::mousePressEvent " << 1;
        if (cameraWindowState_ == 0) {
            resizeMode_ = 0;
        } else {
            // -1 keeps the window still during a press that is meant for the picture; 0 moves it
            // and 1 to 4 drag a corner.
            resizeMode_ = -1;
            if (host_ && host_->wifiMode() == 1) {
                if (cameraWindowState_ == 2)
                    qCDebug(lcPictor) << "mouse press CAPTRUE_IMAGE_TO_COMPUTER";
                startCapture(CaptureKind::Press);
            }
        }
    } else {
        resizeMode_ = 0;
    }
    // Global coordinates, because positions relative to the window would shift as the window
    // itself moves.
    lastPos_ = event->globalPos();
    QDialog::mousePressEvent(event);
}

void QSecCameraDialog::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint now = event->globalPos();
    if (resizeMode_ >= 0 && resizeMode_ <= 4) {
        const QRect next = presenter::camerawindows::dragGeometry(resizeMode_, geometry(), now - lastPos_);
        if (resizeMode_ == 0)
            move(next.topLeft());
        else
            setGeometry(next);
    }
    // Updated on each move, so the next offset covers only the step since this one.
    lastPos_ = now;
    QDialog::mouseMoveEvent(event);
}

void QSecCameraDialog::mouseReleaseEvent(QMouseEvent *event)
{
    // Only state 2 pastes on release. A failed or absent capture leaves outcome_ at Failed or
    // None, and then nothing is pasted.
    if (resizeMode_ == -1 && cameraWindowState_ == 2) {
        setCursor(Qt::ArrowCursor);
        // The picture goes into the window under the pointer once it is taken.
        if (outcome_ == Outcome::Pending)
            pasteWhenCaptured_ = true;
        else if (outcome_ == Outcome::Done)
            paste();
    }
    resizeMode_ = -1;
    QDialog::mouseReleaseEvent(event);
}

void QSecCameraDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
}

}  // namespace pictor
