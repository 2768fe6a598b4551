/*
 * Feeds the player from a capture library frame source. open() turns the options into a
 * dictionary, takes the frame size from it, logs the entries left over, then opens and starts the
 * device and fetches its controls. read() waits briefly for a frame and reports Frame, Again or
 * Error, using the controls to tell a quiet camera from a disconnected one.
 */
#include "VirtualCameraSource.h"

#include "FormatOptions.h"
#include "FrameSlot.h"
#include "InterruptState.h"

#include "capture/CameraControls.h"
#include "capture/FrameSource.h"

#include <cerrno>

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/parseutils.h>
}

namespace liveplay::detail {

namespace {

// Upper bound in milliseconds on one wait in read(), so the caller gets control back regularly
// even when no frame arrives.
constexpr int kFrameWaitMs = 20;

} // namespace

VirtualCameraSource::VirtualCameraSource(std::string node) : m_node(std::move(node)) {}

VirtualCameraSource::~VirtualCameraSource()
{
    if (m_source)
        m_source->stop();
}

bool VirtualCameraSource::open(const SourceConfig& config, AVError* error)
{
    if (!config.interrupt) {
        *error = AVError(AVError::OpenError, QStringLiteral("no interrupt state"));
        return false;
    }
    m_interrupt = config.interrupt;
    const FormatOptions prepared = FormatOptions::fromHash(config.options);
    // Both stay 0 and are passed on like that when the options name no video_size.
    int width = 0, height = 0;
    AVDictionary* unused = prepared.toDictionary();
    if (const AVDictionaryEntry* size = av_dict_get(unused, "video_size", nullptr, 0)) {
        if (av_parse_video_size(&width, &height, size->value) < 0) {
            av_dict_free(&unused);
            *error = AVError(AVError::OpenError, QStringLiteral("invalid video_size \"%1\"")
                             .arg(QString::fromUtf8(size->value)), AVERROR(EINVAL));
            return false;
        }
        av_dict_set(&unused, "video_size", nullptr, 0);
    }
    // The camera runs at its format's own rate.
    av_dict_set(&unused, "framerate", nullptr, 0);
    // The size and frame rate entries have been removed by now, so only options with no effect
    // here are logged.
    logUnconsumedOnce(QStringLiteral("virtual"), unused);
    av_dict_free(&unused);

    std::string why;
    m_source = capture::FrameSource::open(m_node, width, height, &why);
    // A source that opens but does not start is dropped again, which lets read() treat a non-null
    // m_source as a running one.
    if (!m_source || !m_source->start()) {
        m_source.reset();
        *error = AVError(AVError::OpenError, QStringLiteral("cannot open \"%1\": %2")
                         .arg(QString::fromStdString(m_node),
                              QString::fromStdString(why.empty() ? std::string("device refused to start") : why)),
                         AVERROR(ENODEV));
        return false;
    }
    m_controls = m_source->openControls();
    return true;
}

ReadStatus VirtualCameraSource::read(SourceFrame* frame, bool wantImage, AVError* error)
{
    if (!m_source) {
        *error = AVError(AVError::ReadError, QStringLiteral("not open"));
        return ReadStatus::Error;
    }
    if (!m_source->waitForFrame(kFrameWaitMs)) {
        // A timeout alone is no failure. Without controls a disconnection cannot be noticed here,
        // and the answer stays Again.
        if (m_controls && !m_controls->isConnected()) {
            *error = AVError(AVError::ReadError,
                             QStringLiteral("\"%1\" was disconnected").arg(QString::fromStdString(m_node)),
                             AVERROR(ENODEV));
            return ReadStatus::Error;
        }
        return ReadStatus::Again;
    }
    frame->readTimeUs = FrameSlot::nowUs();
    // When no image is wanted the frame is still taken, so it does not count as new on the next
    // read.
    if (!wantImage)
        return m_source->takeLatest() ? ReadStatus::Frame : ReadStatus::Again;
    frame->image = m_source->latestImage(QImage::Format_RGB32);   // also marks the frame taken
    return frame->image.isNull() ? ReadStatus::Again : ReadStatus::Frame;
}

} // namespace liveplay::detail
