/*
 * Supplies the stateless side of a screen recording: file names, ffmpeg argument lists, and the
 * reading of logs and WAV headers. The start times found in the two logs give an offset, the
 * offset and the WAV length give a cut, and the cut becomes the arguments of a trimming run ahead
 * of the join. No process is started here. Unusable input comes back as 0, -1 or an empty string,
 * which callers must tell apart from real values.
 */
#include "presenter/ScreenRecorderCommands.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <limits>

namespace recording {

QString recordExtensionFor(int formatIndex, const QString &previous)
{
    switch (formatIndex) {
    case 0: return QStringLiteral(".avi");
    case 1: return QStringLiteral(".wmv");
    case 2: return QStringLiteral(".asf");
    case 3: return QStringLiteral(".mp4");
    // An unknown index keeps the extension the caller already had.
    default: return previous;
    }
}

QString recordFilePathFor(const QString &folder, const QString &hhmmss, const QString &extension)
{
    return folder + QStringLiteral("/record") + hhmmss + extension;
}

// For /v/record1.avi the video goes to /v/.record1.avi.video.avi and the join to
// /v/.record1.avi.join.avi. The extension is repeated at the end because ffmpeg picks the
// container from the output name. The WAV gets no leading dot, so it stays visible if it is left
// behind.
RecordFiles recordFilesFor(const QString &finalPath, const QString &extension)
{
    RecordFiles files;
    files.final = finalPath;
    // Hidden beside the recording until it is complete.
    const int slash = finalPath.lastIndexOf(QLatin1Char('/'));
    // Without a slash lastIndexOf gives -1, so left(0) is empty and mid(0) is the whole name,
    // which still gets its dot.
    const QString hidden = finalPath.left(slash + 1) + QLatin1Char('.') + finalPath.mid(slash + 1);
    files.videoTemp = hidden + QStringLiteral(".video") + extension;
    files.joined = hidden + QStringLiteral(".join") + extension;
    files.wav = finalPath + QStringLiteral(".wav");
    files.cutWav = files.wav + QStringLiteral(".wav");
    return files;
}

// Order matters to ffmpeg: options ahead of -i describe the input, later ones the output. An area
// of 1280x720 at 100,50 on display :0 becomes -video_size 1280x720 -i :0+100,50. The -y keeps the
// recorder from stopping to ask before it overwrites a file.
QStringList screenGrabArguments(const QRect &area, const QString &display, const QString &extension,
                                const QString &output, int frameRate, const QString &maxRateKbit)
{
    const QString rate = QString::number(frameRate);
    QStringList args = {QStringLiteral("-y"),
                        QStringLiteral("-f"), QStringLiteral("x11grab"),
                        QStringLiteral("-framerate"), rate,
                        QStringLiteral("-video_size"),
                        QStringLiteral("%1x%2").arg(area.width()).arg(area.height()),
                        QStringLiteral("-i"),
                        QStringLiteral("%1+%2,%3").arg(display).arg(area.left()).arg(area.top()),
                        QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                        QStringLiteral("-vcodec"), QStringLiteral("h264"),
                        QStringLiteral("-crf"), QStringLiteral("23"),
                        QStringLiteral("-maxrate"), maxRateKbit + QLatin1Char('k'),
                        QStringLiteral("-minrate"), QStringLiteral("10k"),
                        QStringLiteral("-bufsize"), QStringLiteral("5M"),
                        QStringLiteral("-preset"), QStringLiteral("ultrafast"),
                        QStringLiteral("-r"), rate};
    if (extension.compare(QLatin1String(".mp4"), Qt::CaseInsensitive) == 0)
        args << QStringLiteral("-f") << QStringLiteral("mp4");
    args << output;
    return args;
}

QStringList soundGrabArguments(const QString &format, const QString &device, const QString &wavPath)
{
    QStringList args = {QStringLiteral("-y")};
    // A generated test source runs at the pace of a real device and stamps
    // wall-clock time, as the grabs do.
    if (format == QLatin1String("lavfi"))
        args << QStringLiteral("-re") << QStringLiteral("-use_wallclock_as_timestamps") << QStringLiteral("1");
    // Mono 16-bit samples at 22050 Hz make 44100 bytes a second.
    args << QStringLiteral("-f") << format << QStringLiteral("-i") << device
         << QStringLiteral("-acodec") << QStringLiteral("pcm_s16le")
         << QStringLiteral("-ac") << QStringLiteral("1")
         << QStringLiteral("-ar") << QStringLiteral("22050") << wavPath;
    return args;
}

// A negative offset means the sound began before the video, and that lead is dropped. An offset of
// -1500 with a WAV of 10000 ms gives seek 1.500 and length 8.500. A lead of up to 200 ms, or sound
// that began later, is left uncut.
SoundCut soundCutFor(qint64 offsetMs, qint64 wavDurationMs)
{
    SoundCut cut;
    if (offsetMs >= -200)
        return cut;
    const qint64 drop = -offsetMs;
    const qint64 keep = wavDurationMs - drop;
    if (keep <= 0)
        return cut;  // nothing would be left: keep the sound as recorded
    cut.needed = true;
    cut.dropMs = drop;
    cut.keepMs = keep;
    cut.seek = QString::number(double(drop) / 1000.0, 'f', 3);
    // The remainder is padded to three digits: 8050 ms must read 8.050, since 8.50 would mean 8500
    // ms.
    cut.length = QStringLiteral("%1.%2").arg(keep / 1000).arg(keep % 1000, 3, 10, QLatin1Char('0'));
    return cut;
}

QStringList soundCutArguments(const QString &wav, const SoundCut &cut, const QString &output)
{
    // Placed after -i, -ss and -t act on the output: the sound is read from its start and thrown
    // away up to the seek point.
    return {QStringLiteral("-y"), QStringLiteral("-i"), wav, QStringLiteral("-vn"),
            QStringLiteral("-ss"), cut.seek, QStringLiteral("-t"), cut.length, output};
}

QStringList joinArguments(const QString &wav, const QString &video, const QString &extension,
                          const QString &output)
{
    // The sound is padded with silence without end and the join stops with
    // the video: a sound source that delivered late or slowly never cuts the
    // video short.
    QStringList args = {QStringLiteral("-y"), QStringLiteral("-i"), wav, QStringLiteral("-i"), video,
                        QStringLiteral("-map"), QStringLiteral("1:v:0"), QStringLiteral("-map"),
                        QStringLiteral("0:a:0"), QStringLiteral("-c:v"), QStringLiteral("copy"),
                        QStringLiteral("-af"), QStringLiteral("apad")};
    if (extension.compare(QLatin1String(".mp4"), Qt::CaseInsensitive) == 0)
        args << QStringLiteral("-c:a") << QStringLiteral("aac");
    else
        args << QStringLiteral("-c:a") << QStringLiteral("pcm_s16le");
    args << QStringLiteral("-shortest") << output;
    return args;
}

// Reads the number between "start: " and the last comma as milliseconds: "start:
// 1700000000.123456, bitrate: ..." gives 1700000000123. Joining the digits as text avoids rounding
// through a floating-point value. A missing comma or text that is no number gives 0, which stands
// for unknown.
quint64 parseStartLine(const QString &line)
{
    const int start = line.indexOf(QLatin1String("start: "));
    if (start < 0)
        return 0;
    const int p = start + 7;
    const int q = line.lastIndexOf(QLatin1Char(','));
    if (q <= p)
        return 0;
    QString text = line.mid(p, q - p).trimmed();
    const int point = text.indexOf(QLatin1Char('.'));
    QString seconds = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    // Milliseconds: the first three decimals, cut; fewer decimals are padded.
    fraction = fraction.left(3).leftJustified(3, QLatin1Char('0'));
    bool ok = false;
    const quint64 value = (seconds + fraction).toULongLong(&ok, 10);
    return ok ? value : 0;
}

// Only the description of the first input counts, so the search ends with it and no later section
// can supply a start time. Lines ahead of "Input #0" are skipped.
quint64 parseStartTime(const QString &logPath)
{
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    QTextStream in(&file);
    bool inFirstInput = false;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1String("Input #0"))) {
            inFirstInput = true;
            continue;
        }
        if (!inFirstInput)
            continue;
        if (line.contains(QLatin1String("Duration:")) && line.contains(QLatin1String("start: ")))
            return parseStartLine(line);
        // The first input's description is indented; anything else ends it.
        if (!line.startsWith(QLatin1Char(' ')))
            return 0;
    }
    return 0;
}

