/*
 * Checks that the lock can be entered repeatedly by its holder, keeps other threads out until each
 * level is left, and works with std::lock_guard. Each section is initialised before use and
 * deleted only after its threads are joined.
 */
#include "core/CriticalSection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(CriticalSection, TheHoldingThreadMayEnterAgainAndOthersWaitUntilItLeavesEveryLevel) {
    KUtils::CriticalSection section;
    KUtils::initCriticalSection(&section);
    EXPECT_EQ(section.spinCount(), KUtils::kCriticalSectionSpinCount);

    KUtils::enterCriticalSection(&section);
    KUtils::enterCriticalSection(&section);
    // Atomic, because this thread reads it while the other may be writing.
    std::atomic<bool> otherEntered{false};
    std::thread other([&] {
        KUtils::enterCriticalSection(&section);
        otherEntered.store(true);
        KUtils::leaveCriticalSection(&section);
    });
    KUtils::leaveCriticalSection(&section);
    // Gives the other thread time to reach the lock, so that a section freed after one of two
    // leaves would show.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(otherEntered.load());  // one level is still held
    KUtils::leaveCriticalSection(&section);
    other.join();
    EXPECT_TRUE(otherEntered.load());
    KUtils::deleteCriticalSection(&section);
}

TEST(CriticalSection, KeepsCountersOfManyThreadsExact) {
    KUtils::CriticalSection section;
    KUtils::initCriticalSection(&section);
    // A plain long on purpose: only the guard keeps the 8 x 10000 increments from being lost.
    long counter = 0;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 8; ++thread) {
        threads.emplace_back([&] {
            for (int step = 0; step < 10000; ++step) {
                std::lock_guard guard(section);
                ++counter;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 80000);
    KUtils::deleteCriticalSection(&section);
}

} // namespace
