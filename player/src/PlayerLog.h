#pragma once

#include <QLoggingCategory>
#include <QString>

namespace liveplay::detail {

Q_DECLARE_LOGGING_CATEGORY(lcPlayer)

// True the first time a key is seen in this process, false afterwards.
bool firstTimeSeen(const QString& key);

} // namespace liveplay::detail
