// A bounded queue of tasks run by worker threads of the thread manager: the extraction of `installer-pack`
// hands it the inflation of stripes and entries and the writing of files while its own thread reads on, and
// the installation routine the inflating and writing of the files it installs.
// A task states the bytes it holds; submitting waits while the tasks not yet finished hold more than the
// limit, so that memory is bounded by what is in flight.
//
//   KUtils::WorkQueue queue(8, 64 << 20);
//   queue.submit([&] { inflateAndWrite(entry); }, entry.bytes);
//   queue.waitIdle();   // every task submitted has run
#pragma once

#include "core/WinThreadManager.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace KUtils {

class WorkQueue {
public:
    WorkQueue(uint32_t threads, int64_t byteLimit);
    // Waits for the tasks submitted, then for the workers to leave.
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    // Runs the task on a worker; waits first while the tasks in flight hold more than the limit with it
    // (a task larger than the limit runs alone). Without workers the task runs here.
    void submit(std::function<void()> task, int64_t bytes);
    void waitIdle();
    uint32_t threadCount() const { return uint32_t(workers_.size()); }

    // The workers the machine gives such work: the thread manager's automatic count, at most `most`.
    static uint32_t automaticThreads(uint32_t most);

private:
    class Worker;
    struct Task {
        std::function<void()> run;
        int64_t bytes = 0;
    };
    void work();

    std::mutex lock_;
    std::condition_variable queued_;     // a task or the end, for the workers
    std::condition_variable finished_;   // a task done, for submit and waitIdle
    std::deque<Task> tasks_;
    int64_t byteLimit_;
    int64_t bytesInFlight_ = 0;
    std::size_t unfinished_ = 0;
    std::size_t running_ = 0;    // workers inside work()
    bool stopping_ = false;
    std::vector<std::unique_ptr<Worker>> workers_;
    WinThreadManager threads_;
};

} // namespace KUtils
