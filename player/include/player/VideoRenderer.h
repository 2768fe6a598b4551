#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>

class QWidget;
class QGraphicsItem;

namespace liveplay {

namespace detail { class FrameSlot; }

// Where a frame of frameSize is drawn inside a renderer of rendererSize:
// the whole renderer, or the largest centred rectangle with the frame's
// aspect ratio.
QRect fittedVideoRect(const QSize& frameSize, const QSize& rendererSize, bool keepVideoAspect);

// Base of the renderers. A player hands each renderer the newest decoded
// frame from its worker thread; the renderer repaints on the GUI thread.
class VideoRenderer
{
public:
    enum OutAspectRatioMode { RendererAspectRatio, VideoAspectRatio };

    virtual ~VideoRenderer();
    VideoRenderer(const VideoRenderer&) = delete;
    VideoRenderer& operator=(const VideoRenderer&) = delete;

    void setOutAspectRatioMode(OutAspectRatioMode mode);
    OutAspectRatioMode outAspectRatioMode() const { return m_aspectMode; }

    void resizeRenderer(int width, int height);
    void resizeRenderer(const QSize& size) { resizeRenderer(size.width(), size.height()); }
    QSize rendererSize() const { return m_rendererSize; }
    int rendererWidth() const { return m_rendererSize.width(); }
    int rendererHeight() const { return m_rendererSize.height(); }

    // Picture adjustments are kept for the owner; the camera applies them.
    bool setContrast(qreal value);
    qreal contrast() const { return m_contrast; }
    bool setSaturation(qreal value);
    qreal saturation() const { return m_saturation; }

    // Size of the newest frame received (empty before the first one).
    QSize videoFrameSize() const;
    // Where the newest frame is drawn, in renderer coordinates.
    QRect videoRect() const;

    // Newest frame received, thread-safe; null before the first one.
    QImage currentImage() const;
    // Frames received, frames replaced before the renderer took them, and the
    // time from reading the last taken frame to its hand-over, microseconds.
    uint64_t framesReceived() const;
    uint64_t framesDropped() const;
    int64_t lastFrameLatencyUs() const;

    // May be called from any thread: keeps the frame and schedules a repaint.
    void receiveFrame(const QImage& frame);

    virtual QWidget* widget() { return nullptr; }
    virtual QGraphicsItem* graphicsItem() { return nullptr; }

    std::shared_ptr<detail::FrameSlot> frameSlot() const { return m_slot; }

protected:
    VideoRenderer();

    // Called on the GUI thread around a size change.
    virtual void rendererAboutToResize() {}
    virtual void rendererResized() {}
    virtual void aspectRatioModeChanged() {}

    // Renderers call this from their destructor: no frame is accepted after it.
    void detachFrames();
    // Takes the pending frame; called by the renderer's queued update.
    QImage takeFrame();

private:
    std::shared_ptr<detail::FrameSlot> m_slot;
    OutAspectRatioMode m_aspectMode = RendererAspectRatio;
    QSize m_rendererSize;
    qreal m_contrast = 0;
    qreal m_saturation = 0;
};

} // namespace liveplay
