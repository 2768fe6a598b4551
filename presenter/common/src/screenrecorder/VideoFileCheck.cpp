/*
 * Decides through FFmpeg whether a video file is whole, and names the first problem if it is not.
 * checkVideoFile() wants a video stream and a real duration, compares the index with the file
 * size, then reads the packets to the end and compares the time they reach with the announced
 * length. With VideoCheckDepth::Decode each video packet also goes through a decoder, and drain()
 * counts the pictures. One VideoCheck gathers the results, and broken() turns it into the answer
 * at the test that fails.
 */
#include "presenter/VideoFileCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/mathematics.h>
}

namespace recording {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("recording::VideoFileCheck", text);
}

QString avText(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return QString::fromUtf8(text);
}

// FFmpeg polls this during blocking input calls and gives up when it returns 1; with a null flag
// the check cannot be cancelled.
int interrupted(void *opaque)
{
    const auto *cancel = static_cast<const std::atomic<bool> *>(opaque);
    return cancel && cancel->load() ? 1 : 0;
}

// The FFmpeg functions want the address of a pointer and set it to null; they get the deleter's
// own copy, which unique_ptr does not need back.
struct InputCloser {
    void operator()(AVFormatContext *f) const { avformat_close_input(&f); }
};
struct CodecFreer {
    void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct PacketFreer {
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct FrameFreer {
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};

VideoCheck broken(const QString &problem, const VideoCheck &soFar = VideoCheck())
{
    VideoCheck check = soFar;
    check.whole = false;
    check.problem = problem;
    return check;
}

// Takes every picture the decoder has ready; false on an error or a picture
// it had to patch over.
bool drain(AVCodecContext *codec, AVFrame *frame, VideoCheck &check)
{
    for (;;) {
        const int got = avcodec_receive_frame(codec, frame);
        // EAGAIN means the decoder wants another packet, EOF that it has been flushed empty; both
        // end the loop normally.
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
            return true;
        if (got < 0) {
            check.problem = tr("a picture does not decode (%1)").arg(avText(got));
            return false;
        }
        // Read before av_frame_unref(), which resets the fields of the frame.
        const bool damaged = frame->decode_error_flags != 0 || (frame->flags & AV_FRAME_FLAG_CORRUPT);
        av_frame_unref(frame);
        if (damaged) {
            check.problem = tr("a picture is damaged");
            return false;
        }
        ++check.pictures;
    }
}

}  // namespace

VideoCheck checkVideoFile(const QString &path, VideoCheckDepth depth, const std::atomic<bool> *cancel)
{
    VideoCheck check;
    if (path.isEmpty() || !QFile::exists(path))
        return broken(tr("the file is missing"));

    AVFormatContext *raw = avformat_alloc_context();
    if (!raw)
        return broken(tr("out of memory"));
    // Set before the opening, so that a cancel can also break off an open that blocks.
    raw->interrupt_callback.callback = interrupted;
    raw->interrupt_callback.opaque = const_cast<std::atomic<bool> *>(cancel);
    raw->error_recognition = AV_EF_CRCCHECK | AV_EF_BITSTREAM | AV_EF_BUFFER | AV_EF_EXPLODE;
    const int opened = avformat_open_input(&raw, QFile::encodeName(path).constData(), nullptr, nullptr);
    if (opened < 0)  // frees the context
        return broken(tr("it does not open as a video (%1)").arg(avText(opened)));
    // Owned only from here: a failed open has already freed the context, and a unique_ptr made
    // earlier would free it again.
    std::unique_ptr<AVFormatContext, InputCloser> input(raw);
    const int found = avformat_find_stream_info(input.get(), nullptr);
    if (found < 0)
        return broken(tr("its streams cannot be read (%1)").arg(avText(found)));
    const int video = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0)
        return broken(tr("it holds no video"));
    AVStream *stream = input->streams[video];

    // A length guessed from the size is no length: the file never got its index.
    if (input->duration == AV_NOPTS_VALUE || input->duration <= 0 ||
        input->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE)
        return broken(tr("it has no duration"));
    // AV_TIME_BASE is 1000000 ticks a second, so the divisor is 1000: 12345678 becomes 12345 ms.
    check.durationMs = input->duration / (AV_TIME_BASE / 1000);

