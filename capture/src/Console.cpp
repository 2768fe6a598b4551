#include "ConsoleLines.h"
#include "capture/CaptureManager.h"
#include "capture/ConsoleSink.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace capture {

namespace {

class StdSink : public ConsoleSink {
public:
    void consoleLine(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    void debugText(const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }

private:
    std::mutex mutex_;
};

std::mutex& sinkMutex()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<ConsoleSink>& currentSink()
{
    static std::shared_ptr<ConsoleSink> s = std::make_shared<StdSink>();
    return s;
}

std::string vformat(const char* fmt, va_list ap)
{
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
