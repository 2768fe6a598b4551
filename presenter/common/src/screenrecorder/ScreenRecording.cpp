/*
 * Runs one screen recording at a time as a chain of event-loop steps: an optional sound grab, the
 * video grab, the stop, the reading of the logs, a check of the video, the sound trim, the join
 * and the final rename. state_ holds the phase and generation_ the run; delayed steps compare the
 * generation they were created with and do nothing once it has moved on. Findings gather in
 * result_, and a run that ends by success, failure or cancelling leaves through finish(), while a
 * failed start emits startFailed instead. The event loop must be running for the chain to advance.
 */
#include "presenter/ScreenRecording.h"

#include "presenter/VideoFileCheck.h"

#include "platform/ProcessLauncher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

namespace recording {

namespace {

// The logs keep their old names, in the per-user folder.
const char kVideoLog[] = "teae323t123gd.txt";
const char kSoundLog[] = "teae323t123gda.txt";
// Shared by the trim and the join, which run one after the other.
const char kToolLog[] = "teae323t123gdj.txt";

bool hasContent(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

// A finished tool run that wrote its output.
bool toolSucceeded(const std::shared_ptr<platform::ChildProcess> &tool, bool ended, const QString &output)
{
    // A tool that timed out fails on ended, even if it left some output. The exit code is read
    // only once the process has ended without a crash.
    return tool && ended && !tool->isRunning() && !tool->crashed() && tool->exitCode() == 0 && hasContent(output);
}

}  // namespace

// A variable that is set but empty still replaces the default. An empty sound device therefore
// makes every recording silent, since start() asks for a non-empty one.
ScreenRecorderSettings ScreenRecorderSettings::fromEnvironment()
{
    ScreenRecorderSettings s;
    if (qEnvironmentVariableIsSet("SUITE_RECORDER_PROGRAM"))
        s.program = qEnvironmentVariable("SUITE_RECORDER_PROGRAM");
    if (qEnvironmentVariableIsSet("SUITE_RECORDER_SOUND_FORMAT"))
        s.soundFormat = qEnvironmentVariable("SUITE_RECORDER_SOUND_FORMAT");
    if (qEnvironmentVariableIsSet("SUITE_RECORDER_SOUND_DEVICE"))
        s.soundDevice = qEnvironmentVariable("SUITE_RECORDER_SOUND_DEVICE");
    return s;
}

ScreenRecording::ScreenRecording(platform::ProcessLauncher &launcher, ScreenRecorderSettings settings,
                                 QObject *parent)
    : QObject(parent), launcher_(launcher), settings_(std::move(settings))
{
    // Lets the result type travel through queued signal connections.
    qRegisterMetaType<recording::ScreenRecordResult>();
}

ScreenRecording::~ScreenRecording()
{
    // The generation and alive_ go first, so callbacks set off by ending the children find the run
    // over and do not touch this object.
    ++generation_;
    alive_.reset();
    endChildren();
    if (checker_) {
        checkCancel_->store(true);
        // A QThread must not be deleted while it runs. It is deleted here because the finished
        // handler that would do so is dropped together with this object.
        checker_->wait();
        delete checker_;
    }
}

QString ScreenRecording::videoLogPath() const
{
    return settings_.logFolder + QLatin1Char('/') + QLatin1String(kVideoLog);
}

QString ScreenRecording::soundLogPath() const
{
    return settings_.logFolder + QLatin1Char('/') + QLatin1String(kSoundLog);
}

// A refused start emits startFailed and returns false. With sound, true only means that the sound
// grab is running: the video starts after the lead time, and started or startFailed tells how that
// went.
bool ScreenRecording::start(const ScreenRecordRequest &request)
{
    if (state_ != State::Idle) {
        emit startFailed(tr("A recording is already running."));
        return false;
    }
    if (!request.area.isValid() || request.finalPath.isEmpty()) {
        emit startFailed(tr("No area or file to record to."));
        return false;
    }
    program_ = platform::ProcessLauncher::resolve(settings_.program);
    if (program_.isEmpty()) {
        emit startFailed(tr("The recorder \"%1\" was not found.").arg(settings_.program));
        return false;
    }
    ++generation_;
    request_ = request;
    files_ = recordFilesFor(request.finalPath, request.extension);
    result_ = ScreenRecordResult();
    QDir().mkpath(settings_.logFolder);
    QFile::remove(files_.final);

    withSound_ = request.withSound && !settings_.soundDevice.isEmpty();
    if (withSound_) {
        QFile::remove(files_.wav);
        sound_ = launcher_.start(program_, soundGrabArguments(settings_.soundFormat, settings_.soundDevice, files_.wav),
                                 platform::ChildChannels{QString(), soundLogPath()});
        withSound_ = sound_ != nullptr;  // without its sound grab the recording goes on silent
    }
    if (!withSound_) {
        startScreenGrab();
        // startScreenGrab() returns nothing; the state shows whether it worked.
        return state_ == State::Recording;
    }
    state_ = State::Starting;
    const int generation = generation_;
    // The lead lets the sound grab get going before the video; addSound() later trims what came
    // too early. A stop() during the lead bumps the generation, so this timer then does nothing.
    QTimer::singleShot(settings_.soundLeadMs, this, [this, generation] {
        if (generation == generation_ && state_ == State::Starting)
            startScreenGrab();
    });
    return true;
}

void ScreenRecording::startScreenGrab()
{
    // Under a hidden name until complete: a killed program leaves no
    // half-written file under the recording's name.
    const QString output = files_.videoTemp;
    const QString display = settings_.display.isEmpty() ? qEnvironmentVariable("DISPLAY") : settings_.display;
    video_ = launcher_.start(program_,
                             screenGrabArguments(request_.area, display, request_.extension, output,
                                                 settings_.frameRate, settings_.maxRateKbit),
                             platform::ChildChannels{QString(), videoLogPath()});
    if (!video_) {
        // Bumped before the sound grab is ended, so that nothing still waiting for this run acts
        // on it.
        ++generation_;
        endChildren();
        QFile::remove(files_.wav);
        state_ = State::Idle;
        emit startFailed(tr("The screen recorder could not be started."));
        return;
    }
    state_ = State::Recording;
    // A grab that ends by itself (a display it cannot open, a full disk) ends
    // the recording as a stop would.
    const int generation = generation_;
    // The child may outlive this object, and a timer bound to a destroyed receiver must not be
    // created, so the weak pointer is tested before this is used.
    std::weak_ptr<char> alive = alive_;
    video_->onFinished([this, generation, alive] {
        if (alive.expired())
            return;
        // Deferred so that stop() does not run inside the child's own callback. By then a stop may
        // already have been asked for, hence the second look at the state.
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == generation_ && state_ == State::Recording)
                stop();
        });
    });
    emit started();
}

