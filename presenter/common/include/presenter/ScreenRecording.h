#pragma once
// One screen recording through the outside recorder: a sound grab (optional)
// started ahead of the screen grab, then on stop the grabs asked to quit ("q"
// on their input, then terminate, then kill, each after a bounded wait), the
// start times read from their logs, the sound head cut when the sound began
// first, and sound and video joined. The grab gets the recording's name only
// when the recorder ended well (a full disk may still end it with 0) and its
// file plays back whole (decoded on a thread of its own); else it is removed
// and the result gives the recorder's own error lines. Everything runs on the
// event loop: no call here blocks it. Only the children this object started
// are ever ended.

#include "presenter/ScreenRecorderCommands.h"

#include <QMetaType>
#include <QObject>
#include <QRect>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace platform {
class ChildProcess;
class ProcessLauncher;
}  // namespace platform

namespace recording {

struct VideoCheck;
enum class VideoCheckDepth;

struct ScreenRecorderSettings {
    QString program = QStringLiteral("ffmpeg");  // name on PATH or a path
    QString display;                             // X display; empty: $DISPLAY
    QString soundFormat = QStringLiteral("alsa");
    QString soundDevice;  // the sound input; empty: no sound
    int frameRate = 15;
    QString maxRateKbit = QStringLiteral("5000");
    QString logFolder;     // the recorders' logs (a per-user folder)
    int soundLeadMs = 1000;       // the sound grab starts this much earlier
    int quitWaitMs = 10000;       // after "q"
    int terminateWaitMs = 3000;   // after terminate
    int killWaitMs = 3000;        // after kill
    int toolTimeoutMs = 120000;   // the cut and the join

    // The defaults, with the program, sound input format and device taken
    // from SUITE_RECORDER_PROGRAM, SUITE_RECORDER_SOUND_FORMAT and
    // SUITE_RECORDER_SOUND_DEVICE when they are set.
    static ScreenRecorderSettings fromEnvironment();
};

struct ScreenRecordRequest {
    QRect area;          // inclusive, desktop coordinates
    QString finalPath;   // the finished recording
    QString extension;   // ".avi", ".wmv", ".asf" or ".mp4"
    bool withSound = false;
};

struct ScreenRecordResult {
    enum Outcome {
        Saved,              // `file` holds the recording (with sound when asked)
        SavedWithoutSound,  // the join failed: `file` is the video alone, `keptSound` the sound
        Failed,             // no whole recording was written; none is left under its name
        Cancelled           // stopped before the screen grab began
    };
    Outcome outcome = Failed;
    QString file;
    QString keptSound;
    QString detail;  // what went wrong, for the report (with the recorder's own error lines)
    quint64 videoStartMs = 0;
    quint64 soundStartMs = 0;
    qint64 offsetMs = 0;
    bool soundCut = false;
};

class ScreenRecording : public QObject {
    Q_OBJECT

public:
    enum class State { Idle, Starting, Recording, Stopping };

    ScreenRecording(platform::ProcessLauncher &launcher, ScreenRecorderSettings settings,
                    QObject *parent = nullptr);
    ~ScreenRecording() override;

    const ScreenRecorderSettings &settings() const { return settings_; }
    void setSettings(const ScreenRecorderSettings &settings) { settings_ = settings; }

    // Starts a recording; false (with startFailed emitted) when one is under
    // way or the recorder cannot be started. With sound the screen grab
    // follows after the lead; `started` tells when it runs.
    bool start(const ScreenRecordRequest &request);
    // Stops the running recording; `finished` tells the result.
    void stop();

    State state() const { return state_; }
    bool isBusy() const { return state_ != State::Idle; }
    // The recording runs with sound (false once the sound grab failed to start).
    bool recordsSound() const { return withSound_; }
    RecordFiles files() const { return files_; }
    QString videoLogPath() const;
    QString soundLogPath() const;

signals:
    void started();
    void startFailed(const QString &reason);
    void finished(const recording::ScreenRecordResult &result);

private:
    // How a child ended once asked to: on "q" (or by itself), after
    // terminate, or killed.
    enum class ChildEnd { Quit, Terminated, Killed };

    void startScreenGrab();
    void quitChild(const std::shared_ptr<platform::ChildProcess> &child, std::function<void(ChildEnd)> done);
    void awaitChild(const std::shared_ptr<platform::ChildProcess> &child, int timeoutMs,
                    std::function<void(bool ended)> done);
    void afterVideoStopped(ChildEnd end);
    void afterSoundStopped();
    // Why the screen grab did not end well; empty when it did.
    QString grabFailure(ChildEnd end) const;
    QString withRecorderErrors(const QString &detail) const;
    void checkGrab();
    void failGrab(const QString &detail);
    // Checks the file on a thread of its own; `done` runs on the event loop.
    void checkVideo(const QString &path, VideoCheckDepth depth, std::function<void(const VideoCheck &)> done);
    void addSound();
    void runJoin();
    void finish(ScreenRecordResult result);
    void endChildren();

    platform::ProcessLauncher &launcher_;
    ScreenRecorderSettings settings_;
    State state_ = State::Idle;
    ScreenRecordRequest request_;
    RecordFiles files_;
    bool withSound_ = false;
    QString program_;
    std::shared_ptr<platform::ChildProcess> video_, sound_, tool_;
    ScreenRecordResult result_;
    QString grabFailure_;
    QThread *checker_ = nullptr;
    std::shared_ptr<std::atomic<bool>> checkCancel_ = std::make_shared<std::atomic<bool>>(false);
    // Guards callbacks of an earlier run from reaching a later one.
    int generation_ = 0;
    // Expires with this object: callbacks a child still holds then do nothing.
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace recording

Q_DECLARE_METATYPE(recording::ScreenRecordResult)
