/*
 * Keeps the state a renderer needs between frames: its size, its aspect mode and a FrameSlot that
 * the images pass through. receiveFrame() pushes an image stamped with the current time,
 * takeFrame() acknowledges it, and the current image, frame size and counters are read back from
 * the slot. A changed size or aspect mode is announced through hooks.
 */
#include "player/VideoRenderer.h"

#include "FrameSlot.h"

namespace liveplay {

QRect fittedVideoRect(const QSize& frameSize, const QSize& rendererSize, bool keepVideoAspect)
{
    if (rendererSize.isEmpty())
        return QRect();
    if (!keepVideoAspect || frameSize.isEmpty())
        return QRect(QPoint(0, 0), rendererSize);
    // Compare aspect ratios in 64-bit integers to avoid rounding drift.
    const int64_t fw = frameSize.width(), fh = frameSize.height();
    const int64_t rw = rendererSize.width(), rh = rendererSize.height();
    int64_t w = rw, h = rh;
    // Cross-multiplied aspect test. A 1920x1080 frame in 800x800 gives 1536000 > 864000, so h =
    // (864000 + 960) / 1920 = 450, placed at y = 175.
    if (fw * rh > rw * fh)
        h = (rw * fh + fw / 2) / fw;   // frame is wider: full width
    else
        w = (rh * fw + fh / 2) / fh;   // frame is taller: full height
    // Extreme shapes can round to 0: a 4000x1 frame in 100x100 gives h = 2100 / 4000 = 0.
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    return QRect(int((rw - w) / 2), int((rh - h) / 2), int(w), int(h));
}

VideoRenderer::VideoRenderer() : m_slot(std::make_shared<detail::FrameSlot>()) {}

VideoRenderer::~VideoRenderer()
{
    m_slot->detach();
}

void VideoRenderer::detachFrames()
{
    m_slot->detach();
}

void VideoRenderer::setOutAspectRatioMode(OutAspectRatioMode mode)
{
    if (mode == m_aspectMode)
        return;
    m_aspectMode = mode;
    aspectRatioModeChanged();
}

void VideoRenderer::resizeRenderer(int width, int height)
{
    const QSize size(qMax(0, width), qMax(0, height));
    if (size == m_rendererSize)
        return;
    // This hook still sees the old size; rendererResized() sees the new one.
    rendererAboutToResize();
    m_rendererSize = size;
    rendererResized();
}

bool VideoRenderer::setContrast(qreal value)
{
    m_contrast = value;
    return true;
}

bool VideoRenderer::setSaturation(qreal value)
{
    m_saturation = value;
    return true;
}

QSize VideoRenderer::videoFrameSize() const
{
    return m_slot->latestSize();
}

QRect VideoRenderer::videoRect() const
{
    return fittedVideoRect(videoFrameSize(), m_rendererSize, m_aspectMode == VideoAspectRatio);
}

QImage VideoRenderer::currentImage() const
{
    return m_slot->latest();
}

uint64_t VideoRenderer::framesReceived() const { return m_slot->delivered(); }
uint64_t VideoRenderer::framesDropped() const { return m_slot->dropped(); }
int64_t VideoRenderer::lastFrameLatencyUs() const { return m_slot->lastLatencyUs(); }

void VideoRenderer::receiveFrame(const QImage& frame)
{
    m_slot->push(frame, detail::FrameSlot::nowUs());
}

QImage VideoRenderer::takeFrame()
{
    return m_slot->acknowledge();
}

} // namespace liveplay
