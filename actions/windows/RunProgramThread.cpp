#include "actions/windows/RunProgramThread.h"

#include <chrono>
#include <thread>

#include "actions/windows/ProcessStart.h"

namespace AsynchronousRunProgram {

RunProgramThread::~RunProgramThread() {
    KUtils::releaseError(result_);
}

void RunProgramThread::run(void*) {
    const std::string command = ProcessStart::buildCommandLine(
        request_.file.c_str(), request_.arguments ? request_.arguments->c_str() : nullptr, request_.flags);
    KUtils::ErrorRecord* result = nullptr;
    ProcessStart::createProcess(result, command,
                                request_.workingDirectory ? request_.workingDirectory->c_str() : nullptr,
                                request_.flags | RunFlags::kWait,
                                request_.extended ? &*request_.extended : nullptr);
    std::lock_guard guard(lock_);
    result_ = result;
    done_ = true;
}

bool RunProgramThread::isDone() {
    std::lock_guard guard(lock_);
    return done_;
}

KUtils::ErrorRecord* RunProgramThread::waitForResult(uint32_t pollMs) {
    while (!isDone())
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    std::lock_guard guard(lock_);
    KUtils::ErrorRecord* result = nullptr;
    KUtils::assignError(result, result_);
    return result;
}

} // namespace AsynchronousRunProgram
