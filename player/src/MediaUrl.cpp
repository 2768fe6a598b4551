/*
 * Splits a media URL into an FFmpeg input format and a name, and maps camera names to nodes.
 * Without the avdevice: prefix the whole URL becomes the name.
 */
#include "MediaUrl.h"

#include "capture/CaptureDevice.h"

namespace liveplay::detail {

bool MediaUrl::isLive() const
{
    // A lavfi graph is opened as a device but is paced like a file.
    return device && inputFormat != QLatin1String("lavfi");
}

MediaUrl parseMediaUrl(const QString& url)
{
    MediaUrl result;
    if (url.isEmpty())
        return result;
    static const QString prefix = QStringLiteral("avdevice:");
    if (!url.startsWith(prefix)) {
        result.valid = true;
        result.name = url;
        return result;
    }
    QString rest = url.mid(prefix.size());
    if (rest.startsWith(QLatin1String("//")))
        rest.remove(0, 2);
    const int colon = rest.indexOf(QLatin1Char(':'));
    // Both parts must be non-empty, so "avdevice:v4l2:" stays invalid. Later colons belong to the
    // name.
    if (colon <= 0 || colon == rest.size() - 1)
        return result;
    result.device = true;
    result.inputFormat = rest.left(colon);
    result.name = rest.mid(colon + 1);
    result.valid = true;

    static const QString virtualPrefix = QStringLiteral("virtual:");
    const bool v4l2 = result.inputFormat == QLatin1String("v4l2")
        || result.inputFormat == QLatin1String("video4linux2");
    if (v4l2 || result.isVirtualCamera()) {
        const std::string node = capture::nodeFromDevicePath(result.name.toStdString());
        result.cameraNode = node.empty() ? result.name : QString::fromStdString(node);
        // If the lookup finds no node for "avdevice:virtual:0", the name "0" becomes "virtual:0"
        // here.
        if (result.isVirtualCamera() && !result.cameraNode.startsWith(virtualPrefix))
            result.cameraNode.prepend(virtualPrefix);
        // Makes "avdevice:v4l2:virtual:0" select the built-in camera too.
        if (result.cameraNode.startsWith(virtualPrefix))
            result.inputFormat = QStringLiteral("virtual");
        result.name = result.cameraNode;
    }
    return result;
}

} // namespace liveplay::detail
