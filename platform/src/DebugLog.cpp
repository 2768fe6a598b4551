/*
 * Lets an environment variable decide whether debug and info messages are logged, by turning it
 * into Qt filter rules; warnings and errors stay untouched either way.
 */
#include "platform/DebugLog.h"

#include <QLoggingCategory>
#include <QtGlobal>

namespace platform {

bool debugLogWanted(const QString &value)
{
    // Spaces and case do not count, so " On " switches logging on.
    const QString v = value.trimmed().toLower();
    return v == QLatin1String("1") || v == QLatin1String("on") || v == QLatin1String("yes")
        || v == QLatin1String("true");
}

bool debugLogWanted()
{
    return debugLogWanted(qEnvironmentVariable("SUITE_DEBUG_LOG"));
}

QString debugLogRules(bool on)
{
    if (on) {
        // Qt's own debug categories would bury the suite's lines.
        return QStringLiteral("*.debug=true\n*.info=true\nqt.*.debug=false\nqt.*.info=false");
    }
    return QStringLiteral("*.debug=false\n*.info=false");
}

void applyDebugLogSwitch()
{
    QLoggingCategory::setFilterRules(debugLogRules(debugLogWanted()));
}

}  // namespace platform
