// Critical sections: the re-entrant locks of the program (variable store, GUI log buffer, progress
// callbacks, report-once filter). A thread that holds a section may enter it again; it leaves it as often
// as it entered. Entering spins a little on the section before it blocks.
//
//   KUtils::CriticalSection lock;
//   KUtils::initCriticalSection(&lock);
//   KUtils::enterCriticalSection(&lock);   // or: std::lock_guard guard(lock);
//   ...
//   KUtils::leaveCriticalSection(&lock);
//   KUtils::deleteCriticalSection(&lock);
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace KUtils {

// How often a thread tries a held section again before it blocks, for every section made by
// initCriticalSection.
inline constexpr uint32_t kCriticalSectionSpinCount = 2000;

// A recursive lock. It meets the standard's Lockable requirements, so std::lock_guard and
// std::scoped_lock take it. A section that was never given a spin count blocks at once.
class CriticalSection {
public:
    CriticalSection() = default;
    explicit CriticalSection(uint32_t spinCount) noexcept : spinCount_(spinCount) {}
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void lock();
    bool try_lock();
    void unlock();

    void setSpinCount(uint32_t spinCount) noexcept { spinCount_.store(spinCount, std::memory_order_relaxed); }
    uint32_t spinCount() const noexcept { return spinCount_.load(std::memory_order_relaxed); }

private:
    std::recursive_mutex mutex_;
    std::atomic<uint32_t> spinCount_{0};
};

// Makes the section ready for use with the spin count kCriticalSectionSpinCount.
void initCriticalSection(CriticalSection* section);
// Blocks until the calling thread holds the section (at once when it already holds it).
void enterCriticalSection(CriticalSection* section);
// Leaves one level of the section; the calling thread must hold it.
void leaveCriticalSection(CriticalSection* section);
// Ends the use of the section; nobody may hold it or enter it afterwards until it is initialised again.
void deleteCriticalSection(CriticalSection* section);

} // namespace KUtils
