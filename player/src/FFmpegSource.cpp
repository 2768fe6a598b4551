/*
 * Opens a device, file or network URL with FFmpeg and hands out decoded pictures one read() at a
 * time. open() chooses the demuxer, prefers a video stream, accepts audio alone for media that is
 * not a device, and opens the decoder. read() first asks the decoder for a waiting picture, then
 * reads one packet, feeds it and calls receive(). Callers repeat it: Packet means call again,
 * Again means no data has arrived yet. seek() clears the end state so reading can go on. The
 * interrupt state is borrowed and must outlive the source.
 */
#include "FFmpegSource.h"

#include "FormatOptions.h"
#include "InterruptState.h"
#include "PlayerLog.h"

#include "FrameSlot.h"

#include "capture/CameraControls.h"

#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
}

namespace liveplay::detail {

namespace {

// Several players may open sources from different threads; call_once makes the later ones wait
// until the first has finished registering.
void registerDevicesOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        avdevice_register_all();
        avformat_network_init();
    });
}

int64_t toUs(int64_t ts, AVRational timeBase)
{
    // The missing-timestamp marker is an ordinary integer to the rescaling, so it is mapped before
    // the arithmetic. Otherwise 45000 in a 1/90000 time base becomes 500000 microseconds.
    if (ts == AV_NOPTS_VALUE)
        return kNoTimestamp;
    return av_rescale_q(ts, timeBase, AVRational{1, 1000000});
}

} // namespace

FFmpegSource::FFmpegSource() = default;

FFmpegSource::~FFmpegSource()
{
    close();
}

// Also the clean-up for a half-finished open(): the FFmpeg free functions accept null and reset
// the pointers they are given, so it can run again from the destructor.
void FFmpegSource::close()
{
    m_controls.reset();
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_codec);
    if (m_format)
        avformat_close_input(&m_format);
}

