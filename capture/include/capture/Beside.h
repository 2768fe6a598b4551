#pragma once
// A piece of work run on a thread of its own beside the caller's where one
// is wanted and can be had, otherwise in turn when it is waited for: where it
// runs changes only when it is done.

#include <exception>
#include <functional>
#include <thread>

namespace capture {

class Beside {
public:
    // Starts `work` on a thread of its own when `ownThread` and a thread can
    // be had; otherwise it runs in wait().
    Beside(std::function<void()> work, bool ownThread);
    // Waits for a thread still running; its exception, if any, is dropped.
    // Work that was never started is not run.
    ~Beside();
    Beside(const Beside &) = delete;
    Beside &operator=(const Beside &) = delete;

    // Returns once the work is done (running it now where it was not
    // started) and throws what the work threw, once.
    void wait();

private:
    std::function<void()> work_;
    std::thread thread_;
    std::exception_ptr failure_;
    bool done_ = false;
};

}  // namespace capture
