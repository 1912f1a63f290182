// The thread manager of this program (see ThreadManager.h): workers on standard threads, reused from job
// to job, spread over the processor sets of ThreadTopology.h for runOnThreads. Its diagnostic lines
// ("[WinThreadManager] ...") go to the debugger output.
//
//   KUtils::WinThreadManager manager;                       // the process environment, this machine
//   KUtils::WinThreadManager manager(settings, topology);   // tests: given settings and processors
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "core/ThreadEnvironment.h"
#include "core/ThreadManager.h"
#include "core/ThreadTopology.h"

namespace KUtils {

struct ThreadData;
struct ThreadWork;
class ThreadLatch;
enum class ThreadCommand : uint32_t;

class WinThreadManager : public ThreadManager {
public:
    // KELP_USE_THREAD_AFFINITY and KELP_USE_CPU_GROUPS as they are now; the automatic thread count and
    // KELP_THREADS_IGNORE_NUMA as the process first read them.
    WinThreadManager();
    // Settings and processors of the caller's choosing; the automatic thread count is this manager's own.
    WinThreadManager(const ThreadEnvironment& environment, ProcessorTopology& topology);
    // Stops and joins every worker (terminateThreads).
    ~WinThreadManager() override;

    void terminateThreads(bool force) override;
    uint32_t runOnThreads(uint32_t threadCount, MultiThreadProcedure* job, ProgressCallback* progress,
                          uint32_t countProgress) override;
    void setPriority(int32_t priority) override;
    int32_t runProcedureWithIndex(ThreadProcedure* procedure, void* argument, uint32_t index) override;
    int32_t runProcedure(ThreadProcedure* procedure, void* argument) override;
    void setStackSize(uint32_t bytes) override;
    uint32_t getCurrentThreadIndex() override;

    // The worker threads, and those of them waiting for work.
    size_t workerCount();
    size_t idleWorkerCount();
    // The processor sets of runOnThreads (worked out on first use).
    const ProcessorSets& processorSets();
    // Threads of a job whose thread count is 0.
    uint32_t automaticThreadCount();

private:
    WinThreadManager(const ThreadEnvironment& environment, ProcessorTopology& topology, bool processWideThreadCount);

    // Hands the work to an idle worker or a new one; null when no thread could be started.
    std::shared_ptr<ThreadData> dispatch(ThreadWork work, ThreadCommand command, ProgressCallback* progress);
    std::shared_ptr<ThreadData> takeIdleWorker();
    std::shared_ptr<ThreadData> startWorker();
    const ProcessorSets& processorSets(ProgressCallback* progress);
    void waitForJob(ThreadLatch& latch, MultiThreadProcedure& job, ProgressCallback* progress,
                    const std::atomic<uint32_t>* counters, uint32_t threadCount);
    void detachCallingWorker();

    const ThreadEnvironment environment_;
    ProcessorTopology& topology_;
    const bool processWideThreadCount_;
    TopologyAccess access_;

    std::once_flag topologyOnce_;
    ProcessorSets sets_;
    std::once_flag threadCountOnce_;
    uint32_t threadCount_ = 0;

    // Guards the workers.
    std::mutex lock_;
    std::vector<std::shared_ptr<ThreadData>> workers_;

    std::atomic<int32_t> priority_{0};
    std::atomic<uint32_t> stackSize_{0};
};

} // namespace KUtils