    // Stays null unless the depth is Decode; the packet loop below tests this pointer instead of
    // the depth.
    std::unique_ptr<AVCodecContext, CodecFreer> codec;
    if (depth == VideoCheckDepth::Decode) {
        const AVCodec *decoder = avcodec_find_decoder(stream->codecpar->codec_id);
        if (!decoder)
            return broken(tr("its video has no decoder here"), check);
        codec.reset(avcodec_alloc_context3(decoder));
        if (!codec || avcodec_parameters_to_context(codec.get(), stream->codecpar) < 0)
            return broken(tr("out of memory"), check);
        codec->err_recognition = AV_EF_CRCCHECK | AV_EF_BITSTREAM | AV_EF_BUFFER | AV_EF_EXPLODE;
        // The pictures are not looked at: the deblocking is skipped, the
        // bitstream is still read whole.
        codec->skip_loop_filter = AVDISCARD_ALL;
        codec->thread_count = qBound(1, QThread::idealThreadCount(), 4);
        const int codecOpened = avcodec_open2(codec.get(), decoder, nullptr);
        if (codecOpened < 0)
            return broken(tr("its video decoder does not start (%1)").arg(avText(codecOpened)), check);
    }

    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    if (!packet || !frame)
        return broken(tr("out of memory"), check);
    // Every packet the index names lies inside the file: a file cut after its
    // index was written (a full disk) promises what it no longer holds.
    const int64_t fileSize = input->pb ? avio_size(input->pb) : -1;
    // An unknown size skips this test instead of failing the file.
    if (fileSize > 0) {
        for (unsigned i = 0; i < input->nb_streams; ++i) {
            AVStream *s = input->streams[i];
            const int entries = avformat_index_get_entries_count(s);
            for (int e = 0; e < entries; ++e) {
                const AVIndexEntry *entry = avformat_index_get_entry(s, e);
                // In a file of 1000 bytes an entry at 900 with 200 bytes ends at 1100 and fails;
                // one that ends at exactly 1000 passes.
                if (entry && entry->pos + entry->size > fileSize)
                    return broken(tr("it is cut short (its index reaches beyond its end)"), check);
            }
        }
    }

    qint64 packets = 0;
    int64_t lastEnd = AV_NOPTS_VALUE;  // the end of the last video packet, in the stream's time base
    for (;;) {
        if (cancel && cancel->load())
            return broken(tr("the check was stopped"), check);
        const int read = av_read_frame(input.get(), packet.get());
        if (read == AVERROR_EOF)
            break;
        if (read < 0)
            return broken(tr("it cannot be read to its end (%1)").arg(avText(read)), check);
        // Both values are read before av_packet_unref() clears the packet. The corrupt flag counts
        // for every stream, the rest only for the video.
        const bool ours = packet->stream_index == video;
        const bool corrupt = packet->flags & AV_PKT_FLAG_CORRUPT;
        if (corrupt) {
            av_packet_unref(packet.get());
            return broken(tr("it ends in the middle of a picture"), check);
        }
        if (ours) {
            ++packets;
            const int64_t at = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            // Packets come in decoding order, so times can step back and the largest end is kept:
            // starts 0, 3, 1, 2 with duration 1 give ends 1, 4, 2, 3, and lastEnd stays 4.
            if (at != AV_NOPTS_VALUE && (lastEnd == AV_NOPTS_VALUE || at + packet->duration > lastEnd))
                lastEnd = at + packet->duration;
            if (codec) {
                // The decoder holds its own reference to the data it needs, so the packet can be
                // released at once. drain() then empties the decoder, which leaves it ready for
                // the next packet.
                const int sent = avcodec_send_packet(codec.get(), packet.get());
                av_packet_unref(packet.get());
                if (sent < 0 && sent != AVERROR(EAGAIN))
                    return broken(tr("a picture does not decode (%1)").arg(avText(sent)), check);
                if (!drain(codec.get(), frame.get(), check))
                    return broken(check.problem, check);
                continue;
            }
        }
        av_packet_unref(packet.get());
    }
    if (codec) {
        // A null packet starts the flush: pictures held back for reordering or by decoder threads
        // come out only now and would otherwise be missing from the count.
        const int flushed = avcodec_send_packet(codec.get(), nullptr);
        if (flushed < 0 && flushed != AVERROR_EOF)
            return broken(tr("a picture does not decode (%1)").arg(avText(flushed)), check);
        if (!drain(codec.get(), frame.get(), check))
            return broken(check.problem, check);
    } else {
        check.pictures = packets;
    }
    if (packets == 0 || check.pictures == 0)
        return broken(tr("it holds no pictures"), check);
    // The pictures reach the length the header announces (a second's slack:
    // a recorder may leave out pictures that did not change).
    if (lastEnd != AV_NOPTS_VALUE) {
        // A stream may not start at 0. With a time base of 1/90000, a start of 45000 and a last
        // end of 945000 leave 900000 ticks, which is 10000 ms.
        const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        const qint64 reachedMs = av_rescale_q(lastEnd - start, stream->time_base, AVRational{1, 1000});
        // The stream's own length goes first, since the container's can be set by a longer sound
        // track.
        const qint64 announcedMs = stream->duration != AV_NOPTS_VALUE && stream->duration > 0
                                       ? av_rescale_q(stream->duration, stream->time_base, AVRational{1, 1000})
                                       : check.durationMs;
        // With 12000 ms announced, 11000 ms reached still passes and 10999 fails.
        if (reachedMs + 1000 < announcedMs)
            return broken(tr("its pictures end at %1 s of its %2 s").arg(reachedMs / 1000.0, 0, 'f', 1)
                              .arg(announcedMs / 1000.0, 0, 'f', 1),
                          check);
    }
    check.whole = true;
    return check;
}

}  // namespace recording
