/*
 * A frameless window that shows the second camera's picture and does its own moving, resizing and
 * capture button. A press sorts the position into a kind, kept in dragKind until the release: 0
 * moves the window, 1 to 4 resize it and 5 is the capture button. Painting reads the same state
 * and draws the frame and buttons only while the window is active.
 */
#include "scanner/QSecCameraDialog.h"

#include "scanner/CameraWindowRules.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

QSecCameraDialog::QSecCameraDialog(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("secondCameraWindow"));
    setModal(false);
}

QSecCameraDialog::~QSecCameraDialog() = default;

// Only stores the picture. The caller has to ask for the repaint, as DiagramScene::takeSecondFrame
// does.
void QSecCameraDialog::setImage(const QImage &image)
{
    picture = image;
}

void QSecCameraDialog::mousePressEvent(QMouseEvent *event)
{
    // pressKind sees buttonsShown as it was before this press; a press of kind 0 turns it on only
    // afterwards.
    dragKind = scanner::camerawin::pressKind(event->pos(), size(), buttonsShown);
    if (dragKind == 0)
        buttonsShown = true;
    lastMousePos = event->globalPos();
    update();
}

void QSecCameraDialog::mouseMoveEvent(QMouseEvent *event)
{
    // Global positions are used because the window itself moves under the mouse. Each delta is the
    // step since the last event.
    const QPoint now = event->globalPos();
    const QPoint delta = now - lastMousePos;
    if (dragKind == 0)
        move(pos() + delta);
    else if (dragKind >= 1 && dragKind <= 4)
        setGeometry(scanner::camerawin::dragGeometry(dragKind, geometry(), delta));
    lastMousePos = now;
}

void QSecCameraDialog::mouseReleaseEvent(QMouseEvent *event)
{
    // Worked out before dragKind is reset. A capture needs both the press and the release on the
    // button, so sliding off it cancels.
    const bool capture =
        dragKind == 5 && scanner::camerawin::captureButtonRect(size()).contains(event->pos());
    dragKind = -1;
    update();
    if (capture)
        emit captureRequested();
}

void QSecCameraDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width(), h = height();
    if (!picture.isNull())
        painter.drawImage(rect(), picture);
    if (!isActiveWindow()) {
        buttonsShown = false;
        return;
    }
    painter.setPen(Qt::blue);
    // An outline of size 15 covers 16 pixels: at a width of 320 the right squares start at 304 and
    // end on the last pixel, 319.
    for (const QPoint &corner : {QPoint(0, 0), QPoint(0, h - 16), QPoint(w - 16, 0), QPoint(w - 16, h - 16)})
        painter.drawRect(QRect(corner, QSize(15, 15)));
    painter.drawRect(0, 0, w - 1, h - 1);
    const QRect button = scanner::camerawin::captureButtonRect(size());
    if (dragKind == 5)
        painter.drawPixmap(button.translated(2, 2), QPixmap(QStringLiteral(":/images/camera2.png")));
    else
        painter.drawPixmap(button, QPixmap(QStringLiteral(":/images/camera.png")));
}