void ScreenRecording::stop()
{
    // No video exists yet during the lead, so the run is cancelled and its sound thrown away. Once
    // the state is Stopping or Idle, a further stop() has no effect.
    if (state_ == State::Starting) {
        ++generation_;
        endChildren();
        QFile::remove(files_.wav);
        ScreenRecordResult cancelled;
        cancelled.outcome = ScreenRecordResult::Cancelled;
        finish(cancelled);
        return;
    }
    if (state_ != State::Recording)
        return;
    // Set before the grabs are told to quit, so the video's own end is not taken for a second
    // stop.
    state_ = State::Stopping;
    // Both grabs are asked to quit now; the video is waited for first.
    if (sound_)
        sound_->writeInput("q");
    // "q" is ffmpeg's key for ending a recording and completing its file. The sound gets it above
    // already, so it does not run on while the video is awaited.
    quitChild(video_, [this](ChildEnd end) { afterVideoStopped(end); });
}

// Asks with "q", then terminates, then kills, waiting after each step, and reports the step
// reached. Killed is reported even if the process still runs after the last wait, so grabFailure()
// checks that first. A missing child counts as Quit and is still answered from the event loop.
void ScreenRecording::quitChild(const std::shared_ptr<platform::ChildProcess> &child,
                                std::function<void(ChildEnd)> done)
{
    if (!child) {
        QTimer::singleShot(0, this, [done] { done(ChildEnd::Quit); });
        return;
    }
    child->writeInput("q");
    const ScreenRecorderSettings s = settings_;
    awaitChild(child, s.quitWaitMs, [this, child, done, s](bool ended) {
        if (ended)
            return done(ChildEnd::Quit);
        child->terminate();
        awaitChild(child, s.terminateWaitMs, [this, child, done, s](bool ended) {
            if (ended)
                return done(ChildEnd::Terminated);
            child->kill();
            awaitChild(child, s.killWaitMs, [done](bool) { done(ChildEnd::Killed); });
        });
    });
}

