#pragma once

#include "MediaUrl.h"
#include "player/AVError.h"

#include <QImage>
#include <QVariantHash>

#include <cstdint>
#include <limits>
#include <memory>

namespace capture {
class CameraControls;
}

namespace liveplay::detail {

class InterruptState;

constexpr int64_t kNoTimestamp = std::numeric_limits<int64_t>::min();

struct SourceFrame
{
    QImage image;                    // Format_RGB32, native size
    int64_t ptsUs = kNoTimestamp;    // presentation time in the source
    int64_t readTimeUs = 0;          // monotonic time its data was read
};

enum class ReadStatus {
    Frame,    // a picture is in the frame
    Packet,   // data without a picture (audio, or a frame still decoding)
    Again,    // nothing yet from a non-blocking source
    End,      // end of the stream
    Error     // failure, described by the error
};

struct SourceConfig
{
    MediaUrl url;
    QVariantHash options;
    InterruptState* interrupt = nullptr;
};

// One opened media source, read on one thread.
class FrameSource
{
public:
    virtual ~FrameSource();

    virtual bool open(const SourceConfig& config, AVError* error) = 0;
    // Reads until a picture, a non-picture packet, the end or an error.
    // With wantImage false a picture is decoded but not converted.
    virtual ReadStatus read(SourceFrame* frame, bool wantImage, AVError* error) = 0;

    virtual int64_t durationMs() const { return 0; }
    virtual bool canSeek() const { return false; }
    virtual bool seek(int64_t positionMs) { (void)positionMs; return false; }
    // The controls of the opened camera; null for other sources.
    virtual std::shared_ptr<capture::CameraControls> cameraControls() const { return nullptr; }
};

std::unique_ptr<FrameSource> createFrameSource(const MediaUrl& url);

} // namespace liveplay::detail
