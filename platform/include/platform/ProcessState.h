#pragma once

#include <QtGlobal>

namespace platform {

// Whether the process with this id runs: false when it is gone, is a zombie
// waiting to be collected, or the id is not a process's (0 or less).
bool processRuns(qint64 pid);

}  // namespace platform
