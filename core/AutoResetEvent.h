// AutoResetEvent: an unnamed event that one thread sets and another waits for; a wait that sees it set
// takes it back to unset, so each set wakes one wait. A set with nobody waiting is kept for the next wait.
//
//   KUtils::AutoResetEvent progress;
//   progress.set();                            // reporting thread
//   if (progress.wait(500)) ...                // monitoring thread: true when it was set in time
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace KUtils {

class AutoResetEvent {
public:
    static constexpr uint32_t kInfinite = 0xFFFFFFFFu;

    void set() {
        {
            std::lock_guard guard(mutex_);
            signalled_ = true;
        }
        condition_.notify_one();
    }

    // True when the event was set within the time (kInfinite: without limit), which unsets it.
    bool wait(uint32_t milliseconds) {
        std::unique_lock lock(mutex_);
        if (milliseconds == kInfinite)
            condition_.wait(lock, [this] { return signalled_; });
        else if (!condition_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return signalled_; }))
            return false;
        signalled_ = false;
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    bool signalled_ = false;
};

} // namespace KUtils
