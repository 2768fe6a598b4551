/*
 * Writes an AVI file with FFmpeg: MPEG-4 video encoded from uncompressed bitmaps, plus optional
 * PCM sound stored as it comes. Opening a writer creates the file but no streams; choosing the
 * compressor builds the encoder, lays out both streams and writes the header. Sound may arrive
 * before that and is held in memory, while video frames are refused until then. The appends share
 * one busy flag, and a write error marks the writer as failed for good. Finishing drains the
 * encoder, closes the file and frees the writer.
 */
#include "presenter/AviWriter.h"

#include "presenter/RecordFrameLayout.h"

#include "AviWave.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr uint32_t kXvidTag = MKTAG('X', 'V', 'I', 'D');
// Constant quantiser of the video: good pictures at a modest size.
constexpr int kQuantiser = 3;

// Guards the name list, which all writers in the process share.
std::mutex namesLock;
std::vector<std::string> compressorNames;

// Returns a copy, so the slow work of opening encoders runs without the lock held. An empty list
// stands for the two built-in names.
std::vector<std::string> currentCompressorNames()
{
    std::lock_guard<std::mutex> lock(namesLock);
    if (compressorNames.empty())
        return {"libxvid", "mpeg4"};
    return compressorNames;
}

// Also the test for whether a file gets sound at all: a zeroed format yields AV_CODEC_ID_NONE. The
// block size has to match the samples, so 24-bit stereo needs nBlockAlign 2 * 3 = 6.
AVCodecID pcmCodec(const WAVEFORMATEX& format)
{
    if (format.wFormatTag != WAVE_FORMAT_PCM || format.nChannels == 0 || format.nSamplesPerSec == 0
        || format.nBlockAlign != format.nChannels * (format.wBitsPerSample / 8)
        || format.wBitsPerSample % 8 != 0)
        return AV_CODEC_ID_NONE;
    switch (format.wBitsPerSample) {
    case 8:
        return AV_CODEC_ID_PCM_U8;
    case 16:
        return AV_CODEC_ID_PCM_S16LE;
    case 24:
        return AV_CODEC_ID_PCM_S24LE;
    case 32:
        return AV_CODEC_ID_PCM_S32LE;
    default:
        return AV_CODEC_ID_NONE;
    }
}

} // namespace

struct AviWriter {
    // Owns the streams below, which are freed with it; the encoder, converter, picture and packet
    // are freed by releaseVideo.
    AVFormatContext* format = nullptr;
    WAVEFORMATEX soundFormat{};
    int timeScale = 1;
    int frameRate = 1;
    AVStream* videoStream = nullptr;
    AVStream* soundStream = nullptr;
    AVCodecContext* encoder = nullptr;
    SwsContext* converter = nullptr;
    AVFrame* picture = nullptr;
    AVPacket* packet = nullptr;
    // Header given when the compressor was chosen; each later frame must have the same layout,
    // because the converter and picture were built for it.
    dib::BITMAPINFOHEADER inputFormat{};
    dib::BITMAPINFOHEADER compressedFormat{};
    // Doubles as the timestamp of the next picture.
    int framesWritten = 0;
    // Counted in blocks, one sample for every channel together, and includes sound still waiting
    // in pendingSound. It is the timestamp of the next sound packet.
    int samplesWritten = 0;
    // Not reset once set: later appends are refused and the encoder is not drained at the end.
    bool failed = false;
    bool useCompressedStream = false;
    bool headerWritten = false;
    std::vector<uint8_t> pendingSound;  // sound that came before the streams were laid out
    std::atomic<bool> inCall{false};    // an append is running
};

namespace {

// Appends on one writer must not overlap (the caller serialises them); one
// that would is refused instead of mixing up the file.
class AppendGuard {
public:
    // exchange returns the old value, so just the caller that turned false into true has entered.
    explicit AppendGuard(AviWriter* w) : w_(w), entered_(!w->inCall.exchange(true)) {}
    ~AppendGuard()
    {
        // A refused guard must leave the flag alone, or it would open the writer while the other
        // append is still running.
        if (entered_)
            w_->inCall.store(false);
    }
    AppendGuard(const AppendGuard&) = delete;
    AppendGuard& operator=(const AppendGuard&) = delete;
    bool entered() const { return entered_; }

private:
    AviWriter* w_;
    bool entered_;
};

} // namespace

