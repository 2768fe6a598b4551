#include "MediaUrl.h"

namespace liveplay::detail {

bool MediaUrl::isLive() const
{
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
    if (colon <= 0 || colon == rest.size() - 1)
        return result;
    result.device = true;
    result.inputFormat = rest.left(colon);
    result.name = rest.mid(colon + 1);
    result.valid = true;
    return result;
}

} // namespace liveplay::detail
