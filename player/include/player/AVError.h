#pragma once

#include <QMetaType>
#include <QString>

namespace liveplay {

// What went wrong in a player: a code, a short text and, where FFmpeg
// reported it, FFmpeg's error number.
class AVError
{
public:
    enum ErrorCode {
        NoError = 0,
        OpenError,          // the source could not be opened
        StreamNotFound,     // no video (or audio) stream in the source
        CodecError,         // no decoder, or the decoder did not open
        ReadError,          // reading failed, e.g. the camera was unplugged
        SourceEnded,        // a live source stopped delivering
        TimeoutError        // an open or read ran past the interrupt timeout
    };

    AVError() = default;
    AVError(ErrorCode code, const QString& detail, int ffmpegError = 0);

    ErrorCode error() const { return m_code; }
    ErrorCode code() const { return m_code; }
    int ffmpegErrorCode() const { return m_ffmpegError; }
    QString detail() const { return m_detail; }

    // Human-readable text: the kind of failure, the detail and FFmpeg's text.
    QString string() const;

    static QString ffmpegErrorString(int ffmpegError);

private:
    ErrorCode m_code = NoError;
    QString m_detail;
    int m_ffmpegError = 0;
};

} // namespace liveplay

Q_DECLARE_METATYPE(liveplay::AVError)
