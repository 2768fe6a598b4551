#pragma once

#include "player/VideoRenderer.h"

#include <QPixmap>

class QPainter;

namespace liveplay {

// A renderer that draws with QPainter and can hand out what it shows.
class QPainterRenderer : public VideoRenderer
{
public:
    // The frame last received, at its native size; null before the first
    // frame. GUI thread only.
    QPixmap GetCurrentFrame() const;

protected:
    QPainterRenderer() = default;

    // Fills the renderer area black and draws the newest frame into videoRect().
    void paintFrame(QPainter* painter);
};

} // namespace liveplay
