// Starting a program from a command line through the platform's processes, for the Windows installer's
// runProgram and its worker threads: a process with the extended parameters (its own environment block,
// standard streams redirected to files, extra arguments), optionally waited for; or a process whose
// standard output is read through a pipe. Nothing here touches process-wide state (the current directory
// stays as it is), so that runs on several threads do not disturb each other.
//
//   KUtils::ErrorRecord* error = nullptr;
//   const std::string command = ProcessStart::buildCommandLine("C:\\Tools\\tool.exe", "-x", 0);   // "\"C:\\...\" -x"
//   if (ProcessStart::createProcess(error, command, "C:\\Work", RunFlags::kWait, &params)) ... // exit code in the chain
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "actions/RunProgramParams.h"
#include "core/ErrorChain.h"
#include "core/PString.h"

namespace FilePipe {

// Checks that the file of a redirection opens (reading: it must exist; writing: it is created anew) and
// gives its name as the handle the process start opens. Returns `error` ("FilePipe::init", "Failed to open
// file pipe" with the system's code).
KUtils::ErrorRecord* init(std::string& handleOut, KUtils::ErrorRecord*& error, const std::string& fileName,
                          bool forReading);

} // namespace FilePipe

namespace ProcessStart {

// The file, between double quotes unless `flags` has RunFlags::kFileAsWritten, then a blank and the
// arguments when there are any.
std::string buildCommandLine(const char* file, const char* arguments, uint32_t flags);

// The extra arguments of the extended parameters joined by blanks (empty when there are none).
std::string joinArguments(const std::vector<std::string>& arguments);

// The child's variables, "name=value" each: the current value (keep), the current value then the entry's
// (append), the entry's then the current (prepend), or the entry's value alone, in entry order.
std::vector<std::string> environmentBlock(const std::vector<RunEnvironmentEntry>& entries);

// Starts the command line (the extended parameters' extra arguments added); with RunFlags::kWait waits for
// it, and a non-zero exit code is the error "Created process exit code: %d" with that code. Returns `error`
// (source "Wini::createProcess"): -1 "Empty command line!", -1 "Command line is too long", the system's
// code with "CreateProcess(..) failed: (%d) %s".
KUtils::ErrorRecord* createProcess(KUtils::ErrorRecord*& error, const std::string& commandLine,
                                   const char* workingDirectory, uint32_t flags, const RunProgramExParams* extended);

// Starts the command line with its standard output read through a pipe into `output` (which owns a new
// text); the program runs directly, in its own working directory. Returns `error` (source
// "Wini::pipeProcess"): -1 "Empty command line!", the run time's error number with "Failed to open process
// pipe".
KUtils::ErrorRecord* pipeProcess(KUtils::ErrorRecord*& error, const std::string& commandLine, PString*& output,
                                 const char* workingDirectory);

} // namespace ProcessStart
