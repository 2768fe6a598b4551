/*
 * Runs OCR on a worker thread and handles the files around it. OcrRunner owns one thread at a
 * time: start() resets the engine, runs it there and stores the outcome, and the queued finished
 * signal tells the owner's thread when to read it. The free functions stand on their own: they
 * save a picture or a cut of it, turn text into RTF, look up another OCR program and wait for a
 * text file.
 */
#include "presenter/OcrHandOff.h"
#include "imaging/PictureWriter.h"

#include <platform/RegistryStore.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

namespace presenter {

OCR_Thread::OCR_Thread(std::function<void()> job) : QThread(nullptr), job_(std::move(job)) {}

void OCR_Thread::run()
{
    if (job_)
        job_();
}

bool saveOcrPicture(const QImage &picture, const QRectF &area, const QString &path)
{
    if (picture.isNull() || path.isEmpty())
        return false;
    QImage out = picture;
    // An empty area means the whole picture. Otherwise the numbers are cut to whole pixels towards
    // zero, so x 10.9 and width 20.7 give 10 and 20, and the part outside the picture is dropped.
    if (!area.isEmpty()) {
        const QRect cut = QRect(int(area.x()), int(area.y()), int(area.width()), int(area.height()))
                              .intersected(picture.rect());
        if (cut.isEmpty())
            return false;
        out = picture.copy(cut);
    }
    return picturefile::writePicture(path, out);
}

QByteArray rtfFromText(const QString &text)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\uc1\\f0\\fs22 ";
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (int i = 0; i < t.size(); ++i) {
        const ushort c = t.at(i).unicode();
        if (c == '\\' || c == '{' || c == '}') {
            rtf += '\\';
            rtf += char(c);
        } else if (c == '\n') {
            rtf += "\\par\n";
        } else if (c == '\t') {
            rtf += "\\tab ";
        } else if (c == '\f') {
            rtf += "\\page\n";
        } else if (c < 0x20) {
            // Remaining control characters, a lone carriage return among them, are dropped.
            continue;
        } else if (c < 0x80) {
            rtf += char(c);
        } else {
            // RTF takes signed 16-bit values; surrogate pairs go as two escapes.
            rtf += "\\u" + QByteArray::number(int(short(c))) + '?';
        }
    }
    rtf += "}\n";
    return rtf;
}

bool writeRtfText(const QString &text, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A failed write is remembered by QSaveFile and makes commit() return false, leaving an
    // existing file as it was.
    file.write(rtfFromText(text));
    return file.commit();
}

QString outsideOcrProgram(const platform::RegistryStore &registry, const QString &exeName)
{
    const QString key = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\") + exeName;
    const QString dir = registry.value(platform::Hive::LocalMachine, key, QStringLiteral("Path"),
                                       QStringLiteral("0")).toString();
    const QString program = dir + exeName;
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

bool waitForTextFile(const QString &path, int attempts, const std::function<void()> &pause)
{
    for (int i = 0; i < attempts; ++i) {
        // Being there is not enough: the file must also open for reading and writing, which on
        // Windows fails while another program holds it without sharing.
        QFile f(path);
        if (f.exists() && f.open(QIODevice::ReadWrite | QIODevice::Text | QIODevice::ExistingOnly))
            return true;
        if (pause)
            pause();
    }
    return false;
}

OcrRunner::OcrRunner(QObject *parent, QString program) : QObject(parent), engine_(std::move(program)) {}

OcrRunner::~OcrRunner()
{
    // The job uses this object's members, so the thread must end before they go.
    stop();
    delete thread_;
}

bool OcrRunner::isRunning() const { return thread_ && thread_->isRunning(); }

bool OcrRunner::start(const QString &languageCode, const QString &imagePath, const QString &outBase)
{
    if (isRunning())
        return false;
    delete thread_;
    engine_.reset();
    thread_ = new OCR_Thread([this, languageCode, imagePath, outBase] {
        result_ = engine_.run(languageCode, imagePath, outBase);
        error_ = engine_.errorText();
    });
    connect(thread_, &QThread::finished, this, &OcrRunner::finished, Qt::QueuedConnection);
    thread_->start(QThread::InheritPriority);
    return true;
}

void OcrRunner::stop()
{
    if (!thread_)
        return;
    engine_.stop();
    thread_->wait();
}

}  // namespace presenter
