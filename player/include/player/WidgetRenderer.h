#pragma once

#include "player/QPainterRenderer.h"

#include <QWidget>

namespace liveplay {

// A widget showing a player's picture; the renderer size is the widget size.
class WidgetRenderer : public QWidget, public QPainterRenderer
{
    Q_OBJECT
public:
    explicit WidgetRenderer(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~WidgetRenderer() override;

    QWidget* widget() override { return this; }

signals:
    // Emitted on the GUI thread after a new frame was taken for display.
    void frameUpdated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void rendererResized() override;
    void aspectRatioModeChanged() override;

private:
    void onFrameReady();
};

} // namespace liveplay
