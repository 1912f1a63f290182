// The thread manager: runs work items on a pool of reusable worker threads. A caller hands a
// ThreadProcedure to runProcedure, which returns at once while a worker runs it; runOnThreads runs one
// MultiThreadProcedure on several threads at once and waits for all of them.
//
//   std::unique_ptr<KUtils::ThreadManager> manager(KUtils::createThreadManager());
//   manager->runProcedure(&installOperation, &context);   // installOperation outlives its run
//   ...
//   manager.reset();   // asks running procedures to stop and joins every worker
//
// A worker is never killed: stopping asks the work to stop (ThreadProcedure::requestStop, a job's abort
// code) and waits until it has.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/Plugin.h"
#include "core/ProgressCallback.h"

namespace KUtils {

// What getCurrentThreadIndex answers on a thread that is no worker of the manager.
inline constexpr uint32_t kNoThreadIndex = 0xFFFFFFFF;

// The abort code of a job that the manager could not run to its end: it was stopped, or one of its
// threads could not be started.
inline constexpr uint32_t kJobNotCompleted = 0xFFFFFFFF;

// A work item for one thread. The caller owns it and keeps it alive until its run has returned.
class ThreadProcedure {
public:
    virtual ~ThreadProcedure();
    // The work; argument is the value given to runProcedure.
    virtual void run(void* argument) = 0;
    // A constant text naming the work (asked on the worker before run), or null.
    virtual const char* getName();
    // Asked, from the thread that stops the manager, while the procedure is handed out or running: run
    // should return soon. It must not wait for run to return. Nothing in the base; a procedure that does
    // not end on its own overrides it.
    virtual void requestStop();
};

// A job that runs on several threads at once: every thread runs run with its own index.
class MultiThreadProcedure {
public:
    virtual ~MultiThreadProcedure();
    // abortCode: the job's abort code, to be watched (non-zero: stop). progress: this thread's counter,
    // added to the job's progress while it runs.
    virtual void run(std::atomic<uint32_t>* abortCode, std::atomic<uint32_t>* progress, uint32_t threadIndex,
                     uint32_t threadCount) = 0;
    virtual const char* getName();

    // Added to the sum of the threads' counters when progress is reported.
    std::atomic<uint32_t> progressBase{0};
    // 0: go on; anything else: stop, and the value is the result of runOnThreads.
    std::atomic<uint32_t> abortCode{0};
};

class MemoryTracked;

class ThreadManager : public PluginBase {
public:
    ~ThreadManager() override;

    // Stops every worker: asks what they run to stop, waits for them and joins them. force is taken as
    // the same request; nothing is ever killed.
    virtual void terminateThreads(bool force) = 0;
    // Runs the job on threadCount threads (0: automatic) and returns its abort code (0 when it ran to the
    // end). With a progress callback, it logs, reports the counters' sum (countProgress non-zero) and
    // takes the callback's abort code as the job's.
    virtual uint32_t runOnThreads(uint32_t threadCount, MultiThreadProcedure* job, ProgressCallback* progress,
                                  uint32_t countProgress) = 0;
    // Priority of threads handed work from now on: 0 normal, 1 below normal, 2 idle; others are ignored.
    virtual void setPriority(int32_t priority) = 0;
    // As runProcedure, with getCurrentThreadIndex answering index on that worker.
    virtual int32_t runProcedureWithIndex(ThreadProcedure* procedure, void* argument, uint32_t index) = 0;
    // Hands the procedure to an idle or a new worker and returns at once: 0, or -1 when no thread could be
    // started (the procedure does not run).
    virtual int32_t runProcedure(ThreadProcedure* procedure, void* argument) = 0;
    // Stack size of threads made from now on (0: the system's).
    virtual void setStackSize(uint32_t bytes) = 0;
    // The thread index of the calling worker, kNoThreadIndex on a thread that is none of this manager's.
    virtual uint32_t getCurrentThreadIndex() = 0;
    // Memory tracking of the manager; this program tracks nothing, so null.
    virtual MemoryTracked* getMemoryTracked();
};

// A new manager with no parent; null when it cannot be made. The caller owns it.
ThreadManager* createThreadManager();

} // namespace KUtils
