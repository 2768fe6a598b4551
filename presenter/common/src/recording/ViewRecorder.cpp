#include "presenter/ViewRecorder.h"

#include "platform/Prompter.h"
#include "presenter/RecordFileNames.h"
#include "presenter/SoundCleaner.h"

#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsView>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QTime>
#include <QWindow>

#include <algorithm>
#include <cstring>

namespace recording {

QString recordWriteReason(int32_t result)
{
    // The writer passes on the system's error numbers negated.
    if (result < 0 && result > -4096)
        return QString::fromLocal8Bit(std::strerror(-result));
    char text[128];
    aviResultText(result, text, int(sizeof text));
    return QString::fromLatin1(text);
}

RecorderHost::~RecorderHost() = default;

QImage RecorderHost::composeRecordFrame()
{
    return QImage();
}

QSize RecorderHost::recordFrameSize()
{
    return QSize();
}

RecordSoundSource::~RecordSoundSource() = default;

ViewRecorder::ViewRecorder(RecorderHost* host, RecordSoundSource* sound, const ViewRecorderSettings& settings,
                           QObject* parent)
    : QObject(parent), host_(host), sound_(sound), settings_(settings)
{
    frameRate.store(settings_.frameRate);
    connect(this, &ViewRecorder::CaptureTik2, this, &ViewRecorder::RecordWriteToBuff, Qt::QueuedConnection);
    connect(this, &ViewRecorder::Record_Finish, this, &ViewRecorder::FinishRecording, Qt::QueuedConnection);
}

ViewRecorder::~ViewRecorder()
{
    if (recording.load()) {
        recording.store(false);
        if (soundRunning_ && sound_)
            sound_->stop();
        soundRunning_ = false;
        cleaner_.reset();
    }
    // The writer thread flushes the ring and ends; its queued finish notice
    // dies with this object, so the file is closed here.
    if (writerThread_)
        writerThread_->wait();
    FinishRecording();
}

RecordCounters ViewRecorder::counters() const
{
    RecordCounters c;
    c.queued = queued_.load();
    c.dropped = dropped_.load();
    c.written = written_.load();
    c.soundBytes = soundBytes_.load();
    return c;
}

bool ViewRecorder::startRecord()
{
    if (recording.load() || writer_ || pacing_ || writerThread_ || !host_)
        return false;
    QRect area;
    const QSize frameSize = host_->recordFrameSize();
    if (frameSize.isValid() && !frameSize.isEmpty()) {
        area = QRect(QPoint(0, 0), frameSize);
    } else {
        QGraphicsView* view = host_->recordView();
        if (!view)
            return false;
        area = host_->recordArea();
        if (area.isEmpty())
            area = view->rect();
        area = area.intersected(view->rect());
        if (area.isEmpty())
            return false;
    }

    frameHeader_ = bottomUpBgrHeader(area.width(), area.height());
    layout_ = FrameLayout::of(frameHeader_);
    if (!layout_.valid())
        return false;
    area_ = area;
    extensionIndex_ = host_->recordExtensionIndex();

    const QString freeName = freeRecordPath(host_->recordFolder(), QTime::currentTime(),
                                            recordExtension(extensionIndex_));
    if (freeName.isEmpty())
        return false;
    // Written hidden and renamed when complete: a recording cut short (the
    // program killed) never stands under a recording's name without its index.
    const QString finalPath = finalRecordPath(freeName, recordExtension(extensionIndex_));
    const QString path = recordingTempPath(finalPath);

    // Sound first: the file gets a sound stream only when the source opened.
    soundRunning_ = false;
    if (sound_ && host_->recordSound()) {
        const WAVEFORMATEX& f = settings_.soundFormat;
        cleaner_ = std::make_unique<SoundCleaner>(int(f.nSamplesPerSec), int(f.nChannels), int(f.wBitsPerSample));
        soundRunning_ = sound_->start(settings_.soundFormat,
                                      [this](const uint8_t* data, int size) { onSound(data, size); });
        if (!soundRunning_)
            cleaner_.reset();
    }

    AviWriter* writer = openAviFile(reinterpret_cast<const char16_t*>(path.utf16()), 1, settings_.frameRate,
                                    soundRunning_ ? &settings_.soundFormat : nullptr);
    if (!writer) {
        if (soundRunning_)
            sound_->stop();
        soundRunning_ = false;
        cleaner_.reset();
        qWarning() << "cannot create the recording" << path;
        return false;
    }
    if (chooseAviCompressor(writer, &frameHeader_, nullptr, false, nullptr) != AVIERR_OK) {
        if (soundRunning_)
            sound_->stop();
        soundRunning_ = false;
        cleaner_.reset();
        finishAviFile(writer);
        QFile::remove(path);  // the name was free: the file is this call's own
        platform::prompter().warning(host_->recordDialogParent(), tr("Warnning"),
                                     tr("Please install 'Windows codec pack' first !"));
        return false;
    }

    {
        QMutexLocker locker(&fileLock_);
        writer_ = writer;
    }
    recordPath_ = path;
    finalPath_ = finalPath;
    queued_ = 0;
    dropped_ = 0;
    written_ = 0;
    soundBytes_ = 0;
    writeFailed_ = false;
    savingShown_ = false;
    lastFrame_.clear();
    framesDue_ = 0;
    tickPending_.store(false);

    writerFinished.store(false);
    startTimeMs.store(nowMs());
    recording.store(true);
    pacing_ = std::make_unique<capture::QCaptureFrameThread>(this, settings_.waitFirstSecond);
    writerThread_ = std::make_unique<capture::QReadCameraFrameThread>(this);
    pacing_->start(QThread::InheritPriority);
    writerThread_->start(QThread::InheritPriority);
    return true;
}

void ViewRecorder::stopRecord()
{
    if (!recording.load())
        return;
    // The sound ends now; frames due up to now repeat the last one, so the
    // pictures last as long as the sound.
    const int due = dueFrames();
    if (soundRunning_ && sound_)
        sound_->stop();
    soundRunning_ = false;
    if (!lastFrame_.empty())
        queueFrame(lastFrame_, std::min(due - framesDue_, RecordRing::kSlots));
    recording.store(false);
    cleaner_.reset();
    host_->setRecordStatusText(QString());
    host_->showSavingInfo(tr("Saving recorded data ...  Please wait!"));
    savingShown_ = true;
    if (!writerThread_)
        return;
    // The writer thread flushes and emits Record_Finish; FinishRecording runs
    // from this loop and ends it.
    QEventLoop loop;
    connect(this, &ViewRecorder::recordSaved, &loop, &QEventLoop::quit);
    if (writerThread_)
        loop.exec();
}

QImage ViewRecorder::grabRecordArea()
{
    QGraphicsView* view = host_ ? host_->recordView() : nullptr;
    if (!view)
        return QImage();
    const QRect area = area_.isEmpty() ? view->rect() : area_;
    QImage picture;
    QScreen* screen = view->screen();
    if (screen && view->isVisible() && view->window()->windowHandle()
        && view->window()->windowHandle()->isExposed()) {
        const QPoint global = view->mapToGlobal(area.topLeft()) - screen->geometry().topLeft();
        picture = screen->grabWindow(0, global.x(), global.y(), area.width(), area.height()).toImage();
    }
    if (picture.isNull() || picture.size() != area.size())
        picture = view->grab(area).toImage();
    return picture;
}

int ViewRecorder::dueFrames() const
{
    int64_t elapsed = nowMs() - startTimeMs.load();
    if (settings_.waitFirstSecond)
        elapsed -= 1000;
    return elapsed > 0 ? int(elapsed * settings_.frameRate / 1000) : 0;
}

void ViewRecorder::queueFrame(const FrameBytes& frame, int copies)
{
    if (copies <= 0)
        return;
    for (int i = 0; i < copies; ++i) {
        switch (ring_.push(frame)) {
        case RecordRing::PushResult::Queued:
            ++queued_;
            break;
        case RecordRing::PushResult::Dropped:
        case RecordRing::PushResult::Busy:
            ++dropped_;
            break;
        }
    }
    framesDue_ += copies;
}

// The file keeps the frame rate of the clock: when ticks came late (a busy
// machine), the frame is repeated for the frames missed; a tick ahead of the
// clock adds nothing.
void ViewRecorder::RecordWriteToBuff()
{
    tickPending_.store(false);
    if (!recording.load() || !layout_.valid())
        return;
    const int copies = std::min(dueFrames() - framesDue_, RecordRing::kSlots);
    if (copies <= 0)
        return;
    QImage picture = host_->composeRecordFrame();
    if (picture.isNull())
        picture = grabRecordArea();
    lastFrame_.resize(layout_.bytes);
    copyImageToFrame(picture, layout_, lastFrame_.data(), lastFrame_.size());
    queueFrame(lastFrame_, copies);
}

void ViewRecorder::appendFrame(const FrameBytes& frame)
{
    if (frame.size() < layout_.bytes)
        return;
    QMutexLocker locker(&fileLock_);
    if (!writer_)
        return;
    const int32_t result = appendAviVideoFrame(writer_, &frameHeader_, true, frame.data(), 1);
    if (result == AVIERR_OK) {
        ++written_;
    } else if (!writeFailed_.exchange(true)) {
        const QString text =
            QStringLiteral("the recording %1 could not be written: %2").arg(finalPath_, recordWriteReason(result));
        qWarning().noquote() << text;
        emit recordError(text);
    }
}

void ViewRecorder::WriteRecordFrame()
{
    FrameBytes frame;
    if (!ring_.takeNext(frame)) {
        QThread::msleep(10);
        return;
    }
    appendFrame(frame);
}

void ViewRecorder::FlushRecordBuffer()
{
    std::vector<FrameBytes> frames;
    ring_.takeAll(frames);
    for (const FrameBytes& frame : frames)
        appendFrame(frame);
    emit Record_Finish();
}

// At most one tick waits in the GUI thread's queue: when grabbing is slower
// than the frame rate, later ticks are dropped (the next grab repeats its
// frame for the frames missed) instead of piling up and starving the loop.
void ViewRecorder::CaptureTik()
{
    if (tickPending_.exchange(true))
        return;
    emit CaptureTik2();
}

void ViewRecorder::onSound(const uint8_t* data, int size)
{
    if (!recording.load() || !data || size <= 0)
        return;
    // Every block goes through the noise filter (it learns the noise from the
    // start), the first second's then goes unwritten when so set.
    const QByteArray cleaned =
        cleaner_ ? cleaner_->process(data, size) : QByteArray(reinterpret_cast<const char*>(data), size);
    if (cleaned.isEmpty())
        return;
    if (settings_.waitFirstSecond && nowMs() - startTimeMs.load() <= 1000)
        return;
    QMutexLocker locker(&fileLock_);
    if (!writer_)
        return;
    const int32_t result = appendAviAudio(writer_, reinterpret_cast<const uint8_t*>(cleaned.constData()),
                                          int(cleaned.size()));
    if (result == AVIERR_OK)
        soundBytes_ += int(cleaned.size());
    else if (!writeFailed_.exchange(true)) {
        const QString text = QStringLiteral("the sound of the recording %1 could not be written: %2")
                                 .arg(finalPath_, recordWriteReason(result));
        qWarning().noquote() << text;
        emit recordError(text);
    }
}

void ViewRecorder::closeFile()
{
    QMutexLocker locker(&fileLock_);
    if (!writer_)
        return;
    const int32_t result = finishAviFile(writer_);
    writer_ = nullptr;
    if (result != AVIERR_OK && !writeFailed_.exchange(true)) {
        const QString text =
            QStringLiteral("the recording %1 could not be completed: %2").arg(finalPath_, recordWriteReason(result));
        qWarning().noquote() << text;
        emit recordError(text);
    }
}

void ViewRecorder::FinishRecording()
{
    if (recording.load() || (!writer_ && !pacing_ && !writerThread_))
        return;
    if (pacing_) {
        pacing_->wait();
        pacing_.reset();
    }
    if (writerThread_) {
        writerThread_->wait();
        writerThread_.reset();
    }
    closeFile();

    // A file that missed frames, sound or its index is no recording: it goes.
    if (writeFailed_.load()) {
        if (!QFile::remove(recordPath_) && QFileInfo::exists(recordPath_))
            qWarning().noquote() << "the failed recording" << recordPath_ << "could not be removed";
        lastPath_.clear();
        finalPath_.clear();
        recordPath_.clear();
        if (savingShown_ && host_)
            host_->hideSavingInfo();
        savingShown_ = false;
        emit recordSaved(QString());
        return;
    }

    // The complete file takes its name; one made meanwhile under that name
    // is kept, and the recording takes the next free one.
    QString target = finalPath_;
    if (QFileInfo::exists(target)) {
        const QString other = freeRecordPath(QFileInfo(target).absolutePath(), QTime::currentTime(),
                                             recordExtension(extensionIndex_));
        target = other.isEmpty() ? QString() : finalRecordPath(other, recordExtension(extensionIndex_));
    }
    QString finalPath = recordPath_;
    if (!target.isEmpty() && QFile::rename(recordPath_, target)) {
        finalPath = target;
    } else {
        const QString text = QStringLiteral("the recording %1 could not be renamed to %2").arg(recordPath_, finalPath_);
        qWarning().noquote() << text;
        emit recordError(text);
    }
    lastPath_ = finalPath;
    finalPath_.clear();
    recordPath_.clear();
    if (savingShown_ && host_)
        host_->hideSavingInfo();
    savingShown_ = false;
    emit recordSaved(finalPath);
}

}  // namespace recording
