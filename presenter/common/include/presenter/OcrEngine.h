#pragma once
// The text-recognition engine: the tesseract program run as a child process.
// run() blocks (call it off the GUI thread); stop() may be called from any
// thread and ends the child at once. The result file `<outBase>.txt` appears
// only when the engine finished: it is written beside under another name and
// renamed into place, so a stopped or failed run leaves no half-written file.

#include <QString>
#include <QStringList>

#include <atomic>

namespace presenter {

// What the engine's environment adds: one OpenMP thread. With more, its
// threads spin waiting for each other on a busy machine, and a page takes
// minutes instead of seconds.
QStringList ocrEngineEnvironment();

class OcrEngine {
public:
    enum class Result { Done, Stopped, EngineMissing, LanguageMissing, Failed };

    explicit OcrEngine(QString program = QStringLiteral("tesseract"));

    // Recognises `imagePath` with the list code `languageCode` (see
    // OcrLanguages.h) and writes the text to outBase + ".txt".
    Result run(const QString &languageCode, const QString &imagePath, const QString &outBase);
    // Ends a running child (or the next one started) at once.
    void stop();
    // Clears a pending stop request before a new run.
    void reset();

    // A line for the user about the last run's failure (empty after Done).
    QString errorText() const { return error_; }

private:
    QString program_;
    std::atomic<bool> stop_{false};
    QString error_;
};

// The library entry the program calls: mode 0 is the Office engine, which
// does not exist here (result 1: not usable); mode 1 runs `engine`. Result 0
// when the text file was written, another value otherwise.
int Do_OCR(const QString &languageCode, const QString &imagePath, const QString &outBase, int mode,
           OcrEngine &engine);

}  // namespace presenter
