#pragma once

#include <QString>

namespace liveplay::detail {

// "avdevice:<input format>:<name>" names a device (or a lavfi graph) opened
// with that FFmpeg input format; anything else is a file or network URL.
struct MediaUrl
{
    bool valid = false;
    bool device = false;     // given as avdevice:
    QString inputFormat;     // empty: FFmpeg probes
    QString name;            // passed to FFmpeg as the file name

    // Live sources deliver in real time and never end on their own.
    bool isLive() const;
    // Synthetic and file sources are shown at their own frame rate.
    bool isPaced() const { return !isLive(); }
};

MediaUrl parseMediaUrl(const QString& url);

} // namespace liveplay::detail
