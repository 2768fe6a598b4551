#pragma once
// Pictor's debug lines: category "pictor", in the suite's debug log (off
// unless SUITE_DEBUG_LOG=1, see platform/DebugLog.h).

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPictor)

namespace presenter {

// The rules Pictor starts with: the suite's debug log switch.
// QT_LOGGING_RULES and QT_LOGGING_CONF still decide over them.
void quietDebugLines();

}  // namespace presenter
