/*
 * Runs outside programs to get from a scanned picture to a page layout. cleanPage prepares the
 * picture with the page tool, if one is set, and its result is meant for recognise, which uses the
 * configured engine or else tesseract. Both start their programs through runProgram, which watches
 * cancel_ and the time-out and leaves its messages in error_.
 */
#include "scanner_ocrdoc/OcrPipeline.h"

#include "scanner_ocrdoc/TesseractPage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>

#include <platform/ProcessLauncher.h>

namespace scanner {

OcrPipeline::OcrPipeline(OcrToolConfig config) : config_(std::move(config)) {}

QStringList OcrPipeline::pageToolArguments(const QString &image, const QString &outFolder)
{
    return {QStringLiteral("--layout=1"),       QStringLiteral("--rotate=0.0"),
            QStringLiteral("--color-mode=black_and_white"), QStringLiteral("--deskew=auto"),
            QStringLiteral("--depth-perception=2.0"), QStringLiteral("--dpi=300"),
            QStringLiteral("--output-dpi=300"), QStringLiteral("--despeckle=off"),
            QStringLiteral("--dewarping=off"),  QDir::toNativeSeparators(image),
            outFolder};
}

// Must match the name the page tool gives its result, since cleanPage looks for it there. baseName
// stops at the first dot, so "scan.1.jpg" becomes "scan.tif".
QString OcrPipeline::cleanedImagePath(const QString &image, const QString &outFolder)
{
    return outFolder + QLatin1Char('/') + QFileInfo(image).baseName() + QStringLiteral(".tif");
}

// Flavour 0 takes the picture as a named option, others as a bare argument. Language and mode
// follow by position.
QStringList OcrPipeline::engineArguments(int flavour, const QString &image, int languageFlag, int mode)
{
    const QString first = flavour == 0 ? QStringLiteral("--image_dir=") + image : image;
    return {first, QString::number(languageFlag), QString::number(mode)};
}

QString OcrPipeline::decodeEngineOutput(const QByteArray &output, int flavour)
{
    if (flavour == 0) return QString::fromUtf8(output);
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    // Without the codec, Latin-1 still keeps the ASCII markers intact for layoutText.
    return gbk ? gbk->toUnicode(output) : QString::fromLatin1(output);
}

// Returns what stands between the two markers. The end marker includes its line break, so none is
// left on the text. Missing markers give an empty string.
QString OcrPipeline::layoutText(const QString &output)
{
    static const QString start = QStringLiteral("textstart{:}");
    static const QString end = QStringLiteral("\r\ntextend{:}");
    const int s = output.indexOf(start);
    const int e = output.indexOf(end);
    // The last test rules out an end marker before the start one, which would make the length
    // negative.
    if (s < 0 || e < 0 || e < s + start.size()) return QString();
    return output.mid(s + start.size(), e - s - start.size());
}

// An unknown code keeps the previous flag. recognise passes 0 for it, so there unknown codes count
// as "chi_sim".
int OcrPipeline::languageFlag(const QString &language, int previous)
{
    if (language == QLatin1String("eng")) return 1;
    if (language == QLatin1String("chi_sim")) return 0;
    return previous;
}

// Sets the flag and returns at once. runProgram looks at it before a start and between its waits.
void OcrPipeline::cancel() { cancel_ = true; }

// Runs a program to its end and collects what it prints. *out is also filled when the program
// fails, but not when it was cancelled or timed out.
OcrPipeline::Status OcrPipeline::runProgram(const QString &program, const QStringList &args, QByteArray *out)
{
    if (cancel_) return Cancelled;
    // Accepts a name found on the search path or an absolute path to an executable, so a missing
    // program is told apart from one that fails to start.
    if (program.isEmpty() || (QStandardPaths::findExecutable(program).isEmpty() &&
                              !(QFileInfo(program).isAbsolute() && QFileInfo(program).isExecutable()))) {
        error_ = QStringLiteral("%1 is not installed").arg(program.isEmpty() ? QStringLiteral("a program") : program);
        return ProgramMissing;
    }
    // Started through the launcher: the child ends when this program is
    // killed. Its messages go nowhere; its output is the layout.
    platform::ProcessLauncher launcher;
    // One OpenMP thread for tesseract: with more, its threads spin waiting
    // for each other on a busy machine, and a page takes minutes.
    launcher.setChildEnvironment({QStringLiteral("OMP_THREAD_LIMIT=1")});
    const std::shared_ptr<platform::ChildProcess> p =
        launcher.start(program, args, platform::ChildChannels{QString(), QProcess::nullDevice()});
    if (!p) {
        error_ = QStringLiteral("%1 could not be started").arg(program);
        return ProgramMissing;
    }
    QByteArray output;
    QElapsedTimer clock;
    clock.start();
    // Short waits, so that a cancel or the time-out ends the child soon.
    while (!p->waitForFinished(100)) {
        // Read in every round, because a child that blocks on a full pipe would never finish.
        output += p->readOutput();
        if (!p->isRunning()) break;
        if (cancel_ || clock.elapsed() > config_.timeoutMs) {
            p->kill();
            // Gives the killed child time to end before the caller goes on.
            p->waitForFinished(10000);
            // A cancel takes precedence if the time is up as well.
            if (cancel_) {
                error_ = QStringLiteral("stopped");
                return Cancelled;
            }
            error_ = QStringLiteral("%1 did not finish within %2 s").arg(program).arg(config_.timeoutMs / 1000);
            return TimedOut;
        }
    }
    // Picks up what was printed after the last read in the loop.
    output += p->readOutput();
    if (out) *out = output;
    if (p->crashed() || p->exitCode() != 0) {
        error_ = QStringLiteral("%1 failed (exit code %2)").arg(program).arg(p->exitCode());
        return Failed;
    }
    return Ok;
}

OcrPipeline::Status OcrPipeline::cleanPage(const QString &image, const QString &outFolder, QString *cleaned)
{
    const QString result = cleanedImagePath(image, outFolder);
    // An old result is removed first, so that finding the file later proves that this run wrote
    // it.
    QFile::remove(result);
    // Without a page tool the picture itself is passed on, and this is no failure.
    if (config_.pageTool.isEmpty()) {
        *cleaned = image;
        return Ok;
    }
    const Status s = runProgram(config_.pageTool, pageToolArguments(image, outFolder), nullptr);
    if (s != Ok) return s;
    // A clean exit alone does not prove that a page was written.
    if (!QFileInfo::exists(result)) {
        error_ = QStringLiteral("the page tool wrote no page");
        return Failed;
    }
    *cleaned = result;
    return Ok;
}

// Gives the layout as UTF-8 whichever program made it. mode and the language flag matter only for
// the configured engine.
OcrPipeline::Status OcrPipeline::recognise(const QString &cleaned, const QString &languageCode, int mode,
                                           QByteArray *layout)
{
    QByteArray out;
    if (!config_.engine.isEmpty()) {
        const int flag = languageFlag(languageCode, 0);
        const Status s = runProgram(config_.engine, engineArguments(config_.engineFlavour, cleaned, flag, mode), &out);
        if (s != Ok) return s;
        const QString text = layoutText(decodeEngineOutput(out, config_.engineFlavour));
        if (text.isEmpty()) {
            error_ = QStringLiteral("the engine printed no page layout");
            return Failed;
        }
        *layout = text.toUtf8();
        return Ok;
    }
    const QString language = languageCode.isEmpty() ? QStringLiteral("eng") : languageCode;
    // One run writes the page's hOCR (lines, their font sizes) and its text
    // (the engine's blanks between words) into a folder of its own.
    QTemporaryDir folder(QFileInfo(cleaned).absolutePath() + QStringLiteral("/ocrpage-XXXXXX"));
    QTemporaryDir fallback;
    // The folder next to the picture is preferred, and the system's temporary folder steps in
    // where that cannot be made, say on a read-only medium. Both are deleted on return, so the
    // files must be read before then.
    const QTemporaryDir &used = folder.isValid() ? folder : fallback;
    if (!used.isValid()) {
        error_ = QStringLiteral("no folder for the engine's output");
        return Failed;
    }
    const QString base = used.filePath(QStringLiteral("page"));
    // tesseract adds ".hocr" and ".txt" to the base name itself.
    const Status s = runProgram(config_.tesseract,
                                {cleaned, base, QStringLiteral("-l"), language, QStringLiteral("hocr"),
                                 QStringLiteral("txt")},
                                &out);
    if (s != Ok) return s;
    QFile hocr(base + QStringLiteral(".hocr"));
    QFile text(base + QStringLiteral(".txt"));
    TesseractPage page;
    // The hOCR file is required. A missing text file only means an empty string for the blanks
    // between words.
    if (!hocr.open(QIODevice::ReadOnly) ||
        !readTesseractPage(QString::fromUtf8(hocr.readAll()),
                           text.open(QIODevice::ReadOnly) ? QString::fromUtf8(text.readAll()) : QString(), &page)) {
        error_ = QStringLiteral("%1 wrote no readable page").arg(config_.tesseract);
        return Failed;
    }
    *layout = layoutFromTesseractPage(page);
    return Ok;
}

}  // namespace scanner
