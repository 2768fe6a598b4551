/*
 * Builds a frameless window with the same button row and frame as the second camera window but
 * with a plain widget in place of the video. It does no camera work: Capture and Switch are passed
 * on as signals for the owner to connect, and Close closes the dialog directly. The buttons and
 * frame labels appear when the pointer enters the window and vanish when it leaves.
 */
#include "pictor/SecCameraVideoDialog.h"

#include "CameraWindowFrame.h"

#include <QLabel>
#include <QPushButton>

namespace pictor {

SecCameraVideoDialog::SecCameraVideoDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SecCameraVideoDialog"));
    setWindowTitle(tr("Dialog"));

    captureBtn_ = new QPushButton(tr("Capture"), this);
    captureBtn_->setObjectName(QStringLiteral("captureButton"));
    switchBtn_ = new QPushButton(tr("Switch"), this);
    switchBtn_->setObjectName(QStringLiteral("switchButton"));
    closeBtn_ = new QPushButton(tr("Close"), this);
    closeBtn_->setObjectName(QStringLiteral("closeButton"));
    for (QPushButton *button : {captureBtn_, switchBtn_, closeBtn_})
        button->setFixedSize(60, 30);

    // The picture area: the window's own background (no renderer).
    auto *picture = new QWidget(this);
    picture->setMouseTracking(true);
    // No extra labels go in, hence the empty list; the labels that come back are kept so that
    // showButtons can switch them together with the buttons.
    frameLabels_ = layCameraWindowFrame(this, {}, picture, {switchBtn_, captureBtn_, closeBtn_}).toVector();

    // Starts bare, as if the pointer were outside; the first enterEvent brings the controls up.
    showButtons(false);
    setMouseTracking(true);
    connect(captureBtn_, &QPushButton::clicked, this, &SecCameraVideoDialog::captureClicked);
    connect(switchBtn_, &QPushButton::clicked, this, &SecCameraVideoDialog::switchClicked);
    connect(closeBtn_, &QPushButton::clicked, this, &QDialog::close);
}

void SecCameraVideoDialog::showButtons(bool show)
{
    for (QPushButton *button : {captureBtn_, switchBtn_, closeBtn_})
        button->setVisible(show);
    for (QLabel *label : frameLabels_)
        label->setVisible(show);
}

void SecCameraVideoDialog::enterEvent(QEvent *event)
{
    showButtons(true);
    QDialog::enterEvent(event);
}

void SecCameraVideoDialog::leaveEvent(QEvent *event)
{
    showButtons(false);
    QDialog::leaveEvent(event);
}

}  // namespace pictor