namespace {

// Works on a half-built writer, since each of these FFmpeg calls accepts null. sws_freeContext
// does not clear the pointer itself, so that is done by hand to allow a second call.
void releaseVideo(AviWriter* w)
{
    sws_freeContext(w->converter);
    w->converter = nullptr;
    av_frame_free(&w->picture);
    av_packet_free(&w->packet);
    avcodec_free_context(&w->encoder);
}

// Opens the first compressor of the list that accepts the frame size.
AVCodecContext* openEncoder(const AviWriter* w, int width, int height)
{
    for (const std::string& name : currentCompressorNames()) {
        const AVCodec* codec = avcodec_find_encoder_by_name(name.c_str());
        // The stream is tagged as XVID, so names that lead to anything but an MPEG-4 encoder are
        // passed over, as are names this FFmpeg build does not have.
        if (!codec || codec->id != AV_CODEC_ID_MPEG4)
            continue;
        AVCodecContext* c = avcodec_alloc_context3(codec);
        if (!c)
            continue;
        c->width = width;
        c->height = height;
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick lasts one frame: timeScale 1000 and frameRate 25 give 1000/25000, or 1/25
        // second. The check in openAviFile keeps the product within int.
        c->time_base = av_make_q(w->timeScale, w->timeScale * w->frameRate);
        c->framerate = av_inv_q(c->time_base);
        c->gop_size = 12;
        // Without B-frames, packets leave the encoder in the order the pictures went in.
        c->max_b_frames = 0;
        c->thread_count = 1;
        c->codec_tag = kXvidTag;
        // This flag makes the encoder hold the fixed quantiser in global_quality, which is given
        // in lambda units, hence the factor.
        c->flags |= AV_CODEC_FLAG_QSCALE;
        c->global_quality = FF_QP2LAMBDA * kQuantiser;
        if (w->format->oformat->flags & AVFMT_GLOBALHEADER)
            c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(c, codec, nullptr) >= 0)
            return c;
        avcodec_free_context(&c);
    }
    return nullptr;
}

// The muxer takes over the packet's data even when it fails, while the AVPacket itself stays with
// the caller. Errors come back as FFmpeg's own negative numbers.
int32_t writePacket(AviWriter* w, AVPacket* packet)
{
    const int result = av_interleaved_write_frame(w->format, packet);
    if (result < 0) {
        w->failed = true;
        return result;
    }
    return AVIERR_OK;
}

// Copies PCM into a packet of its own and stores it without an encoder. The header must have been
// written and size must be a multiple of nBlockAlign; firstSample places the sound on the
// timeline.
int32_t writeSound(AviWriter* w, const uint8_t* data, int size, int firstSample)
{
    AVPacket* packet = av_packet_alloc();
    if (!packet || av_new_packet(packet, size) < 0) {
        av_packet_free(&packet);
        w->failed = true;
        return AVERROR(ENOMEM);
    }
    std::memcpy(packet->data, data, size_t(size));
    const int samples = size / w->soundFormat.nBlockAlign;
    packet->stream_index = w->soundStream->index;
    packet->pts = packet->dts = firstSample;
    packet->duration = samples;
    packet->flags |= AV_PKT_FLAG_KEY;
    // Timestamps are counted in samples here, but the muxer may have chosen another time base when
    // it wrote the header.
    av_packet_rescale_ts(packet, av_make_q(1, int(w->soundFormat.nSamplesPerSec)), w->soundStream->time_base);
    const int32_t result = writePacket(w, packet);
    av_packet_free(&packet);
    return result;
}

// Sends one picture (or the end, for null) to the encoder and writes what comes out.
int32_t encode(AviWriter* w, AVFrame* picture, bool* refused)
{
    // A picture the encoder rejects does not count as a write error: refused tells the caller not
    // to count it. The final drain passes null because it has nothing to count.
    if (avcodec_send_frame(w->encoder, picture) < 0) {
        if (refused)
            *refused = true;
        return AVIERR_OK;
    }
    for (;;) {
        const int got = avcodec_receive_packet(w->encoder, w->packet);
        // EAGAIN means the encoder wants another picture first, and EOF that it is fully drained;
        // both end the loop normally.
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
            return AVIERR_OK;
        if (got < 0)
            return AVIERR_OK;  // nothing usable came out: the frame is skipped
        w->packet->stream_index = w->videoStream->index;
        av_packet_rescale_ts(w->packet, w->encoder->time_base, w->videoStream->time_base);
        w->compressedFormat.biSizeImage = uint32_t(w->packet->size);
        const int32_t result = writePacket(w, w->packet);
        av_packet_unref(w->packet);
        if (result != AVIERR_OK)
            return result;
    }
}

} // namespace