bool FFmpegSource::open(const SourceConfig& config, AVError* error)
{
    if (!config.url.valid || !config.interrupt) {
        *error = AVError(AVError::OpenError, QStringLiteral("invalid media URL"));
        return false;
    }
    registerDevicesOnce();
    m_interrupt = config.interrupt;
    m_live = config.url.isLive();

    const AVInputFormat* inputFormat = nullptr;
    if (!config.url.inputFormat.isEmpty()) {
        // Stays null for a URL without an input format, which lets FFmpeg detect the format by
        // itself.
        inputFormat = av_find_input_format(config.url.inputFormat.toUtf8().constData());
        if (!inputFormat) {
            *error = AVError(AVError::OpenError,
                             QStringLiteral("unknown input format \"%1\"").arg(config.url.inputFormat));
            return false;
        }
    }

    const FormatOptions prepared = FormatOptions::fromHash(config.options);
    for (const QString& note : prepared.leftOut) {
        if (firstTimeSeen(QStringLiteral("leftout:") + note))
            qCInfo(lcPlayer, "option %s left out of the input options", qUtf8Printable(note));
    }

    // Allocated by hand because the interrupt callback must be in place before
    // avformat_open_input() starts to block.
    m_format = avformat_alloc_context();
    if (!m_format) {
        *error = AVError(AVError::OpenError, QStringLiteral("out of memory"), AVERROR(ENOMEM));
        return false;
    }
    m_format->interrupt_callback.callback = &InterruptState::callback;
    m_format->interrupt_callback.opaque = m_interrupt;
    // Live devices are polled so that stop() never waits on a frozen camera.
    if (m_live)
        m_format->flags |= AVFMT_FLAG_NONBLOCK;

    AVDictionary* dict = prepared.toDictionary();
    const QByteArray name = config.url.name.toUtf8();
    m_interrupt->beginOperation();
    int rc = avformat_open_input(&m_format, name.constData(), inputFormat, &dict);
    m_interrupt->endOperation();
    const QString formatName = config.url.inputFormat.isEmpty()
        ? QStringLiteral("auto") : config.url.inputFormat;
    // After a successful open the dictionary holds only the options nobody used, which is why it
    // is logged before being freed.
    if (rc >= 0)
        logUnconsumedOnce(formatName, dict);
    av_dict_free(&dict);
    if (rc < 0) {
        m_format = nullptr;   // freed by avformat_open_input
        // The interrupt callback ends a call with AVERROR_EXIT both on stop and on timeout; if no
        // abort was requested, it was the timeout.
        const bool timeout = !m_interrupt->aborted() && rc == AVERROR_EXIT;
        *error = AVError(timeout ? AVError::TimeoutError : AVError::OpenError,
                         QStringLiteral("cannot open \"%1\"").arg(config.url.name), rc);
        return false;
    }

    // v4l2 describes its stream in the header; probing would only cost frames.
    if (!m_live || m_format->nb_streams == 0 || m_format->streams[0]->codecpar->codec_id == AV_CODEC_ID_NONE) {
        m_interrupt->beginOperation();
        rc = avformat_find_stream_info(m_format, nullptr);
        m_interrupt->endOperation();
        if (rc < 0) {
            *error = AVError(AVError::OpenError, QStringLiteral("cannot read stream information"), rc);
            close();
            return false;
        }
    }

    m_videoStream = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (m_videoStream < 0) {
        // Audio is looked for only when there is no video, and a device without video is still
        // refused.
        m_audioStream = av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (m_audioStream < 0 || config.url.device) {
            *error = AVError(AVError::StreamNotFound,
                             QStringLiteral("no video stream in \"%1\"").arg(config.url.name));
            close();
            return false;
        }
    }

    // FFmpeg counts the duration in microseconds, so 12500000 becomes 12500 ms; an unknown length
    // leaves the member untouched.
    if (m_format->duration != AV_NOPTS_VALUE && m_format->duration > 0)
        m_durationMs = av_rescale(m_format->duration, 1000, AV_TIME_BASE);

    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (!m_packet || !m_frame) {
        *error = AVError(AVError::OpenError, QStringLiteral("out of memory"), AVERROR(ENOMEM));
        close();
        return false;
    }
    // m_codec stays null from here on, and the other methods test it before using the decoder.
    if (m_videoStream < 0)
        return true;   // audio-only media: read for position, nothing to show

    const AVCodecParameters* par = m_format->streams[m_videoStream]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
    if (!decoder) {
        *error = AVError(AVError::CodecError, QStringLiteral("no decoder for \"%1\"")
                         .arg(QString::fromUtf8(avcodec_get_name(par->codec_id))));
        close();
        return false;
    }
    m_codec = avcodec_alloc_context3(decoder);
    if (!m_codec) {
        *error = AVError(AVError::CodecError, QStringLiteral("out of memory"), AVERROR(ENOMEM));
        close();
        return false;
    }
    rc = avcodec_parameters_to_context(m_codec, par);
    if (rc >= 0) {
        // Tells the decoder the unit of the packet timestamps, which it needs to work with them
        // correctly.
        m_codec->pkt_timebase = m_format->streams[m_videoStream]->time_base;
        if (prepared.lowDelay)
            m_codec->flags |= AV_CODEC_FLAG_LOW_DELAY;
        if (m_live || prepared.lowDelay) {
            // Frame threads hold frames back: decode on the worker itself.
            m_codec->thread_count = 1;
        }
        rc = avcodec_open2(m_codec, decoder, nullptr);
    }
    if (rc < 0) {
        *error = AVError(AVError::CodecError, QStringLiteral("cannot open the \"%1\" decoder")
                         .arg(QString::fromUtf8(decoder->name)), rc);
        close();
        return false;
    }
    // The camera's own controls, through the capture library.
    if (!config.url.cameraNode.isEmpty())
        m_controls = capture::openCameraControls(config.url.cameraNode.toStdString());
    return true;
}

bool FFmpegSource::canSeek() const
{
    // Inputs without a byte stream, such as devices, have a null pb, so it is tested before its
    // seekable flags.
    return m_format && !m_live && m_format->pb && (m_format->pb->seekable & AVIO_SEEKABLE_NORMAL);
}

bool FFmpegSource::seek(int64_t positionMs)
{
    if (!canSeek())
        return false;
    if (positionMs < 0)
        positionMs = 0;
    if (m_durationMs > 0 && positionMs > m_durationMs)
        positionMs = m_durationMs;
    // Stream index -1 below means the time is given in AV_TIME_BASE units: 2500 ms becomes
    // 2500000.
    const int64_t ts = av_rescale(positionMs, AV_TIME_BASE, 1000);
    m_interrupt->beginOperation();
    // The target is also the upper limit, so the seek lands at or before the wanted position,
    // never after it.
    const int rc = avformat_seek_file(m_format, -1, INT64_MIN, ts, ts, 0);
    m_interrupt->endOperation();
    if (rc < 0)
        return false;
    // Drops pictures still held from the old position. It also ends the decoder's drain state,
    // without which it would refuse packets after the end was reached.
    if (m_codec)
        avcodec_flush_buffers(m_codec);
    m_draining = false;
    return true;
}

