/*
 * Declares the FrameSource that works through FFmpeg, keeping the demuxer, decoder and converter
 * state of one input between read() calls. createFrameSource() picks it for valid URLs other than
 * the virtual camera, and PlaybackSession reads it on its worker thread.
 */
#pragma once

#include "FrameConverter.h"
#include "FrameSource.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

namespace liveplay::detail {

// A source opened with libavformat and decoded with libavcodec: devices
// (v4l2), lavfi graphs, files and network URLs.
class FFmpegSource : public FrameSource
{
public:
    FFmpegSource();
    ~FFmpegSource() override;

    bool open(const SourceConfig& config, AVError* error) override;
    ReadStatus read(SourceFrame* frame, bool wantImage, AVError* error) override;

    int64_t durationMs() const override { return m_durationMs; }
    bool canSeek() const override;
    bool seek(int64_t positionMs) override;
    std::shared_ptr<capture::CameraControls> cameraControls() const override { return m_controls; }

private:
    ReadStatus receive(SourceFrame* frame, bool wantImage, AVError* error);
    void close();

    // PlaybackSession passes this on as a raw pointer taken from its own shared_ptr, so the state
    // has to outlive the source.
    InterruptState* m_interrupt = nullptr;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    FrameConverter m_converter;
    int m_videoStream = -1;
    int m_audioStream = -1;
    bool m_live = false;
    bool m_draining = false;
    int64_t m_durationMs = 0;
    std::shared_ptr<capture::CameraControls> m_controls;
};

} // namespace liveplay::detail
