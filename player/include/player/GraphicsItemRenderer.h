#pragma once

#include "player/QPainterRenderer.h"

#include <QGraphicsObject>

namespace liveplay {

// A scene item showing a player's picture. Its bounding rectangle is
// (0, 0, rendererWidth, rendererHeight) and follows resizeRenderer().
class GraphicsItemRenderer : public QGraphicsObject, public QPainterRenderer
{
    Q_OBJECT
public:
    explicit GraphicsItemRenderer(QGraphicsItem* parent = nullptr);
    ~GraphicsItemRenderer() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget = nullptr) override;

    QGraphicsItem* graphicsItem() override { return this; }

signals:
    // Emitted on the GUI thread after a new frame was taken for display.
    void frameUpdated();

protected:
    void rendererAboutToResize() override;
    void aspectRatioModeChanged() override;

private:
    void onFrameReady();
};

} // namespace liveplay
