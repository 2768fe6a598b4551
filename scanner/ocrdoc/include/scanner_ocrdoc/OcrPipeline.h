#pragma once
// The outside programs of an OCR run: the page tool that cleans the page
// into a TIFF and the engine that prints the page layout. Each runs as a
// child with an argument list, in the caller's thread, with a time-out;
// cancel() (from any thread) ends the running child at once.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>

namespace scanner {

struct OcrToolConfig {
    QString pageTool;        // program of the page tool; empty: the page is used as it is
    QString engine;          // program printing the layout between markers; empty: tesseract
    int engineFlavour = 0;   // 0: "--image_dir=" + image, UTF-8 output; 1: bare image path, GBK output
    QString tesseract = QStringLiteral("tesseract");
    int timeoutMs = 300000;  // for each child
};

class OcrPipeline {
public:
    enum Status { Ok, Cancelled, TimedOut, ProgramMissing, Failed };

    explicit OcrPipeline(OcrToolConfig config);

    // The page tool's arguments: the cleaning options, the image and the folder it writes to.
    static QStringList pageToolArguments(const QString &image, const QString &outFolder);
    // Where the page tool puts its result: outFolder/<base name>.tif ("a.b.jpg" gives "a.tif").
    static QString cleanedImagePath(const QString &image, const QString &outFolder);
    static QStringList engineArguments(int flavour, const QString &image, int languageFlag, int mode);
    // The engine's output as text: UTF-8, or GBK through a codec object (the
    // process's own codecs are never changed).
    static QString decodeEngineOutput(const QByteArray &output, int flavour);
    // The text between the first "textstart{:}" and the first "\r\ntextend{:}"; empty without both.
    static QString layoutText(const QString &output);
    // The language flag of the layout engine: "eng" 1, "chi_sim" 0, else unchanged.
    static int languageFlag(const QString &language, int previous);

    // Runs the page tool on the image; *cleaned is the TIFF it wrote.
    Status cleanPage(const QString &image, const QString &outFolder, QString *cleaned);
    // Runs the engine on the cleaned page; *layout is the layout JSON text.
    Status recognise(const QString &cleaned, const QString &languageCode, int mode, QByteArray *layout);

    // A child with a time-out; *out receives its standard output.
    Status runProgram(const QString &program, const QStringList &args, QByteArray *out);

    void cancel();
    bool cancelled() const { return cancel_; }
    // A line for the user about the last failure.
    QString errorText() const { return error_; }

private:
    OcrToolConfig config_;
    std::atomic<bool> cancel_{false};
    QString error_;
};

}  // namespace scanner
