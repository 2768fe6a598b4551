/*
 * Runs ffprobe and ffmpeg as child processes to examine recorded files, and makes known pictures
 * and a known tone to record. probe turns ffprobe's JSON into ProbedStream values that streamOf
 * picks from, while decodeFrames yields images that psnr can compare with those of testPicture.
 * ToneSoundSource feeds a sink from its own thread, which start launches and finish joins.
 */
#include "suite_testsupport/RecordingTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QProcess>

#include <chrono>
#include <cmath>
#include <cstring>

namespace rectest {

namespace {

// Samples of the first sound stream, decoded by ffmpeg to 16-bit mono.
long long decodedSamples(const QString& path, int sampleRate)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-i", path, "-map", "0:a:0", "-f", "s16le",
                                       "-ac", "1", "-ar", QString::number(sampleRate), "-"});
    // False covers a program that could not be started as well as one that ran out of time; -1
    // keeps both apart from a stream of no samples.
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return -1;
    // A 16-bit mono sample takes two bytes: 96000 bytes are 48000 samples, one second at 48000 Hz.
    return p.readAllStandardOutput().size() / 2;
}

}  // namespace

std::vector<ProbedStream> probe(const QString& path, QString* error)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"), {"-v", "error", "-count_frames", "-show_streams", "-of", "json", path});
    std::vector<ProbedStream> result;
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(p.readAllStandardError());
        return result;
    }
    // Filled on success too, since ffprobe can complain and still exit with 0; a text here does
    // not by itself mean failure.
    if (error)
        *error = QString::fromUtf8(p.readAllStandardError());
    const QJsonArray streams = QJsonDocument::fromJson(p.readAllStandardOutput()).object().value("streams").toArray();
    for (const QJsonValue& v : streams) {
        const QJsonObject o = v.toObject();
        ProbedStream s;
        s.codecType = o.value("codec_type").toString();
        s.codecName = o.value("codec_name").toString();
        s.codecTag = o.value("codec_tag_string").toString();
        s.width = o.value("width").toInt();
        s.height = o.value("height").toInt();
        s.frameRate = o.value("r_frame_rate").toString();
        // ffprobe writes this count as a JSON string, and fills it because of -count_frames. The
        // default makes a missing count -1 rather than 0.
        s.frames = o.value("nb_read_frames").toString("-1").toInt();
        s.sampleRate = o.value("sample_rate").toString("0").toInt();
        s.channels = o.value("channels").toInt();
        s.duration = o.value("duration").toString("-1").toDouble();
        // For sound the stated duration gives way to what really decodes: 96000 samples at 48000
        // Hz make 2.0 seconds.
        if (s.codecType == "audio" && s.sampleRate > 0)
            s.duration = double(decodedSamples(path, s.sampleRate)) / s.sampleRate;
        result.push_back(s);
    }
    return result;
}

// Gives the first match as a copy. With no match the result is a default ProbedStream, so callers
// tell by its fields.
ProbedStream streamOf(const std::vector<ProbedStream>& streams, const QString& type)
{
    for (const ProbedStream& s : streams)
        if (s.codecType == type)
            return s;
    return ProbedStream();
}

// Takes the duration of the container, not of a stream; -1 stands for a failed run or a missing
// value.
double probedDuration(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"), {"-v", "error", "-show_format", "-of", "json", path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    const QJsonObject format = QJsonDocument::fromJson(p.readAllStandardOutput()).object().value("format").toObject();
    return format.value("duration").toString("-1").toDouble();
}

bool decodesCleanly(const QString& path, QString* messages)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-i", path, "-f", "null", "-"});
    const bool finished = p.waitForFinished(120000);
    const QString text = QString::fromUtf8(p.readAllStandardError()) + QString::fromUtf8(p.readAllStandardOutput());
    if (messages)
        *messages = text;
    // At "-v error" whatever is printed is a complaint, and ffmpeg may pass over damaged data and
    // still exit with 0, so the text must be empty too.
    return finished && p.exitCode() == 0 && text.trimmed().isEmpty();
}

