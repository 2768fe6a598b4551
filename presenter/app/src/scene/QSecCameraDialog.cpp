/*
 * A frameless, always-on-top tool window that lays a picture label and a video widget over each
 * other; the video starts hidden, so the picture set with setImage shows first.
 */
#include "pictor/QSecCameraDialog.h"

#include "player/WidgetRenderer.h"

#include <QLabel>
#include <QResizeEvent>

QSecCameraDialog::QSecCameraDialog(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setObjectName(QStringLiteral("secondCameraWindow"));
    m_placeholder = new QLabel(this);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setScaledContents(true);
    m_video = new liveplay::WidgetRenderer(this);
    m_video->setObjectName(QStringLiteral("secondCameraVideo"));
    m_video->setOutAspectRatioMode(liveplay::VideoRenderer::VideoAspectRatio);
    m_video->hide();
}

QSecCameraDialog::~QSecCameraDialog() = default;

void QSecCameraDialog::setImage(const QPixmap &pixmap)
{
    m_image = pixmap;
    m_placeholder->setPixmap(pixmap);
}

void QSecCameraDialog::showButtons(bool on)
{
    m_buttonsShown = on;
}

void QSecCameraDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Neither child is in a layout, so both are stretched by hand here to the full client area.
    m_placeholder->setGeometry(rect());
    m_video->setGeometry(rect());
}
