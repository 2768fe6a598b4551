#include "scanner_ocrdoc/OcrPipeline.h"

#include "scanner_ocrdoc/OcrWords.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTextCodec>

#include <platform/ProcessLauncher.h>

#include <map>
#include <tuple>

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

QString OcrPipeline::cleanedImagePath(const QString &image, const QString &outFolder)
{
    return outFolder + QLatin1Char('/') + QFileInfo(image).baseName() + QStringLiteral(".tif");
}

QStringList OcrPipeline::engineArguments(int flavour, const QString &image, int languageFlag, int mode)
{
    const QString first = flavour == 0 ? QStringLiteral("--image_dir=") + image : image;
    return {first, QString::number(languageFlag), QString::number(mode)};
}

QString OcrPipeline::decodeEngineOutput(const QByteArray &output, int flavour)
{
    if (flavour == 0) return QString::fromUtf8(output);
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    return gbk ? gbk->toUnicode(output) : QString::fromLatin1(output);
}

QString OcrPipeline::layoutText(const QString &output)
{
    static const QString start = QStringLiteral("textstart{:}");
    static const QString end = QStringLiteral("\r\ntextend{:}");
    const int s = output.indexOf(start);
    const int e = output.indexOf(end);
    if (s < 0 || e < 0 || e < s + start.size()) return QString();
    return output.mid(s + start.size(), e - s - start.size());
}

int OcrPipeline::languageFlag(const QString &language, int previous)
{
    if (language == QLatin1String("eng")) return 1;
    if (language == QLatin1String("chi_sim")) return 0;
    return previous;
}

QByteArray OcrPipeline::layoutFromTesseractTsv(const QString &tsv)
{
    struct Line {
        QRect box;
        QStringList words;
    };
    std::map<std::tuple<int, int, int, int>, Line> lines;
    double width = 0, height = 0;
    const QStringList rows = tsv.split(QLatin1Char('\n'));
    for (const QString &row : rows) {
        const QStringList f = row.split(QLatin1Char('\t'));
        if (f.size() < 12) continue;
        bool ok = false;
        const int level = f[0].toInt(&ok);
        if (!ok) continue;  // the header
        const int left = f[6].toInt(), top = f[7].toInt(), w = f[8].toInt(), h = f[9].toInt();
        if (level == 1) {
            width = std::max(width, double(left + w));
            height = std::max(height, double(top + h));
        }
        const QString text = f.mid(11).join(QLatin1Char('\t')).trimmed();
        if (level != 5 || text.isEmpty() || w <= 0 || h <= 0) continue;
        Line &line = lines[{f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt()}];
        line.box = line.box.isNull() ? QRect(left, top, w, h) : line.box.united(QRect(left, top, w, h));
        line.words << text;
    }
    QJsonArray boxes;
    for (const auto &l : lines) {
        const Line &line = l.second;
        boxes.append(QJsonObject{{"x", line.box.x()},
                                 {"y", line.box.y()},
                                 {"w", line.box.width()},
                                 {"h", line.box.height()},
                                 {"text", joinRecognisedWords(line.words)}});
    }
    return QJsonDocument(QJsonObject{
                             {"textstart", boxes}, {"width", width}, {"height", height}, {"wordspaced", true}})
        .toJson(QJsonDocument::Compact);
}

void OcrPipeline::cancel() { cancel_ = true; }

OcrPipeline::Status OcrPipeline::runProgram(const QString &program, const QStringList &args, QByteArray *out)
{
    if (cancel_) return Cancelled;
    if (program.isEmpty() || (QStandardPaths::findExecutable(program).isEmpty() &&
                              !(QFileInfo(program).isAbsolute() && QFileInfo(program).isExecutable()))) {
        error_ = QStringLiteral("%1 is not installed").arg(program.isEmpty() ? QStringLiteral("a program") : program);
        return ProgramMissing;
    }
    // Started through the launcher: the child ends when this program is
    // killed. Its messages go nowhere; its output is the layout.
    platform::ProcessLauncher launcher;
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
        output += p->readOutput();
        if (!p->isRunning()) break;
        if (cancel_ || clock.elapsed() > config_.timeoutMs) {
            p->kill();
            p->waitForFinished(10000);
            if (cancel_) {
                error_ = QStringLiteral("stopped");
                return Cancelled;
            }
            error_ = QStringLiteral("%1 did not finish within %2 s").arg(program).arg(config_.timeoutMs / 1000);
            return TimedOut;
        }
    }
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
    QFile::remove(result);
    if (config_.pageTool.isEmpty()) {
        *cleaned = image;
        return Ok;
    }
    const Status s = runProgram(config_.pageTool, pageToolArguments(image, outFolder), nullptr);
    if (s != Ok) return s;
    if (!QFileInfo::exists(result)) {
        error_ = QStringLiteral("the page tool wrote no page");
        return Failed;
    }
    *cleaned = result;
    return Ok;
}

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
    const Status s = runProgram(config_.tesseract, {cleaned, QStringLiteral("stdout"), QStringLiteral("-l"), language,
                                                    QStringLiteral("tsv")},
                                &out);
    if (s != Ok) return s;
    *layout = layoutFromTesseractTsv(QString::fromUtf8(out));
    return Ok;
}

}  // namespace scanner
