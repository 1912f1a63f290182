// A program run on a worker thread of the Windows installer's thread manager: the worker starts the program
// and waits for its end, while the thread that asked for the run polls isDone and keeps the user interface
// alive, then takes the result.
//
//   AsynchronousRunProgram::RunProgramThread run({file, arguments, directory, flags, params});
//   manager.runProcedure(&run, nullptr);
//   while (!run.isDone()) { ui->yieldToEventLoop(); sleep(pollMs); }
//   KUtils::ErrorRecord* result = run.waitForResult(100);   // a new reference; empty on success
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "actions/RunProgramParams.h"
#include "core/ErrorChain.h"
#include "core/ThreadManager.h"

namespace AsynchronousRunProgram {

// A copy of everything the run needs, so that it depends on nothing of its caller.
struct RunRequest {
    std::string file;
    std::optional<std::string> arguments;
    std::optional<std::string> workingDirectory;
    uint32_t flags = 0;
    std::optional<RunProgramExParams> extended;
};

class RunProgramThread : public KUtils::ThreadProcedure {
public:
    explicit RunProgramThread(RunRequest request) : request_(std::move(request)) {}
    ~RunProgramThread() override;

    // Builds the command line, starts the program and waits for it (the flags plus RunFlags::kWait), then
    // stores the result and sets the done flag. The argument is not used.
    void run(void* argument) override;
    const char* getName() override { return "InstallerRunProgramThread"; }
    bool isDone();
    // Sleeps `pollMs` between looks until the run is done; a new reference to its result.
    KUtils::ErrorRecord* waitForResult(uint32_t pollMs);

private:
    RunRequest request_;
    std::mutex lock_;
    bool done_ = false;
    KUtils::ErrorRecord* result_ = nullptr;
};

} // namespace AsynchronousRunProgram
