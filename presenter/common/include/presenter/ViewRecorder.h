#pragma once
// Records what a graphics view shows into an AVI file (MPEG-4 video, PCM
// sound from a sound source), at a fixed frame rate. A pacing thread asks for
// frames, the GUI thread grabs them into a ring of 100 slots, a writer thread
// compresses them into the file; stopping flushes the ring and gives the file
// its final name. The sound goes through a noise filter (SoundCleaner).

#include "capture/RecordingThreads.h"
#include "presenter/AviWriter.h"
#include "presenter/RecordFrameLayout.h"
#include "presenter/RecordRing.h"

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QGraphicsView;
class QWidget;

namespace recording {

class SoundCleaner;

// What the recorder needs from the window it records. The host outlives the
// recorder.
class RecorderHost {
public:
    virtual ~RecorderHost();

    // The view to grab.
    virtual QGraphicsView* recordView() = 0;
    // The part of the view to record, in the view's own coordinates; an empty
    // rectangle records the whole view.
    virtual QRect recordArea() = 0;
    // Folder of the recordings.
    virtual QString recordFolder() = 0;
    // The settings value that picks the final extension (see recordExtension).
    virtual int recordExtensionIndex() = 0;
    // Whether the microphone is recorded.
    virtual bool recordSound() = 0;
    // The status line's text.
    virtual void setRecordStatusText(const QString& text) = 0;
    // Parent of the warning shown when no compressor exists.
    virtual QWidget* recordDialogParent() = 0;
    // The information box shown while the rest of the recording is saved,
    // and its end. Neither may block.
    virtual void showSavingInfo(const QString& text) = 0;
    virtual void hideSavingInfo() = 0;
    // A frame the host composes itself (null: the recorder grabs the view).
    virtual QImage composeRecordFrame();
    // The size of the recorded frames when the host composes them at a size
    // of its own (the view then need not exist); invalid: the record area's.
    virtual QSize recordFrameSize();
};

// A source of PCM sound blocks.
class RecordSoundSource {
public:
    using Sink = std::function<void(const uint8_t* data, int size)>;
    virtual ~RecordSoundSource();
    // Starts delivering blocks in this format to sink (on any thread). False
    // when the source cannot be opened.
    virtual bool start(const WAVEFORMATEX& format, Sink sink) = 0;
    // Stops; once it returns, sink is not called any more.
    virtual void stop() = 0;
};

struct ViewRecorderSettings {
    int frameRate = 8;
    // No frame and no sound is recorded in the first second.
    bool waitFirstSecond = false;
    // 11025 Hz, 8-bit, mono PCM.
    WAVEFORMATEX soundFormat{WAVE_FORMAT_PCM, 1, 11025, 11025, 1, 8, 0};
};

// Why a write of the recording failed, for the user: the system's text for
// an error number carried in a result (a full disk), else the result code's
// own text (aviResultText).
QString recordWriteReason(int32_t result);

struct RecordCounters {
    int queued = 0;    // frames put into the ring
    int dropped = 0;   // frames the full ring (or its busy lock) turned away
    int written = 0;   // frames handed to the file
    int soundBytes = 0;
};

class ViewRecorder : public QObject, public capture::RecordingOwner {
    Q_OBJECT
public:
    // sound may be null (no sound); neither host nor sound is owned.
    ViewRecorder(RecorderHost* host, RecordSoundSource* sound, const ViewRecorderSettings& settings = {},
                 QObject* parent = nullptr);
    ~ViewRecorder() override;

    bool isRecording() const { return recording.load(); }
    // The file of the last finished recording, under its final name; empty
    // when the last one failed.
    QString lastRecordPath() const { return lastPath_; }
    RecordCounters counters() const;
    // The ring (its write index goes on from one recording to the next).
    RecordRing& ring() { return ring_; }

    // Grabs the record area of the view as a picture (null without a view).
    QImage grabRecordArea();

public slots:
    bool startRecord();
    void stopRecord();
    void RecordWriteToBuff();
    void FinishRecording();

public:
    void WriteRecordFrame();
    void FlushRecordBuffer();
    void CaptureTik();

signals:
    void CaptureTik2();
    void Record_Finish();
    // The recording is closed; path is its final name (empty when writing
    // it failed: the file is removed then).
    void recordSaved(const QString& path);
    // Writing into the file failed; the recording goes on to its end and the
    // file is removed. The text gives the system's reason.
    void recordError(const QString& text);

private:
    void frameTick() override { CaptureTik(); }
    void writeOneFrame() override { WriteRecordFrame(); }
    void writeOutFrames() override { FlushRecordBuffer(); }

    void appendFrame(const FrameBytes& frame);
    // Frames the file should hold by now at the frame rate.
    int dueFrames() const;
    // Puts the frame into the ring `copies` times.
    void queueFrame(const FrameBytes& frame, int copies);
    void onSound(const uint8_t* data, int size);
    void closeFile();

    RecorderHost* host_;
    RecordSoundSource* sound_;
    ViewRecorderSettings settings_;

    RecordRing ring_;
    QMutex fileLock_;  // every call into the writer
    AviWriter* writer_ = nullptr;
    dib::BITMAPINFOHEADER frameHeader_{};
    FrameLayout layout_;
    QRect area_;
    FrameBytes lastFrame_;
    int framesDue_ = 0;  // frames put into the ring (or dropped) so far
    bool soundRunning_ = false;
    bool savingShown_ = false;
    QString recordPath_;  // the hidden file being written
    QString finalPath_;   // the name it takes when complete
    QString lastPath_;
    int extensionIndex_ = 0;
    std::unique_ptr<capture::QCaptureFrameThread> pacing_;
    std::unique_ptr<capture::QReadCameraFrameThread> writerThread_;
    std::unique_ptr<SoundCleaner> cleaner_;  // noise filter while the sound runs

    std::atomic<int> queued_{0};
    std::atomic<int> dropped_{0};
    std::atomic<int> written_{0};
    std::atomic<int> soundBytes_{0};
    std::atomic<bool> writeFailed_{false};
    std::atomic<bool> tickPending_{false};  // a CaptureTik2 waits for the GUI thread
};

}  // namespace recording
