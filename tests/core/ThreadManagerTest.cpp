#include "core/ThreadManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/ThreadEnvironment.h"
#include "core/WinThreadManager.h"
#include "platform/Environment.h"

namespace {

using namespace std::chrono_literals;
using KUtils::MultiThreadProcedure;
using KUtils::ThreadProcedure;
using KUtils::WinThreadManager;

// Waits for a condition that another thread makes true; false when it has not come true in time.
template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = 5000ms) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A one-way gate: threads wait until it is opened.
class Gate {
public:
    void open() {
        std::lock_guard guard(lock_);
        open_ = true;
        changed_.notify_all();
    }
    bool waitOpen(std::chrono::milliseconds limit = 5000ms) {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, limit, [this] { return open_; });
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool open_ = false;
};

// A procedure that notes where and in which order it was called, then waits at its gate.
class GatedProcedure : public ThreadProcedure {
public:
    explicit GatedProcedure(KUtils::ThreadManager* manager = nullptr) : manager_(manager) {}

    const char* getName() override {
        std::lock_guard guard(lock_);
        events_.push_back("getName");
        return "GatedProcedure";
    }
    void run(void* argument) override {
        {
            std::lock_guard guard(lock_);
            events_.push_back("run");
            thread_ = std::this_thread::get_id();
            argument_ = argument;
            index_ = manager_ ? manager_->getCurrentThreadIndex() : 0;
        }
        started_.store(true);
        gate.waitOpen();
        finished_.store(true);
    }

    bool started() const { return started_.load(); }
    bool finished() const { return finished_.load(); }
    std::thread::id thread() {
        std::lock_guard guard(lock_);
        return thread_;
    }
    std::vector<std::string> events() {
        std::lock_guard guard(lock_);
        return events_;
    }
    void* argument() {
        std::lock_guard guard(lock_);
        return argument_;
    }
    uint32_t index() {
        std::lock_guard guard(lock_);
        return index_;
    }

    Gate gate;

private:
    KUtils::ThreadManager* manager_;
    std::mutex lock_;
    std::vector<std::string> events_;
    std::thread::id thread_;
    void* argument_ = nullptr;
    uint32_t index_ = 0;
    std::atomic<bool> started_{false};
    std::atomic<bool> finished_{false};
};

// A procedure that runs until it is asked to stop, or ignores the request for a while first.
class StoppableProcedure : public ThreadProcedure {
public:
    explicit StoppableProcedure(std::chrono::milliseconds deafness = 0ms) : deafness_(deafness) {}

    void run(void*) override {
        running.store(true);
        const auto start = std::chrono::steady_clock::now();
        while (!stopRequested.load() || std::chrono::steady_clock::now() - start < deafness_)
            std::this_thread::sleep_for(1ms);
        returned.store(true);
    }
    void requestStop() override { stopRequested.store(true); }

    std::atomic<bool> running{false};
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> returned{false};

private:
    std::chrono::milliseconds deafness_;
};

// A job whose parts note their thread and index, and optionally run until the job is aborted.
class RecordingJob : public MultiThreadProcedure {
public:
    RecordingJob(KUtils::ThreadManager& manager, bool runUntilAborted, uint32_t progressPerPart = 0)
        : manager_(manager), runUntilAborted_(runUntilAborted), progressPerPart_(progressPerPart) {}

    void run(std::atomic<uint32_t>* abortCode, std::atomic<uint32_t>* progress, uint32_t threadIndex,
             uint32_t threadCount) override {
        {
            std::lock_guard guard(lock_);
            threads.insert(std::this_thread::get_id());
            indexes.insert(threadIndex);
            counts.insert(threadCount);
            if (manager_.getCurrentThreadIndex() != threadIndex)
                ++wrongIndexes;
        }
        progress->fetch_add(progressPerPart_);
        partsRun.fetch_add(1);
        if (meetTheOthers)
            eventually([&] { return partsRun.load() == static_cast<int>(threadCount); });
        while (runUntilAborted_ && abortCode->load() == 0)
            std::this_thread::sleep_for(1ms);
    }

    std::mutex lock_;
    std::set<std::thread::id> threads;
    std::set<uint32_t> indexes;
    std::set<uint32_t> counts;
    int wrongIndexes = 0;
    std::atomic<int> partsRun{0};
    // Every part waits until all have started, so that all run at once.
    bool meetTheOthers = false;

private:
    KUtils::ThreadManager& manager_;
    bool runUntilAborted_;
    uint32_t progressPerPart_;
};

