#pragma once
// Where the library's console lines ("SETUP: ...", "ERROR: ...") and debugger
// texts go. Default: the debug log, logging category "capture" (information
// and debug lines, shown when the program turns the log on; see
// platform/DebugLog.h), failures ("ERROR ...") as warnings, always shown.
// A test or a program may install its own sink.

#include <memory>
#include <string>

namespace capture {

class ConsoleSink {
public:
    virtual ~ConsoleSink() = default;
    virtual void consoleLine(const std::string& line) = 0;  // without the line break
    virtual void debugText(const std::string& text) = 0;
};

// Null restores the default sink. Calls may come from streaming threads.
void setConsoleSink(std::shared_ptr<ConsoleSink> sink);
std::shared_ptr<ConsoleSink> consoleSink();

}  // namespace capture
