#pragma once
// The OCR hand-off of the main windows: saving the picture to recognise,
// running the default engine on a worker (OCR_Thread), finding the outside
// OCR programs, the result document, and the names proposed from recognised
// or decoded text. Widgets and message boxes stay with the caller.

#include "presenter/OcrEngine.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QThread>

#include <functional>

namespace platform {
class RegistryStore;
}

namespace presenter {

// A worker that runs one job.
class OCR_Thread : public QThread {
    Q_OBJECT
public:
    explicit OCR_Thread(std::function<void()> job);

protected:
    void run() override;

private:
    std::function<void()> job_;
};

// Saves `picture` (or, when `area` is not empty, the rectangle at its
// position with its size, each truncated to integers, clipped to the
// picture) to `path` in the format its extension names; the file is replaced
// only when the new one is complete. False when nothing could be saved.
bool saveOcrPicture(const QImage &picture, const QRectF &area, const QString &path);

// A minimal RTF document holding `text` (non-ASCII as \uN? escapes), written
// completely or not at all.
bool writeRtfText(const QString &text, const QString &path);
QByteArray rtfFromText(const QString &text);

// Program file of an outside OCR program from its App Paths key: the value
// "Path" (missing reads as "0") followed by `exeName`. Empty when that file
// does not exist.
QString outsideOcrProgram(const platform::RegistryStore &registry, const QString &exeName);

// Waits for a text file: up to `attempts` tries; between tries `pause()` runs
// (it lets events be processed for 100 ms in the program). True once the
// file exists and opens for reading and writing.
bool waitForTextFile(const QString &path, int attempts, const std::function<void()> &pause);

// Runs the default engine on a worker thread. One run at a time: start()
// refuses while a run is in progress. finished() fires on the object's own
// thread after the worker ended.
class OcrRunner : public QObject {
    Q_OBJECT
public:
    explicit OcrRunner(QObject *parent = nullptr, QString program = QStringLiteral("tesseract"));
    ~OcrRunner() override;

    bool isRunning() const;
    // Starts `engine.run` with the arguments; false while a run is in progress.
    bool start(const QString &languageCode, const QString &imagePath, const QString &outBase);
    // Ends the engine's child at once and waits for the worker to return.
    void stop();

    OcrEngine::Result lastResult() const { return result_; }
    QString lastError() const { return error_; }

signals:
    void finished();

private:
    OcrEngine engine_;
    OCR_Thread *thread_ = nullptr;
    OcrEngine::Result result_ = OcrEngine::Result::Done;
    QString error_;
};

}  // namespace presenter
