/*
 * Formats printf-style lines and passes them to one replaceable sink, shared by all callers and
 * guarded by a mutex. logLine() first asks the manager's logging switch, alwaysLine() skips that
 * question, and debugLine() uses the sink's separate debug channel. Until a sink is set, or after
 * a null one is, the lines go to Qt's logging.
 */
#include "ConsoleLines.h"
#include "capture/CaptureManager.h"
#include "capture/ConsoleSink.h"

#include <QLoggingCategory>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace capture {

namespace {

// The default: the lines go to the debug log (category "capture", off unless
// the program turns it on); failures are printed whatever the log setting.
Q_LOGGING_CATEGORY(lcCapture, "capture")

bool isFailure(const std::string& line)
{
    // Tests the start of the line only, and case counts: "SETUP: Error" is a failure, "SETUP:
    // Couldn't" is not.
    return line.rfind("ERROR", 0) == 0 || line.rfind("SETUP: Error", 0) == 0;
}

class StdSink : public ConsoleSink {
public:
    void consoleLine(const std::string& line) override
    {
        if (isFailure(line))
            qCWarning(lcCapture, "%s", line.c_str());
        else
            qCInfo(lcCapture, "%s", line.c_str());
    }
    void debugText(const std::string& text) override { qCDebug(lcCapture, "%s", text.c_str()); }
};

std::mutex& sinkMutex()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<ConsoleSink>& currentSink()
{
    // Created on first use, so logging works even during static initialisation.
    static std::shared_ptr<ConsoleSink> s = std::make_shared<StdSink>();
    return s;
}

std::string vformat(const char* fmt, va_list ap)
{
    // A va_list can be read only once, so the measuring pass uses a copy and leaves ap for the
    // writing pass.
    va_list copy;
    va_copy(copy, ap);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(size_t(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, ap);
    out.resize(size_t(n));
    return out;
}

}  // namespace

void setConsoleSink(std::shared_ptr<ConsoleSink> sink)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    currentSink() = sink ? std::move(sink) : std::make_shared<StdSink>();
}

std::shared_ptr<ConsoleSink> consoleSink()
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    // The caller gets its own reference, so a sink replaced meanwhile lives until its line is
    // written, outside the lock.
    return currentSink();
}

std::string formatText(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::string s = vformat(fmt, ap);
    va_end(ap);
    return s;
}

void logLine(const char* fmt, ...)
{
    if (!CaptureManager::consoleLogging()) return;
    va_list ap;
    va_start(ap, fmt);
    const std::string s = vformat(fmt, ap);
    va_end(ap);
    consoleSink()->consoleLine(s);
}

void alwaysLine(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const std::string s = vformat(fmt, ap);
    va_end(ap);
    consoleSink()->consoleLine(s);
}

void debugLine(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const std::string s = vformat(fmt, ap);
    va_end(ap);
    consoleSink()->debugText(s);
}

}  // namespace capture