// Takes at most one picture out of the decoder. Packet means it needs more input, End that it is
// fully drained. Without wantImage the costly conversion is skipped, but the timestamp is still
// set, so the position keeps moving.
ReadStatus FFmpegSource::receive(SourceFrame* frame, bool wantImage, AVError* error)
{
    const int rc = avcodec_receive_frame(m_codec, m_frame);
    if (rc == AVERROR(EAGAIN))
        return ReadStatus::Packet;
    if (rc == AVERROR_EOF)
        return ReadStatus::End;
    if (rc < 0) {
        *error = AVError(AVError::ReadError, QStringLiteral("decoding failed"), rc);
        return ReadStatus::Error;
    }
    frame->ptsUs = toUs(m_frame->best_effort_timestamp, m_format->streams[m_videoStream]->time_base);
    frame->image = QImage();
    if (wantImage) {
        frame->image = m_converter.convert(m_frame);
        if (frame->image.isNull()) {
            // Released on this early return as well, so the decoder gets its buffer back.
            av_frame_unref(m_frame);
            *error = AVError(AVError::CodecError, QStringLiteral("cannot convert the decoded picture"));
            return ReadStatus::Error;
        }
    }
    av_frame_unref(m_frame);
    return ReadStatus::Frame;
}

ReadStatus FFmpegSource::read(SourceFrame* frame, bool wantImage, AVError* error)
{
    if (!m_format) {
        *error = AVError(AVError::ReadError, QStringLiteral("not open"));
        return ReadStatus::Error;
    }
    // A decoder may hold more than one picture per packet, and gives out the
    // rest at the end.
    if (m_codec) {
        // A picture returned from here came from an earlier packet, so readTimeUs is left as the
        // caller passed it.
        const ReadStatus pending = receive(frame, wantImage, error);
        if (pending == ReadStatus::Frame || pending == ReadStatus::Error)
            return pending;
        // Once draining, there are no packets left to read, so each further call gives End until a
        // seek succeeds.
        if (pending == ReadStatus::End || m_draining)
            return ReadStatus::End;
    } else if (m_draining) {
        return ReadStatus::End;
    }

    m_interrupt->beginOperation();
    int rc = av_read_frame(m_format, m_packet);
    m_interrupt->endOperation();
    // Taken right after the read, so a latency measured from it includes decoding and conversion.
    frame->readTimeUs = FrameSlot::nowUs();
    if (rc == AVERROR(EAGAIN))
        return ReadStatus::Again;
    if (rc == AVERROR_EOF) {
        // Remembered so that later calls collect the remaining pictures without reading again.
        m_draining = true;
        if (m_codec) {
            // A null packet tells the decoder that no more input follows, so it releases the
            // pictures it was holding back.
            avcodec_send_packet(m_codec, nullptr);
            const ReadStatus last = receive(frame, wantImage, error);
            // A drained decoder that asks for input can get none, so this counts as the end.
            return last == ReadStatus::Packet ? ReadStatus::End : last;
        }
        return ReadStatus::End;
    }
    if (rc < 0) {
        const bool timeout = !m_interrupt->aborted() && rc == AVERROR_EXIT;
        *error = AVError(timeout ? AVError::TimeoutError : AVError::ReadError,
                         QStringLiteral("reading failed"), rc);
        return ReadStatus::Error;
    }

    // With audio alone m_videoStream is negative and matches no packet, so the decoder calls below
    // are never reached with a null m_codec.
    if (m_packet->stream_index != m_videoStream) {
        if (m_packet->stream_index == m_audioStream) {
            const AVStream* st = m_format->streams[m_audioStream];
            frame->ptsUs = toUs(m_packet->pts, st->time_base);
            // The position is the end of the packet: in a 1/48000 time base, pts 48000 and
            // duration 1024 give 1000000 + 21333 microseconds.
            if (frame->ptsUs != kNoTimestamp && m_packet->duration > 0)
                frame->ptsUs += toUs(m_packet->duration, st->time_base);
        }
        av_packet_unref(m_packet);
        return ReadStatus::Packet;
    }
    rc = avcodec_send_packet(m_codec, m_packet);
    // The decoder keeps its own reference to the data, so the packet can be released whether or
    // not it was accepted.
    av_packet_unref(m_packet);
    if (rc < 0 && rc != AVERROR(EAGAIN)) {
        // A broken packet from a camera is skipped, not fatal.
        if (firstTimeSeen(QStringLiteral("badpacket")))
            qCWarning(lcPlayer, "skipping a packet the decoder refused: %s",
                      qUtf8Printable(AVError::ffmpegErrorString(rc)));
        return ReadStatus::Packet;
    }
    // Often gives Packet for the first packets, since a decoder may need several before its first
    // picture.
    return receive(frame, wantImage, error);
}

} // namespace liveplay::detail