// Width and height must be those of the stream and above zero: raw video carries no header, and
// ffmpeg is not asked to scale.
std::vector<QImage> decodeFrames(const QString& path, int width, int height)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-i", path, "-map", "0:v:0", "-f", "rawvideo",
                                       "-pix_fmt", "rgb24", "-"});
    std::vector<QImage> frames;
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return frames;
    const QByteArray raw = p.readAllStandardOutput();
    const int frameBytes = width * height * 3;
    // A 64x48 frame takes 9216 bytes; a last piece shorter than a frame is dropped.
    for (int offset = 0; offset + frameBytes <= raw.size(); offset += frameBytes) {
        QImage image(width, height, QImage::Format_RGB888);
        // Copied row by row because QImage pads its lines to four bytes: 5 pixels are 15 bytes of
        // data in a 16-byte line.
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), raw.constData() + offset + y * width * 3, size_t(width) * 3);
        frames.push_back(image);
    }
    return frames;
}

double psnr(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    // One common format, so that byte i of a row means the same channel in both pictures.
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 3; ++i) {
            const double d = double(p[i]) - double(q[i]);
            sum += d * d;
        }
    }
    const double mse = sum / (double(x.width()) * x.height() * 3);
    // Equal pictures would divide by zero and get 999 instead. A mean square error of 65.025 gives
    // 10 * log10(1000) = 30 dB.
    return mse == 0 ? 999 : 10 * std::log10(255.0 * 255.0 / mse);
}

QImage testPicture(int width, int height, int n)
{
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // Red runs from 0 to 255 across the width; the max keeps a picture one pixel wide from
            // dividing by zero.
            row[3 * x] = uchar(x * 255 / std::max(1, width - 1));
            row[3 * x + 1] = uchar(y * 255 / std::max(1, height - 1));
            // Blue shifts by two levels with each step of n, so neighbouring frames differ over
            // the whole picture.
            row[3 * x + 2] = uchar((x + y + 4 * n) / 2 % 256);
        }
    }
    QPainter painter(&image);
    painter.fillRect(QRect(10 + 3 * n, height / 3, width / 5, height / 4), QColor(200, 40, 40));
    painter.setPen(Qt::black);
    QFont font = painter.font();
    font.setPixelSize(std::max(10, height / 8));
    painter.setFont(font);
    painter.drawText(QRect(0, 0, width, height / 3), Qt::AlignCenter, QStringLiteral("Frame %1").arg(n));
    return image;
}

bool ToneSoundSource::start(const WAVEFORMATEX& format, Sink sink)
{
    // Joins a thread still running from an earlier start; assigning to a joinable std::thread
    // would end the process.
    finish(false);
    ++starts_;
    if (!opens_ || format.wBitsPerSample != 8 || format.nChannels != 1)
        return false;
    // Set before the thread exists, or its loop could find run_ false and end at once.
    run_ = true;
    handOverDue_ = false;
    const int rate = int(format.nSamplesPerSec);
    // The clock starts now, as a sound card's does, not when a loaded
    // machine first runs the thread.
    const auto begin = std::chrono::steady_clock::now();
    thread_ = std::thread([this, rate, sink, begin] {
        long long made = 0;
        std::vector<uint8_t> block;
        const auto handOver = [&](std::chrono::steady_clock::time_point until) {
            const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(until - begin).count();
            // Counts from the elapsed time, not from the number of sleeps. At 8000 Hz a wake-up
            // after 20 ms owes 160 samples, one after 50 ms owes 400, and made carries the wave on
            // without a jump.
            const long long due = ms * rate / 1000;
            block.clear();
            // Unsigned 8-bit sound rests at 128; a swing of 60 stays within 68 to 188.
            for (; made < due; ++made)
                block.push_back(uint8_t(128 + 60 * std::sin(2 * M_PI * 440.0 * double(made) / rate)));
            if (!block.empty())
                sink(block.data(), int(block.size()));
        };
        while (run_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // Asked again because finish may have come during the sleep.
            if (run_)
                handOver(std::chrono::steady_clock::now());
        }
        // The tail reaches to the moment of stopping, not to whenever the thread woke.
        if (handOverDue_)
            handOver(stoppedAt_.load());
    });
    return true;
}

// Must not be called from the sink, which runs on the thread joined here. After the join no more
// blocks arrive.
void ToneSoundSource::finish(bool handOverDue)
{
    // Both values are stored before run_ falls, since the thread reads them once it has left its
    // loop.
    stoppedAt_ = std::chrono::steady_clock::now();
    handOverDue_ = handOverDue;
    run_ = false;
    if (thread_.joinable())
        thread_.join();
}

}  // namespace rectest
