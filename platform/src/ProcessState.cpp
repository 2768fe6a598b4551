/*
 * Tells whether a pid belongs to a living process from its state letter in /proc, counting zombies
 * and dead entries as not running.
 */
#include "platform/ProcessState.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace platform {

bool processRuns(qint64 pid)
{
    if (pid <= 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // "pid (name) S ...": the state follows the last ')'.
    const int close = line.lastIndexOf(')');
    // A line too short to hold the state counts as not running.
    if (close < 0 || close + 2 >= line.size())
        return false;
    const char state = line.at(close + 2);
    return state != 'Z' && state != 'X';
}

}  // namespace platform
