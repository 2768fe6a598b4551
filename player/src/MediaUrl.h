#pragma once

#include <QString>

namespace liveplay::detail {

// "avdevice:<input format>:<name>" names a device (or a lavfi graph) opened
// with that FFmpeg input format; anything else is a file or network URL.
// Cameras of the capture library's listing: "avdevice:v4l2:<node or device
// path>"; a virtual node ("virtual:N") there, or "avdevice:virtual:<N or
// node>", selects the built-in virtual camera.
struct MediaUrl
{
    bool valid = false;
    bool device = false;     // given as avdevice:
    QString inputFormat;     // empty: FFmpeg probes
    QString name;            // passed to FFmpeg as the file name
    // Cameras: the node of a v4l2 or virtual camera ("/dev/video0",
    // "virtual:0"), also when the URL names it by its device path.
    QString cameraNode;

    bool isVirtualCamera() const { return inputFormat == QLatin1String("virtual"); }

    // Live sources deliver in real time and never end on their own.
    bool isLive() const;
    // Synthetic and file sources are shown at their own frame rate.
    bool isPaced() const { return !isLive(); }
};

MediaUrl parseMediaUrl(const QString& url);

} // namespace liveplay::detail
