/*
 * Builds the readable text of a player failure from its kind, its optional detail and FFmpeg's
 * description of the error number.
 */
#include "player/AVError.h"

extern "C" {
#include <libavutil/error.h>
}

namespace liveplay {

AVError::AVError(ErrorCode code, const QString& detail, int ffmpegError)
    : m_code(code), m_detail(detail), m_ffmpegError(ffmpegError)
{
}

QString AVError::ffmpegErrorString(int ffmpegError)
{
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    // A negative result means FFmpeg has no description for this number, so the bare number is
    // shown instead.
    if (av_strerror(ffmpegError, buf, sizeof buf) < 0)
        return QStringLiteral("error %1").arg(ffmpegError);
    return QString::fromUtf8(buf);
}

QString AVError::string() const
{
    QString kind;
    switch (m_code) {
    // Returns at once, so any detail or FFmpeg number is ignored here.
    case NoError: return QStringLiteral("No error");
    case OpenError: kind = QStringLiteral("Open error"); break;
    case StreamNotFound: kind = QStringLiteral("Stream not found"); break;
    case CodecError: kind = QStringLiteral("Codec error"); break;
    case ReadError: kind = QStringLiteral("Read error"); break;
    case SourceEnded: kind = QStringLiteral("Source ended"); break;
    case TimeoutError: kind = QStringLiteral("Timeout"); break;
    }
    QString text = kind;
    if (!m_detail.isEmpty())
        text += QStringLiteral(": ") + m_detail;
    // Zero stands for no FFmpeg error; AVERROR(EIO) would add " (Input/output error)".
    if (m_ffmpegError != 0)
        text += QStringLiteral(" (") + ffmpegErrorString(m_ffmpegError) + QStringLiteral(")");
    return text;
}

} // namespace liveplay
