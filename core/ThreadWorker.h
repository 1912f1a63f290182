// The inside of the thread manager: one record per worker thread, the commands a worker takes from its
// queue, the latch a job's threads count down, and the loop a worker runs. Only WinThreadManager uses it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/ThreadManager.h"
#include "core/ThreadTopology.h"
#include "platform/Threads.h"

namespace KUtils {

enum class ThreadCommand : uint32_t {
    RunJobPart = 0x1000,
    Terminate = 0x1001,
    RunProcedure = 0x1002,
};

enum class ThreadState : int32_t {
    Idle = 0,        // waiting for a command, may be handed new work
    Running = 1,     // running a procedure or a job part
    Terminated = 2,  // the thread has left its loop
    Taken = 3,       // handed out for new work, or just started
    Starting = 4,    // record made, thread not yet running
};

// Counts the parts of one job down to 0; the waiting thread wakes when it gets there.
class ThreadLatch {
public:
    explicit ThreadLatch(uint32_t count) : count_(count) {}

    void countDown();
    // True once the count is 0; waits at most the interval for it.
    bool waitFor(std::chrono::milliseconds interval);

private:
    std::mutex lock_;
    std::condition_variable reachedZero_;
    uint32_t count_;
};

// What a worker is handed: a procedure, or one part of a job.
struct ThreadWork {
    ThreadProcedure* procedure = nullptr;
    void* argument = nullptr;
    MultiThreadProcedure* job = nullptr;
    std::atomic<uint32_t>* abortCode = nullptr;
    std::atomic<uint32_t>* progressCounter = nullptr;
    std::shared_ptr<ThreadLatch> latch;
    uint32_t threadIndex = 0;
    uint32_t threadCount = 1;
    Platform::ThreadPriority priority = Platform::ThreadPriority::Normal;
    // Where the thread runs: on the set's processors, or (none) wherever the process may.
    std::optional<ProcessorSet> placement;
};

// One worker thread. The manager and the thread each hold the record; it ends with the last of them.
// Records sit on their own cache lines, so that two workers never share one.
struct alignas(128) ThreadData {
    explicit ThreadData(const void* owner) : manager(owner) {}

    // Gives the worker its work, then its command; false when the worker has left its loop.
    bool hand(ThreadWork newWork, ThreadCommand command);
    // Queues a command; false when the worker has left its loop.
    bool post(ThreadCommand command);
    // Blocks until a command is there and takes it.
    ThreadCommand take();
    // Asks the procedure or job part handed to the worker, if any, to stop.
    void requestStop();
    // The name of what the worker runs now, empty when it has none.
    std::string currentName();

    const void* const manager;  // the owning manager, only ever compared
    std::atomic<ThreadState> state{ThreadState::Starting};
    std::thread thread;

    // Guards work and runningName, which the worker reads and the manager's other threads look at.
    std::mutex workLock;
    ThreadWork work;
    const char* runningName = nullptr;

    // The thread's present placement and priority, so that a reused worker changes only what differs.
    bool bound = false;
    std::optional<Platform::ThreadPriority> appliedPriority;

private:
    std::mutex queueLock_;
    std::condition_variable wake_;
    std::deque<ThreadCommand> commands_;
    bool closed_ = false;
};

// The loop of a worker thread; returns when the worker took the command to terminate.
void runWorker(std::shared_ptr<ThreadData> record);

// The thread index of the calling worker of the manager, kNoThreadIndex for any other thread.
uint32_t currentWorkerIndex(const void* manager);

} // namespace KUtils
