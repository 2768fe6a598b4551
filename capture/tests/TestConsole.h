/*
 * Keeps the console lines and debugger texts it is handed, in order of arrival, for tests to
 * search. The one mutex guards both lists, as capture threads may write while a test counts.
 */
#pragma once
// Captures the capture library's console lines and debugger texts.

#include "capture/ConsoleSink.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

struct RecordingConsole : capture::ConsoleSink {
    void consoleLine(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(line);
    }
    void debugText(const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        debug.push_back(text);
    }
    int count(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return int(std::count(lines.begin(), lines.end(), line));
    }
    // Takes no lock itself: count does, and a std::mutex must not be locked twice by one thread.
    bool has(const std::string& line) { return count(line) > 0; }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        lines.clear();
        debug.clear();
    }
    std::mutex mutex;
    std::vector<std::string> lines;
    std::vector<std::string> debug;
};
