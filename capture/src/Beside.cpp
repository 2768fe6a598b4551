/*
 * Runs work on a second thread, or inside wait() when no thread is wanted or to be had. Either way
 * an exception is kept in `failure_` and wait() rethrows it once.
 */
#include "capture/Beside.h"

#include <system_error>
#include <utility>

namespace capture {

Beside::Beside(std::function<void()> work, bool ownThread) : work_(std::move(work))
{
    if (!ownThread || !work_)
        return;
    try {
        thread_ = std::thread([this] {
            try {
                work_();
            } catch (...) {
                failure_ = std::current_exception();
            }
        });
    } catch (const std::system_error &) {
        // No thread to be had: in turn.
    }
}

Beside::~Beside()
{
    // Destroying a joinable std::thread would end the program. Work without a thread is not run
    // here.
    if (thread_.joinable())
        thread_.join();
}

void Beside::wait()
{
    if (thread_.joinable()) {
        thread_.join();
    } else if (!done_ && work_) {
        try {
            work_();
        } catch (...) {
            failure_ = std::current_exception();
        }
    }
    // Set before the rethrow, so a later wait() does not run the work again.
    done_ = true;
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

}  // namespace capture
