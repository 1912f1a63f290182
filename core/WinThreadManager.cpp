#include "core/WinThreadManager.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "core/SystemUtilsProcess.h"
#include "core/ThreadWorker.h"

namespace KUtils {

namespace {

using Clock = std::chrono::steady_clock;

// What one terminateThreads waits for all workers together before it says which ones are late.
constexpr std::chrono::milliseconds kTerminationBudget{2000};
// How long a job's caller sleeps between looks at progress and abort requests.
constexpr std::chrono::milliseconds kJobWaitInterval{200};
constexpr std::chrono::milliseconds kPollInterval{1};

constexpr uint32_t kThreadLogLevel = 30000;

Platform::ThreadPriority threadPriority(int32_t priority) {
    switch (priority) {
    case 1:
        return Platform::ThreadPriority::BelowNormal;
    case 2:
        return Platform::ThreadPriority::Idle;
    default:
        return Platform::ThreadPriority::Normal;
    }
}

uint32_t automaticCount(const ThreadEnvironment& environment, ProcessorTopology& topology) {
    if (environment.numThreads >= 1)
        return static_cast<uint32_t>(environment.numThreads);
    // A machine that reports no processors still runs a job: on one thread.
    return std::max(1u, countProcessors(topology, !environment.useThreadAffinity, environment.ignoreNuma));
}

TopologyAccess accessFor(const ThreadEnvironment& environment) {
    if (!environment.useThreadAffinity)
        return {false, false};
    return {true, environment.useCpuGroups};
}

ThreadEnvironment processEnvironment() {
    ThreadEnvironment environment = ThreadEnvironment::read();
    environment.ignoreNuma = ThreadEnvironment::processIgnoresNuma();
    return environment;
}

bool hasTerminated(const ThreadData& worker) {
    return worker.state.load(std::memory_order_acquire) == ThreadState::Terminated;
}

} // namespace

WinThreadManager::WinThreadManager() : WinThreadManager(processEnvironment(), systemProcessorTopology(), true) {}

WinThreadManager::WinThreadManager(const ThreadEnvironment& environment, ProcessorTopology& topology)
    : WinThreadManager(environment, topology, false) {}

WinThreadManager::WinThreadManager(const ThreadEnvironment& environment, ProcessorTopology& topology,
                                   bool processWideThreadCount)
    : environment_(environment),
      topology_(topology),
      processWideThreadCount_(processWideThreadCount),
      access_(accessFor(environment)) {
    debugPrint("[WinThreadManager] Constructor.\n");
}

WinThreadManager::~WinThreadManager() {
    debugPrint("[WinThreadManager] Destructor.\n");
    terminateThreads(false);
    detachCallingWorker();
}

std::shared_ptr<ThreadData> WinThreadManager::takeIdleWorker() {
    for (const std::shared_ptr<ThreadData>& worker : workers_) {
        ThreadState idle = ThreadState::Idle;
        if (worker->state.compare_exchange_strong(idle, ThreadState::Taken, std::memory_order_acq_rel))
            return worker;
    }
    return nullptr;
}

std::shared_ptr<ThreadData> WinThreadManager::startWorker() {
    std::shared_ptr<ThreadData> worker(new (std::nothrow) ThreadData(this));
    if (!worker)
        return nullptr;
    workers_.push_back(worker);
    try {
        // std::thread has no stack size of its own choosing: stackSize_ stays a wish on this system.
        worker->thread = std::thread(runWorker, worker);
    } catch (const std::system_error& error) {
        workers_.pop_back();
        debugPrint("[WinThreadManager] Could not start a thread: %s\n", error.what());
        return nullptr;
    }
    return worker;
}

std::shared_ptr<ThreadData> WinThreadManager::dispatch(ThreadWork work, ThreadCommand command,
                                                       ProgressCallback* progress) {
    std::shared_ptr<ThreadData> worker;
    bool started = false;
    {
        // Handing out under the lock keeps terminateThreads from slipping its command in before the work.
        std::lock_guard guard(lock_);
        worker = takeIdleWorker();
        if (!worker) {
            worker = startWorker();
            started = worker != nullptr;
        }
        if (!worker || !worker->hand(std::move(work), command))
            return nullptr;
    }
    if (started && progress && progress->needsMessagePump()) {
        while (worker->state.load(std::memory_order_acquire) == ThreadState::Starting) {
            progress->pumpMessages();
            std::this_thread::sleep_for(kPollInterval);
        }
    }
    return worker;
}

int32_t WinThreadManager::runProcedure(ThreadProcedure* procedure, void* argument) {
    return runProcedureWithIndex(procedure, argument, 0);
}

int32_t WinThreadManager::runProcedureWithIndex(ThreadProcedure* procedure, void* argument, uint32_t index) {
    if (!procedure)
        return -1;
    ThreadWork work;
    work.procedure = procedure;
    work.argument = argument;
    work.threadIndex = index;
    work.priority = threadPriority(priority_.load());
    return dispatch(std::move(work), ThreadCommand::RunProcedure, nullptr) ? 0 : -1;
}

uint32_t WinThreadManager::runOnThreads(uint32_t threadCount, MultiThreadProcedure* job, ProgressCallback* progress,
                                        uint32_t countProgress) {
    if (!job)
        return kJobNotCompleted;
    const uint32_t count = threadCount != 0 ? threadCount : automaticThreadCount();
    job->progressBase.store(0);
    job->abortCode.store(0);
    if (progress) {
        progress->logMessage(kThreadLogLevel, "Setting up %i thread(s)\n", static_cast<int>(count));
        progress->beginLogSection();
    }
    const ProcessorSets& sets = processorSets(progress);

    std::unique_ptr<std::atomic<uint32_t>[]> counters;
    if (countProgress && progress)
        counters.reset(new std::atomic<uint32_t>[count]());
    auto latch = std::make_shared<ThreadLatch>(count);
    ThreadPlacement placement(sets);
    const Platform::ThreadPriority priority = threadPriority(priority_.load());

    for (uint32_t index = 0; index < count; ++index) {
        ThreadWork work;
        work.job = job;
        work.abortCode = &job->abortCode;
        work.progressCounter = counters ? &counters[index] : nullptr;
        work.latch = latch;
        work.threadIndex = index;
        work.threadCount = count;
        work.priority = priority;
        if (const ProcessorSet* set = placement.next())
            work.placement = *set;
        if (!dispatch(std::move(work), ThreadCommand::RunJobPart, progress)) {
            // The job cannot run whole: the parts already out stop, those still to come are skipped.
            uint32_t goOn = 0;
            job->abortCode.compare_exchange_strong(goOn, kJobNotCompleted);
            latch->countDown();
        }
    }

    waitForJob(*latch, *job, progress, counters.get(), count);
    if (progress) {
        progress->endLogSection();
        progress->logMessage(kThreadLogLevel, "Threads completed\n");
        if (progress->needsMessagePump())
            progress->pumpMessages();
    }
    return job->abortCode.load();
}

void WinThreadManager::waitForJob(ThreadLatch& latch, MultiThreadProcedure& job, ProgressCallback* progress,
                                  const std::atomic<uint32_t>* counters, uint32_t threadCount) {
    // Window messages cannot wake this wait: a callback that needs them pumped gets them pumped at every
    // interval.
    while (!latch.waitFor(kJobWaitInterval)) {
        if (!progress)
            continue;
        if (progress->needsMessagePump())
            progress->pumpMessages();
        if (counters) {
            uint32_t done = job.progressBase.load();
            for (uint32_t index = 0; index < threadCount; ++index)
                done += counters[index].load(std::memory_order_relaxed);
            progress->setProgress(done);
        }
        if (const uint32_t code = progress->getAbortCode())
            job.abortCode.store(code);
    }
}

const ProcessorSets& WinThreadManager::processorSets() {
    return processorSets(nullptr);
}

const ProcessorSets& WinThreadManager::processorSets(ProgressCallback* progress) {
    std::call_once(topologyOnce_, [this, progress] {
        sets_ = computeProcessorSets(topology_, access_, environment_.ignoreNuma);
        if (!progress)
            return;
        progress->logMessage39998("[WinThreadManager] Using %lu processor(s) in %lu group(s)",
                                  static_cast<unsigned long>(sets_.totalProcessors),
                                  static_cast<unsigned long>(sets_.nonEmptySets));
        progress->beginLogSection();
        for (size_t index = 0; index < sets_.sets.size(); ++index) {
            progress->logMessage39998("Processor group %lu mask: 0x%llX", static_cast<unsigned long>(index),
                                      static_cast<unsigned long long>(sets_.sets[index].mask));
        }
        progress->endLogSection();
    });
    return sets_;
}

uint32_t WinThreadManager::automaticThreadCount() {
    if (processWideThreadCount_) {
        // Worked out once for the whole process, as every manager on this machine would find the same.
        static const uint32_t processCount = automaticCount(processEnvironment(), systemProcessorTopology());
        return processCount;
    }
    std::call_once(threadCountOnce_, [this] { threadCount_ = automaticCount(environment_, topology_); });
    return threadCount_;
}

void WinThreadManager::setPriority(int32_t priority) {
    if (priority >= 0 && priority <= 2)
        priority_.store(priority);
}

void WinThreadManager::setStackSize(uint32_t bytes) {
    stackSize_.store(bytes);
}

uint32_t WinThreadManager::getCurrentThreadIndex() {
    return currentWorkerIndex(this);
}

size_t WinThreadManager::workerCount() {
    std::lock_guard guard(lock_);
    return workers_.size();
}

size_t WinThreadManager::idleWorkerCount() {
    std::lock_guard guard(lock_);
    return static_cast<size_t>(std::count_if(workers_.begin(), workers_.end(), [](const auto& worker) {
        return worker->state.load(std::memory_order_acquire) == ThreadState::Idle;
    }));
}

void WinThreadManager::terminateThreads(bool) {
    const Clock::time_point start = Clock::now();
    std::vector<std::shared_ptr<ThreadData>> workers;
    {
        std::lock_guard guard(lock_);
        workers.swap(workers_);
        // A worker that stops its own manager cannot wait for itself: it stays, and goes on with its run.
        auto self = std::find_if(workers.begin(), workers.end(), [](const auto& worker) {
            return worker->thread.get_id() == std::this_thread::get_id();
        });
        if (self != workers.end()) {
            workers_.push_back(*self);
            workers.erase(self);
        }
    }
    debugPrint("[WinThreadManager] Terminating %i threads\n", static_cast<int>(workers.size()));

    for (const std::shared_ptr<ThreadData>& worker : workers) {
        worker->requestStop();
        worker->post(ThreadCommand::Terminate);
    }

    const Clock::time_point deadline = start + kTerminationBudget;
    for (size_t index = 0; index < workers.size(); ++index) {
        if (hasTerminated(*workers[index]))
            continue;
        debugPrint("[WinThreadManager] Waiting for thread (index %d) to finish...\n", static_cast<int>(index));
        while (!hasTerminated(*workers[index]) && Clock::now() < deadline)
            std::this_thread::sleep_for(kPollInterval);
    }
    for (size_t index = 0; index < workers.size(); ++index) {
        if (hasTerminated(*workers[index]))
            continue;
        const std::string name = workers[index]->currentName();
        if (!name.empty()) {
            debugPrint("[WinThreadManager] Thread (index %d) with name \"%s\" did not terminate for the "
                             "timeout interval.\n",
                             static_cast<int>(index), name.c_str());
        } else {
            debugPrint("[WinThreadManager] Thread (index %d) did not terminate for the timeout interval.\n",
                             static_cast<int>(index));
        }
    }

    // What a worker runs may still reach its record and its work: nothing is let go before it has ended.
    for (const std::shared_ptr<ThreadData>& worker : workers)
        worker->thread.join();
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    debugPrint("[WinThreadManager] All threads terminated for %.3f sec\n", elapsed.count());
}

void WinThreadManager::detachCallingWorker() {
    // Only a worker that destroys its own manager is left here. It holds its own record and ends when its
    // run returns and it takes the command below.
    std::lock_guard guard(lock_);
    for (const std::shared_ptr<ThreadData>& worker : workers_) {
        worker->post(ThreadCommand::Terminate);
        worker->thread.detach();
    }
    workers_.clear();
}

} // namespace KUtils
