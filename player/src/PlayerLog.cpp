/*
 * Defines the player's logging category and a mutex-guarded, process-wide set of keys that tells
 * callers whether a key is new.
 */
#include "PlayerLog.h"

#include <QSet>

#include <mutex>

namespace liveplay::detail {

Q_LOGGING_CATEGORY(lcPlayer, "liveplay")

bool firstTimeSeen(const QString& key)
{
    static std::mutex mutex;
    static QSet<QString> seen;
    std::lock_guard<std::mutex> lock(mutex);
    if (seen.contains(key))
        return false;
    seen.insert(key);
    return true;
}

} // namespace liveplay::detail
