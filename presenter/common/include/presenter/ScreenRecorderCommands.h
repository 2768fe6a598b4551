#pragma once
// The outside recorder's command lines (argument lists, never shell text), the
// start time it prints into its log, the sound-head cut and the WAV duration.
// Plain functions: the screen recording drives them, tests check them alone.

#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace recording {

// Extension of a video format index (settings key T1): 0 ".avi", 1 ".wmv",
// 2 ".asf", 3 ".mp4"; any other index keeps `previous`.
QString recordExtensionFor(int formatIndex, const QString &previous);

// <folder>/record<hhmmss><extension>, the extension appended as it is.
QString recordFilePathFor(const QString &folder, const QString &hhmmss, const QString &extension);

// The files of one recording.
struct RecordFiles {
    QString final;      // the finished recording, named only once complete
    QString videoTemp;  // the grabbed video: ".<final name>.video<extension>" beside it
    QString joined;     // video and sound joined: ".<final name>.join<extension>" beside it
    QString wav;        // the sound: final + ".wav"
    QString cutWav;     // the sound without its head: wav + ".wav"
};
RecordFiles recordFilesFor(const QString &finalPath, const QString &extension);

// Screen grab of `area` (inclusive rectangle, desktop coordinates) on X display
// `display` into `output`: x11grab, h264 at crf 23, `frameRate` frames a second,
// at most `maxRateKbit`; "-f mp4" for the ".mp4" extension.
QStringList screenGrabArguments(const QRect &area, const QString &display, const QString &extension,
                                const QString &output, int frameRate = 15, const QString &maxRateKbit = "5000");

// Sound grab from `device` of input format `format` ("pulse", "alsa" or, for
// tests, "lavfi" with a source description) into a 16-bit mono 22050 Hz WAV.
QStringList soundGrabArguments(const QString &format, const QString &device, const QString &wavPath);

// The sound head to drop: none unless the sound began more than 200 ms before
// the video (offset < -200) and something of the sound is left.
struct SoundCut {
    bool needed = false;
    qint64 dropMs = 0;  // |offset|
    qint64 keepMs = 0;  // duration - dropMs
    QString seek;       // "-ss": dropMs / 1000 with three decimals
    QString length;     // "-t": whole seconds, a point, three digits of milliseconds
};
SoundCut soundCutFor(qint64 offsetMs, qint64 wavDurationMs);

// Cut of the sound head: `wav` from `cut.seek` for `cut.length` into `output`.
QStringList soundCutArguments(const QString &wav, const SoundCut &cut, const QString &output);

// Join of `wav` and `video` into `output`: the video copied, the sound encoded
// (AAC for ".mp4", else 16-bit PCM) and padded with silence, so the result is
// as long as the video whatever the sound's length.
QStringList joinArguments(const QString &wav, const QString &video, const QString &extension,
                          const QString &output);

// Start time in milliseconds of one log line "... start: S.F, ...": the text
// from "start: " to the line's last comma, seconds and the first three
// decimals (cut, not rounded). 0 when the line has no such field.
quint64 parseStartLine(const QString &line);
// The start time the recorder printed into its log: the "Duration: ...,
// start: S.F," line of the first input ("Input #0"). 0 for a missing log or
// one without that line.
quint64 parseStartTime(const QString &logPath);

// The recorder's own words for what went wrong, from its log: the lines that
// report an error (a write that failed, a trailer not written, a device it
// cannot open), without the "[muxer @ 0x...]" tags, the last four at most,
// joined by "; ". Empty when the log reports none.
QString recorderErrors(const QByteArray &log);
QString recorderErrorsIn(const QString &logPath);

// How much earlier (negative) or later the sound began than the video, in ms.
// 0 when either start is unknown (0). The recorders stamp wall-clock time, so
// no clock correction is added. Clamped to 32 bits.
qint64 soundOffsetMs(quint64 soundStartMs, quint64 videoStartMs);

// Duration of a PCM WAV file from its header (the "fmt " byte rate and the
// "data" size; a size left open by an interrupted writer counts to the end of
// the file). -1 when the file is missing or not a WAV file.
qint64 wavDurationMs(const QString &path);

}  // namespace recording
