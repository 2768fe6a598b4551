#pragma once
// Checks of written recordings through the ffprobe and ffmpeg programs, test
// pictures, and a sound source that makes a tone in real time.

#include "presenter/ViewRecorder.h"

#include <QGraphicsView>
#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace rectest {

struct ProbedStream {
    QString codecType;  // "video", "audio"
    QString codecName;
    QString codecTag;
    int width = 0, height = 0;
    QString frameRate;  // r_frame_rate
    int frames = -1;    // frames read by decoding (nb_read_frames)
    int sampleRate = 0;
    int channels = 0;
    double duration = -1;  // seconds (sound: of the samples ffmpeg decodes)
};

// ffprobe -show_streams -count_frames; empty on failure (error text in *error).
std::vector<ProbedStream> probe(const QString& path, QString* error = nullptr);
// The first stream of that type, or a stream with an empty type.
ProbedStream streamOf(const std::vector<ProbedStream>& streams, const QString& type);
// The container's duration in seconds (ffprobe -show_format); -1 on failure.
double probedDuration(const QString& path);

// ffmpeg -v error -i path -f null -: true when it decodes without a word.
bool decodesCleanly(const QString& path, QString* messages);

// Every video frame decoded by ffmpeg as top-down RGB888 pictures.
std::vector<QImage> decodeFrames(const QString& path, int width, int height);

// Peak signal-to-noise ratio of two RGB pictures of one size, in dB (999 when equal).
double psnr(const QImage& a, const QImage& b);

// A smooth, moving test picture: gradients, a box that moves with n, text.
QImage testPicture(int width, int height, int n);

// Produces 8-bit unsigned mono PCM (a 440 Hz tone) in 20 ms blocks, as many
// samples as the wall clock says, on its own thread. As a sound card's buffer
// does, stop() hands over what is due up to that moment, however long a
// loaded machine kept the thread waiting.
class ToneSoundSource : public recording::RecordSoundSource {
public:
    explicit ToneSoundSource(bool opens = true) : opens_(opens) {}
    ~ToneSoundSource() override { finish(false); }
    bool start(const WAVEFORMATEX& format, Sink sink) override;
    void stop() override { finish(true); }
    int starts() const { return starts_; }
    bool running() const { return thread_.joinable(); }

private:
    void finish(bool handOverDue);

    bool opens_;
    int starts_ = 0;
    std::atomic<bool> run_{false};
    std::atomic<bool> handOverDue_{false};
    std::atomic<std::chrono::steady_clock::time_point> stoppedAt_{};
    std::thread thread_;
};

// A host that records a plain view and notes what the recorder told it.
class TestHost : public recording::RecorderHost {
public:
    QGraphicsView* view = nullptr;
    QRect area;
    QString folder;
    int extensionIndex = 0;
    bool sound = true;
    QStringList statusTexts;
    QStringList savingTexts;
    int savingHidden = 0;

    QGraphicsView* recordView() override { return view; }
    QRect recordArea() override { return area; }
    QString recordFolder() override { return folder; }
    int recordExtensionIndex() override { return extensionIndex; }
    bool recordSound() override { return sound; }
    void setRecordStatusText(const QString& text) override { statusTexts << text; }
    QWidget* recordDialogParent() override { return nullptr; }
    void showSavingInfo(const QString& text) override { savingTexts << text; }
    void hideSavingInfo() override { ++savingHidden; }
};

}  // namespace rectest