// The child's end and the timeout race for one answer; the shared flag lets only the first
// through. Answers from an earlier generation are dropped, so done never runs for a cancelled run.
void ScreenRecording::awaitChild(const std::shared_ptr<platform::ChildProcess> &child, int timeoutMs,
                                 std::function<void(bool ended)> done)
{
    const int generation = generation_;
    auto fired = std::make_shared<bool>(false);
    // The answer always comes from the event loop, never from inside the
    // child's own signal.
    std::weak_ptr<char> alive = alive_;
    auto answer = [this, fired, done, generation, alive](bool ended) {
        if (alive.expired())
            return;
        QTimer::singleShot(0, this, [this, fired, done, generation, ended] {
            if (*fired || generation != generation_)
                return;
            *fired = true;
            done(ended);
        });
    };
    // A child that has already ended is answered at once instead of waiting out the timeout.
    if (!child->isRunning()) {
        answer(true);
        return;
    }
    child->onFinished([answer] { answer(true); });
    // The process is asked again at the deadline, so one that has just ended still counts as
    // ended.
    QTimer::singleShot(timeoutMs, this, [answer, child] { answer(!child->isRunning()); });
}

// The order of the tests matters: an exit code means something only after a normal end, and a
// killed process would otherwise be reported as a crash. An empty string means that the grab ended
// well.
QString ScreenRecording::grabFailure(ChildEnd end) const
{
    QString failure;
    if (!video_)
        failure = tr("The screen recorder did not run.");
    else if (video_->isRunning())
        failure = tr("The screen recorder did not stop.");
    else if (end == ChildEnd::Killed)
        failure = tr("The screen recorder did not stop when asked and was killed.");
    else if (video_->crashed())
        failure = tr("The screen recorder ended abnormally.");
    // 255: how the recorder ends after finishing its file on a stop signal.
    else if (video_->exitCode() != 0 && !(end == ChildEnd::Terminated && video_->exitCode() == 255))
        failure = tr("The screen recorder failed (exit code %1).").arg(video_->exitCode());
    return failure;
}

QString ScreenRecording::withRecorderErrors(const QString &detail) const
{
    const QString errors = recorderErrorsIn(videoLogPath());
    return errors.isEmpty() ? detail : detail + QLatin1Char('\n') + tr("The recorder reported: %1").arg(errors);
}

void ScreenRecording::afterVideoStopped(ChildEnd end)
{
    result_.videoStartMs = parseStartTime(videoLogPath());
    // The verdict is only stored here. The sound grab must be stopped even when the video failed,
    // and checkGrab() acts on it afterwards.
    grabFailure_ = grabFailure(end);
    if (withSound_) {
        quitChild(sound_, [this](ChildEnd) { afterSoundStopped(); });
        return;
    }
    checkGrab();
}

void ScreenRecording::afterSoundStopped()
{
    // Read after the video's start time, since the offset needs both. If either is unknown the
    // offset is 0 and no sound is cut.
    result_.soundStartMs = parseStartTime(soundLogPath());
    result_.offsetMs = soundOffsetMs(result_.soundStartMs, result_.videoStartMs);
    checkGrab();
}