// A progress callback for jobs: counts what the manager tells it and answers a chosen abort code.
class JobCallback : public KUtils::ProgressCallback {
public:
    int32_t reserved1() override { return 0; }
    void setProgress(uint32_t done) override { lastProgress.store(done); }
    uint32_t getProgress() override { return lastProgress.load(); }
    void reserved2() override {}
    void setStatusText(PString*) override {}
    uint32_t getAbortCode() override { return abortCode.load(); }
    uint32_t getAbortCode2() override { return abortCode.load(); }
    bool needsMessagePump() override { return true; }
    void pumpMessages() override { pumps.fetch_add(1); }
    int32_t reserved3() override { return 0; }
    void reserved4() override {}
    void reserved5() override {}
    void reserved6() override {}
    void beginLogSection() override { depth.fetch_add(1); }
    void endLogSection() override { depth.fetch_sub(1); }
    void reserved7() override {}
    void reserved8() override {}
    void vlogMessage(uint32_t level, const char* format, va_list args) override {
        char line[512];
        std::vsnprintf(line, sizeof line, format, args);
        std::lock_guard guard(lock_);
        lines.push_back(std::to_string(level) + " " + line);
    }

    std::vector<std::string> logged() {
        std::lock_guard guard(lock_);
        return lines;
    }

    std::atomic<uint32_t> abortCode{0};
    std::atomic<uint32_t> lastProgress{0};
    std::atomic<int> pumps{0};
    std::atomic<int> depth{0};

private:
    std::mutex lock_;
    std::vector<std::string> lines;
};

// Processors of a machine that has none to offer: jobs size themselves from the settings alone.
class NoProcessors : public KUtils::ProcessorTopology {
public:
    uint32_t systemProcessorCount() override { return 0; }
    uint16_t activeGroupCount() override { return 0; }
    uint32_t activeProcessorCount(uint16_t) override { return 0; }
    bool numaNodeMasks(std::vector<Platform::NumaNodeMask>&) override { return false; }
    bool numaHighestNode(uint32_t&) override { return false; }
    bool numaNodeProcessorMask(uint32_t, uint64_t&) override { return false; }
    bool processAffinityMask(uint64_t&) override { return false; }
};

TEST(ThreadManager, RunProcedureReturnsAtOnceAndTheWorkerAsksTheNameBeforeRunning) {
    WinThreadManager manager;
    GatedProcedure procedure;
    int argument = 0;
    ASSERT_EQ(manager.runProcedure(&procedure, &argument), 0);
    EXPECT_FALSE(procedure.finished());

    ASSERT_TRUE(eventually([&] { return procedure.started(); }));
    EXPECT_NE(procedure.thread(), std::this_thread::get_id());
    EXPECT_EQ(procedure.argument(), &argument);
    EXPECT_EQ(procedure.events(), (std::vector<std::string>{"getName", "run"}));
    procedure.gate.open();
    // The procedure outlives its run: the manager's end asks a busy worker's procedure to stop.
    ASSERT_TRUE(eventually([&] { return manager.idleWorkerCount() == 1; }));
}

TEST(ThreadManager, ProceduresRunningAtOnceUseTwoWorkersAndALaterOneReusesAnIdleWorker) {
    WinThreadManager manager;
    GatedProcedure first;
    GatedProcedure second;
    ASSERT_EQ(manager.runProcedure(&first, nullptr), 0);
    ASSERT_EQ(manager.runProcedure(&second, nullptr), 0);
    ASSERT_TRUE(eventually([&] { return first.started() && second.started(); }));
    EXPECT_NE(first.thread(), second.thread());
    EXPECT_EQ(manager.workerCount(), 2u);

    first.gate.open();
    second.gate.open();
    ASSERT_TRUE(eventually([&] { return manager.idleWorkerCount() == 2; }));

    GatedProcedure third;
    third.gate.open();
    ASSERT_EQ(manager.runProcedure(&third, nullptr), 0);
    ASSERT_TRUE(eventually([&] { return third.finished(); }));
    EXPECT_EQ(manager.workerCount(), 2u);
    EXPECT_TRUE(third.thread() == first.thread() || third.thread() == second.thread());
}

TEST(ThreadManager, CurrentThreadIndexIsTheWorkersIndexAndNoneElsewhere) {
    WinThreadManager manager;
    WinThreadManager otherManager;
    EXPECT_EQ(manager.getCurrentThreadIndex(), KUtils::kNoThreadIndex);

    GatedProcedure indexed(&manager);
    indexed.gate.open();
    ASSERT_EQ(manager.runProcedureWithIndex(&indexed, nullptr, 7), 0);
    ASSERT_TRUE(eventually([&] { return indexed.finished(); }));
    EXPECT_EQ(indexed.index(), 7u);

    // A worker of one manager is no worker of another.
    GatedProcedure foreign(&otherManager);
    foreign.gate.open();
    ASSERT_EQ(manager.runProcedure(&foreign, nullptr), 0);
    ASSERT_TRUE(eventually([&] { return foreign.finished(); }));
    EXPECT_EQ(foreign.index(), KUtils::kNoThreadIndex);
}

