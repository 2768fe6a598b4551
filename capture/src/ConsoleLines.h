#pragma once
// printf-style console lines of the capture library.

#include <string>

namespace capture {

std::string formatText(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Written only while console logging is on.
void logLine(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Written whatever the console setting.
void alwaysLine(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Debugger output.
void debugLine(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace capture