// Returns null on failure; otherwise the caller owns the writer and must hand it to finishAviFile.
// A null soundFormat leaves the format zeroed, which means no sound unless appendAviWave supplies
// a format before the header is written.
AviWriter* openAviFile(const char16_t* path, int timeScale, int frameRate, const WAVEFORMATEX* soundFormat)
{
    // The division tests that timeScale * frameRate fits in an int without computing the product,
    // which could itself overflow.
    if (!path || !*path || timeScale <= 0 || frameRate <= 0 || timeScale > INT32_MAX / frameRate)
        return nullptr;
    const QByteArray name = QFile::encodeName(QString::fromUtf16(path));
    auto* w = new AviWriter;
    w->timeScale = timeScale;
    w->frameRate = frameRate;
    if (soundFormat)
        w->soundFormat = *soundFormat;
    if (avformat_alloc_output_context2(&w->format, nullptr, "avi", name.constData()) < 0 || !w->format
        || avio_open(&w->format->pb, name.constData(), AVIO_FLAG_WRITE) < 0) {
        avformat_free_context(w->format);
        delete w;
        return nullptr;
    }
    return w;
}

// Must succeed before the first video frame. Once the video stream exists, a further call returns
// AVIERR_OK without looking at its header. Failures before the stream is created leave the writer
// usable for another try; later ones mark it as failed.
int32_t chooseAviCompressor(AviWriter* w, const dib::BITMAPINFOHEADER* inputFormat, AVICOMPRESSOPTIONS*,
                            bool askUser, void*)
{
    if (!w)
        return AVIERR_BADHANDLE;
    if (w->failed)
        return AVIERR_ERROR;
    if (askUser)
        return AVIERR_COMPRESSOR;  // no compressor dialog on this platform
    if (w->videoStream)
        return AVIERR_OK;
    if (!inputFormat)
        return AVIERR_BADPARAM;
    const recording::FrameLayout layout = recording::FrameLayout::of(*inputFormat);
    if (!layout.valid() || inputFormat->biCompression != BI_RGB)
        return AVIERR_BADFORMAT;

    AVCodecContext* encoder = openEncoder(w, layout.width, layout.height);
    if (!encoder)
        return AVIERR_ERROR;
    // From here the writer owns the encoder, so releaseVideo covers each failure below.
    w->encoder = encoder;
    w->picture = av_frame_alloc();
    w->packet = av_packet_alloc();
    w->converter = sws_getContext(layout.width, layout.height,
                                  layout.bitsPerPixel == 32 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_BGR24, layout.width,
                                  layout.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!w->picture || !w->packet || !w->converter) {
        releaseVideo(w);
        return AVIERR_ERROR;
    }
    w->picture->format = AV_PIX_FMT_YUV420P;
    w->picture->width = layout.width;
    w->picture->height = layout.height;
    // Allocates the pixel planes from the format and size set just above, so those must come
    // first.
    if (av_frame_get_buffer(w->picture, 0) < 0) {
        releaseVideo(w);
        return AVIERR_ERROR;
    }

    AVStream* video = avformat_new_stream(w->format, nullptr);
    // Copies the settings of the opened encoder, including header data it produced while opening.
    // A failure here is final, because a stream cannot be taken back out of the format context.
    if (!video || avcodec_parameters_from_context(video->codecpar, encoder) < 0) {
        releaseVideo(w);
        w->failed = true;
        return AVIERR_ERROR;
    }
    video->codecpar->codec_tag = kXvidTag;
    video->time_base = encoder->time_base;
    video->avg_frame_rate = video->r_frame_rate = encoder->framerate;
    w->videoStream = video;

    const AVCodecID sound = pcmCodec(w->soundFormat);
    // A sound format that pcmCodec does not accept gives a file with video alone, not an error.
    if (sound != AV_CODEC_ID_NONE) {
        AVStream* audio = avformat_new_stream(w->format, nullptr);
        if (!audio) {
            w->failed = true;
            return AVIERR_ERROR;
        }
        AVCodecParameters* p = audio->codecpar;
        p->codec_type = AVMEDIA_TYPE_AUDIO;
        p->codec_id = sound;
        p->sample_rate = int(w->soundFormat.nSamplesPerSec);
        av_channel_layout_default(&p->ch_layout, w->soundFormat.nChannels);
        p->bits_per_coded_sample = w->soundFormat.wBitsPerSample;
        p->block_align = w->soundFormat.nBlockAlign;
        // Computed in 64 bits; 44100 Hz 16-bit stereo gives 44100 * 4 * 8 = 1411200 bits per
        // second.
        p->bit_rate = int64_t(w->soundFormat.nSamplesPerSec) * w->soundFormat.nBlockAlign * 8;
        audio->time_base = av_make_q(1, p->sample_rate);
        w->soundStream = audio;
    }

    // Fixes the set of streams, so both must exist by now. It may also change their time bases,
    // which is why packets are rescaled before writing.
    const int header = avformat_write_header(w->format, nullptr);
    if (header < 0) {
        w->failed = true;
        return header;
    }
    w->headerWritten = true;
    w->inputFormat = *inputFormat;
    w->compressedFormat = *inputFormat;
    w->compressedFormat.biBitCount = 24;
    w->compressedFormat.biCompression = kXvidTag;
    w->compressedFormat.biSizeImage = 0;
    w->useCompressedStream = false;

    if (!w->pendingSound.empty()) {
        // The early sound goes out as one packet starting at sample 0. samplesWritten already
        // includes it, so it is not counted again here.
        std::vector<uint8_t> pending;
        pending.swap(w->pendingSound);
        const int32_t result = writeSound(w, pending.data(), int(pending.size()), 0);
        if (result != AVIERR_OK)
            return result;
    }
    return AVIERR_OK;
}