TEST(ThreadManager, RunOnThreadsRunsEveryPartOnItsOwnThreadWithItsIndex) {
    WinThreadManager manager;
    RecordingJob job(manager, false);
    job.meetTheOthers = true;
    EXPECT_EQ(manager.runOnThreads(4, &job, nullptr, 0), 0u);
    EXPECT_EQ(job.partsRun.load(), 4);
    EXPECT_EQ(job.threads.size(), 4u);
    EXPECT_EQ(job.indexes, (std::set<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(job.counts, (std::set<uint32_t>{4}));
    EXPECT_EQ(job.wrongIndexes, 0);

    // The next job finds the four workers idle and uses them again.
    RecordingJob again(manager, false);
    again.meetTheOthers = true;
    EXPECT_EQ(manager.runOnThreads(4, &again, nullptr, 0), 0u);
    EXPECT_EQ(manager.workerCount(), 4u);
    EXPECT_EQ(again.threads, job.threads);
}

TEST(ThreadManager, AJobOfAutomaticSizeTakesItsThreadCountFromTheSettings) {
    NoProcessors topology;
    KUtils::ThreadEnvironment threeThreads;
    threeThreads.numThreads = 3;
    WinThreadManager manager(threeThreads, topology);
    RecordingJob job(manager, false);
    EXPECT_EQ(manager.runOnThreads(0, &job, nullptr, 0), 0u);
    EXPECT_EQ(job.partsRun.load(), 3);

    // A machine that reports no processors still runs the job, on one thread.
    WinThreadManager bare(KUtils::ThreadEnvironment{}, topology);
    EXPECT_EQ(bare.automaticThreadCount(), 1u);
    RecordingJob single(bare, false);
    EXPECT_EQ(bare.runOnThreads(0, &single, nullptr, 0), 0u);
    EXPECT_EQ(single.partsRun.load(), 1);
}

TEST(ThreadManager, AnAbortCodeOfTheProgressCallbackStopsTheJobAndIsItsResult) {
    WinThreadManager manager;
    RecordingJob job(manager, true);
    JobCallback callback;
    callback.abortCode.store(5);
    EXPECT_EQ(manager.runOnThreads(2, &job, &callback, 0), 5u);
    EXPECT_EQ(job.partsRun.load(), 2);
    EXPECT_EQ(job.abortCode.load(), 5u);
    EXPECT_GT(callback.pumps.load(), 0);
}

TEST(ThreadManager, ProgressOfTheThreadsIsReportedAndTheRunIsLogged) {
    WinThreadManager manager;
    // Each part adds 10, then runs until the callback has seen all of it and asks to stop.
    class ProgressJob : public MultiThreadProcedure {
    public:
        void run(std::atomic<uint32_t>* abortCode, std::atomic<uint32_t>* progress, uint32_t, uint32_t) override {
            progress->fetch_add(10);
            while (abortCode->load() == 0)
                std::this_thread::sleep_for(1ms);
        }
    };
    class StopWhenDone : public JobCallback {
    public:
        void setProgress(uint32_t done) override {
            JobCallback::setProgress(done);
            if (done == 30)
                abortCode.store(9);
        }
    };
    StopWhenDone callback;
    ProgressJob job;
    EXPECT_EQ(manager.runOnThreads(3, &job, &callback, 1), 9u);
    EXPECT_EQ(callback.lastProgress.load(), 30u);
    EXPECT_EQ(callback.depth.load(), 0);

    const std::vector<std::string> lines = callback.logged();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "30000 Setting up 3 thread(s)\n");
    EXPECT_EQ(lines[1].rfind("39998 [WinThreadManager] Using ", 0), 0u) << lines[1];
    EXPECT_EQ(lines.back(), "30000 Threads completed\n");
}

TEST(ThreadManager, DestroyingTheManagerAsksRunningProceduresToStopAndJoinsThem) {
    StoppableProcedure procedure;
    auto manager = std::make_unique<WinThreadManager>();
    ASSERT_EQ(manager->runProcedure(&procedure, nullptr), 0);
    ASSERT_TRUE(eventually([&] { return procedure.running.load(); }));

    const auto start = std::chrono::steady_clock::now();
    manager.reset();
    EXPECT_TRUE(procedure.stopRequested.load());
    EXPECT_TRUE(procedure.returned.load());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2000ms);
}