void ScreenRecording::checkGrab()
{
    // A recording keeps its name only when the recorder ended well and the
    // file plays back to its end: a full disk leaves a file that has a size
    // but no index or a last picture cut short.
    if (!grabFailure_.isEmpty()) {
        failGrab(withRecorderErrors(grabFailure_));
        return;
    }
    if (!hasContent(files_.videoTemp)) {
        failGrab(withRecorderErrors(tr("The screen recorder wrote no file.")));
        return;
    }
    checkVideo(files_.videoTemp, VideoCheckDepth::Decode, [this](const VideoCheck &check) {
        if (!check.whole) {
            failGrab(withRecorderErrors(tr("The recording is not a whole video: %1.").arg(check.problem)));
            return;
        }
        if (withSound_) {
            addSound();
            return;
        }
        ScreenRecordResult result = result_;
        result.outcome = ScreenRecordResult::Saved;
        // QFile::rename does not overwrite, so the target is removed first. If the rename still
        // fails, the recording is reported under its hidden name rather than lost.
        QFile::remove(files_.final);
        result.file = QFile::rename(files_.videoTemp, files_.final) ? files_.final : files_.videoTemp;
        finish(result);
    });
}

// The broken video is deleted, but a WAV with content stays on disk and is named in the result.
void ScreenRecording::failGrab(const QString &detail)
{
    QFile::remove(files_.videoTemp);
    ScreenRecordResult result = result_;
    result.outcome = ScreenRecordResult::Failed;
    result.detail = detail;
    if (withSound_ && hasContent(files_.wav))
        result.keptSound = files_.wav;
    finish(result);
}

// The worker uses only its own copies and the shared answer, never this object. The answer is read
// after the thread has finished, so it needs no lock.
void ScreenRecording::checkVideo(const QString &path, VideoCheckDepth depth,
                                 std::function<void(const VideoCheck &)> done)
{
    // Off the event loop: a long recording takes a while to decode.
    auto answer = std::make_shared<VideoCheck>();
    const std::shared_ptr<std::atomic<bool>> cancel = checkCancel_;
    QThread *thread = QThread::create([path, depth, cancel, answer] { *answer = checkVideoFile(path, depth, cancel.get()); });
    checker_ = thread;
    const int generation = generation_;
    connect(thread, &QThread::finished, this, [this, thread, answer, done, generation] {
        // A later check may have taken over checker_, so it is cleared only if it still points to
        // this thread.
        if (checker_ == thread)
            checker_ = nullptr;
        thread->deleteLater();
        // The thread is released in either case; only the answer of an outdated run is dropped.
        if (generation == generation_)
            done(*answer);
    });
    thread->start();
}

// Ends in one of three ways: an unusable WAV leaves the video alone as the result, a small or
// unknown offset goes straight to the join, and a larger lead is trimmed first. A trim that cannot
// start or fails still leads to the join, with the sound as recorded.
void ScreenRecording::addSound()
{
    if (wavDurationMs(files_.wav) < 0) {
        // No usable sound: the video alone is the recording.
        QFile::remove(files_.final);
        ScreenRecordResult result = result_;
        if (QFile::rename(files_.videoTemp, files_.final)) {
            result.file = files_.final;
        } else {
            result.file = files_.videoTemp;
        }
        result.outcome = ScreenRecordResult::SavedWithoutSound;
        result.detail = tr("No sound was recorded.");
        finish(result);
        return;
    }
    const SoundCut cut = soundCutFor(result_.offsetMs, wavDurationMs(files_.wav));
    if (!cut.needed) {
        runJoin();
        return;
    }
    QFile::remove(files_.cutWav);
    const QString toolLog = settings_.logFolder + QLatin1Char('/') + QLatin1String(kToolLog);
    tool_ = launcher_.start(program_, soundCutArguments(files_.wav, cut, files_.cutWav),
                            platform::ChildChannels{QString(), toolLog});
    if (!tool_) {
        runJoin();
        return;
    }
    const std::shared_ptr<platform::ChildProcess> tool = tool_;
    awaitChild(tool, settings_.toolTimeoutMs, [this, tool](bool ended) {
        if (!ended)
            tool->kill();
        if (toolSucceeded(tool, ended, files_.cutWav)) {
            QFile::remove(files_.wav);
            // The trimmed sound takes over the WAV's name, so runJoin() reads the same path
            // whether or not there was a cut.
            result_.soundCut = QFile::rename(files_.cutWav, files_.wav);
        } else {
            QFile::remove(files_.cutWav);  // the sound stays as recorded
        }
        runJoin();
    });
}

