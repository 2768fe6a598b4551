/*
 * Shows frames in a graphics scene item. The slot's callback only queues a call to the item's
 * thread, where onFrameReady() takes the frame and requests a repaint.
 */
#include "player/GraphicsItemRenderer.h"

#include "FrameSlot.h"

#include <QPainter>

namespace liveplay {

GraphicsItemRenderer::GraphicsItemRenderer(QGraphicsItem* parent) : QGraphicsObject(parent)
{
    frameSlot()->setNotify([this] {
        QMetaObject::invokeMethod(this, [this] { onFrameReady(); }, Qt::QueuedConnection);
    });
}

GraphicsItemRenderer::~GraphicsItemRenderer()
{
    // The callback captures this, so frames are detached before the base classes are destroyed.
    detachFrames();
}

QRectF GraphicsItemRenderer::boundingRect() const
{
    return QRectF(0, 0, rendererWidth(), rendererHeight());
}

void GraphicsItemRenderer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    paintFrame(painter);
}

void GraphicsItemRenderer::rendererAboutToResize()
{
    // Has to come before boundingRect() changes, or the scene's index goes stale.
    prepareGeometryChange();
}

void GraphicsItemRenderer::aspectRatioModeChanged()
{
    update();
}

void GraphicsItemRenderer::onFrameReady()
{
    takeFrame();
    update();
    emit frameUpdated();
}

} // namespace liveplay
