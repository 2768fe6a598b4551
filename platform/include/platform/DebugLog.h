#pragma once
// The suite's debug log: what the programs write while things go right
// (camera and format lists, player options, set-up steps, debug lines) is
// kept off the console unless SUITE_DEBUG_LOG is 1, on, yes or true.
// Warnings and failures are printed either way.

#include <QString>

namespace platform {

// The environment's choice, from the value of SUITE_DEBUG_LOG.
bool debugLogWanted(const QString &value);
bool debugLogWanted();

// The logging rules for that choice (QLoggingCategory::setFilterRules); with
// the log off, debug and information lines of every category are dropped.
QString debugLogRules(bool on);

// Applies the environment's choice to this process; QT_LOGGING_RULES still
// overrides it. Programs call it first thing in main.
void applyDebugLogSwitch();

}  // namespace platform