TEST(ThreadManager, AWorkerThatOutlastsTheTimeLimitIsWaitedForNeverAbandoned) {
    // The procedure hears the stop request only after 2.3 s, beyond the 2 s the manager allows.
    StoppableProcedure procedure(2300ms);
    auto manager = std::make_unique<WinThreadManager>();
    ASSERT_EQ(manager->runProcedure(&procedure, nullptr), 0);
    ASSERT_TRUE(eventually([&] { return procedure.running.load(); }));

    manager->terminateThreads(true);  // force is the same cooperative stop
    EXPECT_TRUE(procedure.returned.load());
    EXPECT_EQ(manager->workerCount(), 0u);

    // The manager is still usable: a new procedure gets a new worker.
    GatedProcedure later;
    later.gate.open();
    ASSERT_EQ(manager->runProcedure(&later, nullptr), 0);
    ASSERT_TRUE(eventually([&] { return later.finished(); }));
    EXPECT_EQ(manager->workerCount(), 1u);
}

TEST(ThreadManager, TerminatingWhileAJobRunsStopsTheJob) {
    WinThreadManager manager;
    RecordingJob job(manager, true);
    std::atomic<uint32_t> result{0};
    std::thread caller([&] { result.store(manager.runOnThreads(3, &job, nullptr, 0)); });
    ASSERT_TRUE(eventually([&] { return job.partsRun.load() == 3; }));

    manager.terminateThreads(false);
    caller.join();
    EXPECT_EQ(result.load(), KUtils::kJobNotCompleted);
}

TEST(ThreadManager, AProcedureMayStopItsOwnManagerWithoutWaitingForItself) {
    auto manager = std::make_unique<WinThreadManager>();
    StoppableProcedure other;
    ASSERT_EQ(manager->runProcedure(&other, nullptr), 0);
    ASSERT_TRUE(eventually([&] { return other.running.load(); }));

    class Stopper : public ThreadProcedure {
    public:
        explicit Stopper(KUtils::ThreadManager& manager) : manager_(manager) {}
        void run(void*) override {
            manager_.terminateThreads(false);
            done.store(true);
        }
        std::atomic<bool> done{false};

    private:
        KUtils::ThreadManager& manager_;
    };
    Stopper stopper(*manager);
    ASSERT_EQ(manager->runProcedure(&stopper, nullptr), 0);
    ASSERT_TRUE(eventually([&] { return stopper.done.load(); }));
    EXPECT_TRUE(other.returned.load());
    manager.reset();  // joins the stopper's worker, which is still the manager's
}

TEST(ThreadManager, CreateThreadManagerGivesAWorkingManager) {
    std::unique_ptr<KUtils::ThreadManager> manager(KUtils::createThreadManager());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getMemoryTracked(), nullptr);
    manager->setPriority(1);
    manager->setPriority(17);  // outside the table: ignored
    manager->setStackSize(1 << 20);
    GatedProcedure procedure;
    procedure.gate.open();
    ASSERT_EQ(manager->runProcedure(&procedure, nullptr), 0);
    ASSERT_TRUE(eventually([&] { return procedure.finished(); }));
    EXPECT_EQ(manager->runProcedure(nullptr, nullptr), -1);
}

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            saved_.emplace_back(name, Platform::getEnvironmentVariable(name).value_or(""));
            Platform::setEnvironmentVariable(name, value);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_)
            Platform::setEnvironmentVariable(name, value);
    }

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST(ThreadEnvironment, VariablesAreReadAsTheManagerReadsThem) {
    struct Case {
        const char* numThreads;
        const char* affinity;
        const char* groups;
        const char* ignoreNuma;
        int32_t expectedThreads;
        bool expectedAffinity;
        bool expectedGroups;
        bool expectedIgnoreNuma;
    };
    const Case cases[] = {
        {"", "", "", "", 0, true, true, false},          // unset (empty counts as unset)
        {"3", "1", "1", "1", 3, true, true, true},
        {"abc", "0", "0", "0", 0, false, false, false},  // not a number: automatic
        {"-2", "x", "0x0", "zz", -2, false, false, false},  // atoi reads "x" as 0; "%i" reads 0x0 as 0
        {"8", "7", "no", "0x10", 8, true, true, true},   // "no" is no number, so groups stay on
    };
    for (const Case& c : cases) {
        ScopedEnvironment environment({{"KELP_NUM_THREADS", c.numThreads},
                                       {"KELP_USE_THREAD_AFFINITY", c.affinity},
                                       {"KELP_USE_CPU_GROUPS", c.groups},
                                       {"KELP_THREADS_IGNORE_NUMA", c.ignoreNuma}});
        const KUtils::ThreadEnvironment settings = KUtils::ThreadEnvironment::read();
        EXPECT_EQ(settings.numThreads, c.expectedThreads) << c.numThreads;
        EXPECT_EQ(settings.useThreadAffinity, c.expectedAffinity) << c.affinity;
        EXPECT_EQ(settings.useCpuGroups, c.expectedGroups) << c.groups;
        EXPECT_EQ(settings.ignoreNuma, c.expectedIgnoreNuma) << c.ignoreNuma;
    }
}

} // namespace