// AVIERR_OK does not prove that the frame was stored: one that cannot be converted or that the
// encoder rejects is dropped with the same result. aviFramesWritten shows whether the count moved.
int32_t appendAviVideoFrame(AviWriter* w, const dib::BITMAPINFOHEADER* inputFormat, bool, const void* bits, int)
{
    if (!w)
        return AVIERR_BADHANDLE;
    const AppendGuard guard(w);
    if (!guard.entered())
        return AVIERR_INTERNAL;
    if (!bits || !inputFormat)
        return AVIERR_BADPARAM;
    if (w->failed)
        return AVIERR_ERROR;
    if (!w->videoStream)
        return AVIERR_ERROR;  // no compressor chosen yet
    const recording::FrameLayout layout = recording::FrameLayout::of(*inputFormat);
    const recording::FrameLayout chosen = recording::FrameLayout::of(w->inputFormat);
    if (!layout.valid() || layout.width != chosen.width || layout.height != chosen.height
        || layout.bitsPerPixel != chosen.bitsPerPixel || layout.bottomUp != chosen.bottomUp)
        return AVIERR_BADPARAM;

    // The encoder may still hold a reference to the previous picture's planes; in that case this
    // gives the picture new ones instead of overwriting them.
    if (av_frame_make_writable(w->picture) < 0)
        return AVIERR_OK;  // the compressor cannot take the frame: skipped
    const auto* base = static_cast<const uint8_t*>(bits);
    // Bottom-up bitmaps are flipped by starting at the last row in memory and stepping backwards.
    // With a stride of 8 and 3 rows, reading starts at byte 16 and goes on to 8 and 0.
    const uint8_t* rows[4] = {layout.bottomUp ? base + layout.stride * size_t(layout.height - 1) : base};
    const int strides[4] = {layout.bottomUp ? -int(layout.stride) : int(layout.stride)};
    if (sws_scale(w->converter, rows, strides, 0, layout.height, w->picture->data, w->picture->linesize)
        != layout.height)
        return AVIERR_OK;
    // A refused picture does not advance framesWritten, so the next one takes the same timestamp
    // and no gap appears.
    w->picture->pts = w->framesWritten;
    bool refused = false;
    const int32_t result = encode(w, w->picture, &refused);
    if (!refused && result == AVIERR_OK)
        ++w->framesWritten;
    return result;
}

namespace {

// The caller must already hold the AppendGuard. This is split from appendAviAudio so that
// appendAviWave can use it, as a second guard on the same writer would be refused.
int32_t appendSound(AviWriter* w, const void* data, int size)
{
    if (!data || size <= 0)
        return AVIERR_BADPARAM;
    if (w->failed)
        return AVIERR_ERROR;
    if (w->soundFormat.nChannels == 0 || w->soundFormat.nBlockAlign == 0
        || pcmCodec(w->soundFormat) == AV_CODEC_ID_NONE)
        return AVIERR_BADFORMAT;
    // A partial block would shift the channels of everything after it: 10 bytes of 16-bit stereo
    // leave 10 % 4 = 2 and are refused.
    if (size % w->soundFormat.nBlockAlign != 0)
        return AVIERR_BADPARAM;
    const int samples = size / w->soundFormat.nBlockAlign;
    if (!w->headerWritten) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        w->pendingSound.insert(w->pendingSound.end(), bytes, bytes + size);
    } else {
        const int32_t result = writeSound(w, static_cast<const uint8_t*>(data), size, w->samplesWritten);
        if (result != AVIERR_OK)
            return result;
    }
    // Advanced for held sound too, so the first packet after the header continues where that sound
    // ends: 4410 samples held means it starts at 4410.
    w->samplesWritten += samples;
    return AVIERR_OK;
}

} // namespace

