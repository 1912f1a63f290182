#include "core/ThreadWorker.h"

#include "core/SystemUtilsProcess.h"

namespace KUtils {

namespace {

// Which manager's worker the calling thread is, and the index of its present work.
struct CurrentWorker {
    const void* manager = nullptr;
    uint32_t index = kNoThreadIndex;
};

thread_local CurrentWorker tCurrentWorker;

void setState(ThreadData& self, ThreadState state) {
    self.state.store(state, std::memory_order_release);
}

ThreadWork copyWork(ThreadData& self) {
    std::lock_guard guard(self.workLock);
    return self.work;
}

void announceName(ThreadData& self, const char* name) {
    {
        std::lock_guard guard(self.workLock);
        self.runningName = name;
    }
    if (name)
        Platform::setCurrentThreadName(name);
}

// Priority and placement as the work asks; only what differs from the thread's present state is changed.
void prepareThread(ThreadData& self, const ThreadWork& work) {
    if (self.appliedPriority != work.priority && Platform::setCurrentThreadPriority(work.priority) == 0)
        self.appliedPriority = work.priority;
    if (work.placement && work.placement->mask != 0) {
        Platform::setCurrentThreadAffinity(work.placement->group, work.placement->mask);
        self.bound = true;
    } else if (self.bound) {
        Platform::setCurrentThreadAffinityToProcess();
        self.bound = false;
    }
    Platform::setCurrentThreadFastFloatingPoint();
}

// Forgets the work, so that nobody reaches the procedure or the job through the record any more.
std::shared_ptr<ThreadLatch> finishWork(ThreadData& self) {
    std::lock_guard guard(self.workLock);
    std::shared_ptr<ThreadLatch> latch = std::move(self.work.latch);
    self.work = ThreadWork{};
    self.runningName = nullptr;
    return latch;
}

void runProcedure(ThreadData& self) {
    setState(self, ThreadState::Running);
    const ThreadWork work = copyWork(self);
    tCurrentWorker.index = work.threadIndex;
    if (work.procedure) {
        prepareThread(self, work);
        announceName(self, work.procedure->getName());
        work.procedure->run(work.argument);
    }
    finishWork(self);
    setState(self, ThreadState::Idle);
}

void runJobPart(ThreadData& self) {
    setState(self, ThreadState::Running);
    ThreadWork work = copyWork(self);
    tCurrentWorker.index = work.threadIndex;
    // A part that has not started when the job is aborted is skipped.
    if (work.job && work.abortCode && work.abortCode->load() == 0) {
        prepareThread(self, work);
        announceName(self, work.job->getName());
        std::atomic<uint32_t> uncounted{0};
        work.job->run(work.abortCode, work.progressCounter ? work.progressCounter : &uncounted, work.threadIndex,
                      work.threadCount);
    }
    work = ThreadWork{};
    std::shared_ptr<ThreadLatch> latch = finishWork(self);
    // Idle before the count reaches 0: when the job's caller wakes, every worker of the job can be reused.
    setState(self, ThreadState::Idle);
    if (latch)
        latch->countDown();
}

} // namespace

void ThreadLatch::countDown() {
    std::lock_guard guard(lock_);
    if (count_ > 0 && --count_ == 0)
        reachedZero_.notify_all();
}

bool ThreadLatch::waitFor(std::chrono::milliseconds interval) {
    std::unique_lock guard(lock_);
    return reachedZero_.wait_for(guard, interval, [this] { return count_ == 0; });
}

bool ThreadData::hand(ThreadWork newWork, ThreadCommand command) {
    {
        std::lock_guard guard(workLock);
        work = std::move(newWork);
    }
    return post(command);
}

bool ThreadData::post(ThreadCommand command) {
    {
        std::lock_guard guard(queueLock_);
        if (closed_)
            return false;
        commands_.push_back(command);
    }
    wake_.notify_one();
    return true;
}

ThreadCommand ThreadData::take() {
    std::unique_lock guard(queueLock_);
    wake_.wait(guard, [this] { return !commands_.empty(); });
    const ThreadCommand command = commands_.front();
    commands_.pop_front();
    if (command == ThreadCommand::Terminate)
        closed_ = true;
    return command;
}

void ThreadData::requestStop() {
    std::lock_guard guard(workLock);
    if (work.procedure)
        work.procedure->requestStop();
    if (work.abortCode) {
        uint32_t goOn = 0;
        work.abortCode->compare_exchange_strong(goOn, kJobNotCompleted);
    }
}

std::string ThreadData::currentName() {
    // A copy: the text belongs to the procedure, which may be gone once the worker lets go of the lock.
    std::lock_guard guard(workLock);
    return runningName ? runningName : "";
}

void runWorker(std::shared_ptr<ThreadData> record) {
    ThreadData& self = *record;
    tCurrentWorker.manager = self.manager;
    tCurrentWorker.index = 0;
    setState(self, ThreadState::Taken);
    for (;;) {
        switch (self.take()) {
        case ThreadCommand::RunProcedure:
            runProcedure(self);
            break;
        case ThreadCommand::RunJobPart:
            runJobPart(self);
            break;
        case ThreadCommand::Terminate:
            debugPrint("[WinThreadManager] Terminating thread %i\n", static_cast<int>(tCurrentWorker.index));
            setState(self, ThreadState::Terminated);
            debugPrint("[WinThreadManager] Thread is terminating\n");
            tCurrentWorker = CurrentWorker{};
            return;
        }
    }
}

uint32_t currentWorkerIndex(const void* manager) {
    if (!manager || tCurrentWorker.manager != manager)
        return kNoThreadIndex;
    return tCurrentWorker.index;
}

} // namespace KUtils