QString recorderErrors(const QByteArray &log)
{
    static const QRegularExpression reports(
        QStringLiteral("error|failed|no space left|file too large|cannot|could not|invalid|denied|no such file|"
                       "not permitted|read-only file system|quota exceeded"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression context(QStringLiteral("^\\[[^\\]]* @ 0x[0-9a-fA-F]+\\] *"));
    static const QRegularExpression progress(QStringLiteral("^(frame|size)=.*?speed=\\s*\\S+\\s*"));
    QStringList found;
    // Progress lines end in a carriage return, and an error may follow one on
    // the same line.
    for (const QString &piece : QString::fromLocal8Bit(log).split(QRegularExpression(QStringLiteral("[\\r\\n]+")))) {
        QString line = piece.trimmed();
        // Progress goes first because the context pattern matches only at the start of the line.
        // Dropping the context's address also lets repeats of one message compare equal.
        line.remove(progress);
        line.remove(context);
        line = line.trimmed();
        if (line.isEmpty() || !reports.match(line).hasMatch())
            continue;
        if (line.size() > 200)
            line = line.left(200) + QStringLiteral("...");
        // A repeated message moves to its latest place, so the four kept below are the most recent
        // distinct ones.
        found.removeAll(line);
        found << line;
    }
    while (found.size() > 4)
        found.removeFirst();
    return found.join(QStringLiteral("; "));
}

QString recorderErrorsIn(const QString &logPath)
{
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Errors come at the start (an input that does not open) or at the end
    // (a write or the trailer that failed); a long recording's progress
    // lines lie between.
    const qint64 part = 256 * 1024;
    // Up to 512 KiB is read whole; above that the first and last 256 KiB cannot overlap.
    if (file.size() <= 2 * part)
        return recorderErrors(file.readAll());
    QByteArray text = file.read(part);
    file.seek(file.size() - part);
    // Keeps the cut end of the first part from running into the start of the second.
    text += '\n';
    text += file.read(part);
    return recorderErrors(text);
}

// Sound start minus video start: 1000 and 2500 give -1500, sound first. Both values are below 2^62
// by the time they are cast, so neither the casts nor the difference can overflow.
qint64 soundOffsetMs(quint64 soundStartMs, quint64 videoStartMs)
{
    // Unknown (0) or implausible starts give no offset.
    constexpr quint64 limit = quint64(1) << 62;
    if (soundStartMs == 0 || videoStartMs == 0 || soundStartMs >= limit || videoStartMs >= limit)
        return 0;
    const qint64 diff = qint64(soundStartMs) - qint64(videoStartMs);
    return std::clamp<qint64>(diff, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
}

namespace {

// Each byte passes through quint8 so that values from 0x80 up are not sign-extended. The caller
// must make sure that four bytes exist at the offset.
quint32 le32(const QByteArray &b, int at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
           quint32(quint8(b[at + 3])) << 24;
}

}  // namespace

// Walks the RIFF chunks until "data", taking the byte rate from "fmt " on the way; a data chunk
// that comes first gives -1. A file with a header but no samples gives 0, not -1.
qint64 wavDurationMs(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return -1;
    const qint64 fileSize = file.size();
    quint32 byteRate = 0;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            return -1;
        const QByteArray id = chunk.left(4);
        const quint32 size = le32(chunk, 4);
        const qint64 body = file.pos();
        if (id == "fmt ") {
            const QByteArray fmt = file.read(qMin<quint32>(size, 16));
            if (fmt.size() < 12)
                return -1;
            // The byte rate follows the format tag, the channel count and the sample rate, 2 + 2 +
            // 4 bytes.
            byteRate = le32(fmt, 8);
        } else if (id == "data") {
            if (byteRate == 0)
                return -1;
            // An interrupted writer leaves 0 or a size past the end.
            const qint64 left = fileSize - body;
            const qint64 bytes = (size == 0 || size == 0xFFFFFFFFu || qint64(size) > left) ? left : qint64(size);
            // At 44100 bytes a second, 441000 bytes last 10000 ms.
            return bytes * 1000 / byteRate;
        }
        // Chunks are padded to even sizes.
        if (!file.seek(body + qint64(size) + (size & 1)))
            return -1;
    }
    return -1;
}

}  // namespace recording