// The join is written to its own hidden file, so the checked grab and the WAV remain for fallBack
// if the tool does not start, fails, times out or writes a file that does not pass the check.
void ScreenRecording::runJoin()
{
    QFile::remove(files_.final);
    const QString toolLog = settings_.logFolder + QLatin1Char('/') + QLatin1String(kToolLog);
    auto fallBack = [this] {
        // The video alone is the result; the sound is kept beside it.
        QFile::remove(files_.final);
        ScreenRecordResult result = result_;
        result.outcome = ScreenRecordResult::SavedWithoutSound;
        result.file = QFile::rename(files_.videoTemp, files_.final) ? files_.final : files_.videoTemp;
        result.keptSound = files_.wav;
        result.detail = tr("The sound could not be joined to the video.");
        finish(result);
    };
    QFile::remove(files_.joined);
    tool_ = launcher_.start(program_, joinArguments(files_.wav, files_.videoTemp, request_.extension, files_.joined),
                            platform::ChildChannels{QString(), toolLog});
    if (!tool_) {
        fallBack();
        return;
    }
    const std::shared_ptr<platform::ChildProcess> tool = tool_;
    awaitChild(tool, settings_.toolTimeoutMs, [this, tool, fallBack](bool ended) {
        if (!ended)
            tool->kill();
        if (!toolSucceeded(tool, ended, files_.joined)) {
            QFile::remove(files_.joined);
            fallBack();
            return;
        }
        // The video is copied from the checked grab: its packets are enough.
        checkVideo(files_.joined, VideoCheckDepth::Packets, [this, fallBack](const VideoCheck &check) {
            // The rename is tried only for a whole file, and its failure counts like a failed
            // join.
            if (!check.whole || !QFile::rename(files_.joined, files_.final)) {
                QFile::remove(files_.joined);
                fallBack();
                return;
            }
            // Only now are the temporaries of no further use.
            QFile::remove(files_.videoTemp);
            QFile::remove(files_.wav);
            ScreenRecordResult result = result_;
            result.outcome = ScreenRecordResult::Saved;
            result.file = files_.final;
            finish(result);
        });
    });
}

// Common end of a run, whatever its outcome. The members are emptied before the signal, while the
// retired list keeps the processes alive until the next turn of the event loop.
void ScreenRecording::finish(ScreenRecordResult result)
{
    state_ = State::Idle;
    // The handles go from the event loop: a finished child may still be in
    // its own signal.
    auto retired = std::make_shared<std::vector<std::shared_ptr<platform::ChildProcess>>>(
        std::vector<std::shared_ptr<platform::ChildProcess>>{video_, sound_, tool_});
    video_.reset();
    sound_.reset();
    tool_.reset();
    // Their callbacks hold the waits of this run (and the handles): let go.
    for (const std::shared_ptr<platform::ChildProcess> &child : *retired)
        if (child)
            child->onFinished({});
    QTimer::singleShot(0, this, [retired] { retired->clear(); });
    // Comes last: with the state Idle and the handles gone, a slot may call start() at once.
    emit finished(result);
}

// Serves the ends where no recording has to be completed: a cancelled lead, a failed video start
// and destruction. Callers bump generation_ first, so waits woken by the ending processes are
// ignored.
void ScreenRecording::endChildren()
{
    for (std::shared_ptr<platform::ChildProcess> *child : {&video_, &sound_, &tool_}) {
        if (*child && (*child)->isRunning())
            (*child)->end(settings_.terminateWaitMs);
        if (*child)
            (*child)->onFinished({});
        child->reset();
    }
}

}  // namespace recording