int32_t appendAviAudio(AviWriter* w, const void* data, int size)
{
    if (!w)
        return AVIERR_BADHANDLE;
    const AppendGuard guard(w);
    if (!guard.entered())
        return AVIERR_INTERNAL;
    return appendSound(w, data, size);
}

// Frees the writer whatever the result, so the pointer is dead after the call. It takes no
// AppendGuard: the caller must make sure that no append is still running.
int32_t finishAviFile(AviWriter* w)
{
    if (!w)
        return AVIERR_BADHANDLE;
    int32_t result = w->failed ? AVIERR_ERROR : AVIERR_OK;
    if (w->headerWritten) {
        // The drain has to come before the trailer, since packets cannot be added after it.
        if (!w->failed && w->encoder) {
            const int32_t flushed = encode(w, nullptr, nullptr);
            if (flushed != AVIERR_OK)
                result = flushed;
        }
        const int trailer = av_write_trailer(w->format);
        if (trailer < 0 && result == AVIERR_OK)
            result = trailer;
    }
    if (w->format->pb) {
        // Pushes buffered bytes out before closing, so that a late write error still shows in
        // pb->error. The first error found is the one returned.
        avio_flush(w->format->pb);
        if (w->format->pb->error < 0 && result == AVIERR_OK)
            result = w->format->pb->error;
        avio_closep(&w->format->pb);
    }
    releaseVideo(w);
    avformat_free_context(w->format);
    delete w;
    return result;
}

int32_t appendAviWave(AviWriter* w, const void* source, int size, uint32_t flags)
{
    if (!w)
        return AVIERR_BADHANDLE;
    const AppendGuard guard(w);
    if (!guard.entered())
        return AVIERR_INTERNAL;
    if (!source)
        return AVIERR_BADPARAM;
    if (w->failed)
        return AVIERR_ERROR;
    const bool fromFile = (flags & AVI_WAVE_FILENAME) != 0;
    const bool fromMemory = (flags & AVI_WAVE_MEMORY) != 0;
    // Exactly one of the two flags must be set; both or neither is refused.
    if (fromFile == fromMemory)
        return AVIERR_BADFLAGS;
    // Declared out here because wave.data points into it until appendSound has copied the sound.
    QByteArray bytes;
    const uint8_t* image = static_cast<const uint8_t*>(source);
    int64_t imageSize = size;
    if (fromFile) {
        QFile file(QString::fromUtf16(static_cast<const char16_t*>(source)));
        if (!file.open(QIODevice::ReadOnly))
            return AVIERR_FILEOPEN;
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return AVIERR_FILEREAD;
        image = reinterpret_cast<const uint8_t*>(bytes.constData());
        imageSize = bytes.size();
    } else if (size <= 0) {
        return AVIERR_BADPARAM;
    }
    recording::WaveImage wave;
    const int32_t read = recording::readWaveImage(image, imageSize, wave);
    if (read != AVIERR_OK)
        return read;
    if (w->soundFormat.nChannels == 0) {
        // The streams are laid out with the first frame's compressor: until
        // then the file can still get a sound stream.
        if (w->headerWritten)
            return AVIERR_BADFORMAT;
        // Adopted even when the WAV holds no samples, so an empty WAV can still give the file a
        // sound stream.
        w->soundFormat = wave.format;
    } else if (w->soundFormat.wFormatTag != wave.format.wFormatTag || w->soundFormat.nChannels != wave.format.nChannels
               || w->soundFormat.nSamplesPerSec != wave.format.nSamplesPerSec
               || w->soundFormat.wBitsPerSample != wave.format.wBitsPerSample
               || w->soundFormat.nBlockAlign != wave.format.nBlockAlign) {
        return AVIERR_BADFORMAT;
    }
    // Handled here because appendSound treats a size of 0 as a bad parameter.
    if (wave.size == 0)
        return AVIERR_OK;
    return appendSound(w, wave.data, wave.size);
}

int aviFramesWritten(const AviWriter* w)
{
    return w ? w->framesWritten : -1;
}

int aviSamplesWritten(const AviWriter* w)
{
    return w ? w->samplesWritten : -1;
}

// The order is the order of preference. An open encoder is not affected; the list is read when a
// compressor is next chosen, and an empty one brings back the built-in names.
void setAviCompressorNames(const std::vector<std::string>& names)
{
    std::lock_guard<std::mutex> lock(namesLock);
    compressorNames = names;
}
