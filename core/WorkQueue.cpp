#include "core/WorkQueue.h"

#include <algorithm>

namespace KUtils {

class WorkQueue::Worker : public ThreadProcedure {
public:
    explicit Worker(WorkQueue& queue) : queue_(queue) {}
    void run(void*) override { queue_.work(); }
    const char* getName() override { return "WorkQueueWorker"; }

private:
    WorkQueue& queue_;
};

WorkQueue::WorkQueue(uint32_t threads, int64_t byteLimit) : byteLimit_(byteLimit) {
    for (uint32_t i = 0; i < threads; ++i) {
        auto worker = std::make_unique<Worker>(*this);
        {
            std::lock_guard<std::mutex> guard(lock_);
            ++running_;
        }
        if (threads_.runProcedure(worker.get(), nullptr) != 0) {
            std::lock_guard<std::mutex> guard(lock_);
            --running_;
            break;
        }
        workers_.push_back(std::move(worker));
    }
}

WorkQueue::~WorkQueue() {
    waitIdle();
    std::unique_lock<std::mutex> guard(lock_);
    stopping_ = true;
    queued_.notify_all();
    finished_.wait(guard, [this] { return running_ == 0; });
}

uint32_t WorkQueue::automaticThreads(uint32_t most) {
    WinThreadManager manager;
    return std::clamp<uint32_t>(manager.automaticThreadCount(), 1, most);
}

void WorkQueue::submit(std::function<void()> task, int64_t bytes) {
    if (workers_.empty()) {
        task();
        return;
    }
    std::unique_lock<std::mutex> guard(lock_);
    finished_.wait(guard, [&] { return bytesInFlight_ == 0 || bytesInFlight_ + bytes <= byteLimit_; });
    bytesInFlight_ += bytes;
    ++unfinished_;
    tasks_.push_back(Task{std::move(task), bytes});
    queued_.notify_one();
}

void WorkQueue::waitIdle() {
    std::unique_lock<std::mutex> guard(lock_);
    finished_.wait(guard, [this] { return unfinished_ == 0; });
}

void WorkQueue::work() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        queued_.wait(guard, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty())
            break;
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        guard.unlock();
        task.run();
        task.run = nullptr;   // what the task held is freed before it counts as finished
        guard.lock();
        bytesInFlight_ -= task.bytes;
        --unfinished_;
        // Only the submitting thread waits for this.
        finished_.notify_all();
    }
    --running_;
    finished_.notify_all();
}

} // namespace KUtils
