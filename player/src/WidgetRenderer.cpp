/*
 * Shows the player's frames in a QWidget. A frame notification is queued to the widget's thread,
 * where onFrameReady() takes the frame, schedules a repaint and emits frameUpdated().
 */
#include "player/WidgetRenderer.h"

#include "FrameSlot.h"

#include <QPainter>
#include <QResizeEvent>

namespace liveplay {

WidgetRenderer::WidgetRenderer(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    // Qt may skip clearing the background because paintFrame() covers the whole area, with black
    // bars where needed.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resizeRenderer(size());
    frameSlot()->setNotify([this] {
        QMetaObject::invokeMethod(this, [this] { onFrameReady(); }, Qt::QueuedConnection);
    });
}

WidgetRenderer::~WidgetRenderer()
{
    detachFrames();
}

void WidgetRenderer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFrame(&painter);
}

void WidgetRenderer::resizeEvent(QResizeEvent* event)
{
    resizeRenderer(event->size());
    QWidget::resizeEvent(event);
}

void WidgetRenderer::rendererResized()
{
    update();
}

void WidgetRenderer::aspectRatioModeChanged()
{
    update();
}

void WidgetRenderer::onFrameReady()
{
    takeFrame();
    update();
    emit frameUpdated();
}

} // namespace liveplay
