#pragma once
// Pictor's debug lines: category "pictor", whose debug messages are off
// unless asked for (QT_LOGGING_RULES="pictor.debug=true").

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPictor)

namespace presenter {

// The rules Pictor starts with: its own and uncategorised debug lines off.
// QT_LOGGING_RULES and QT_LOGGING_CONF still decide over them.
void quietDebugLines();

}  // namespace presenter
