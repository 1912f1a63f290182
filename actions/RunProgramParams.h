// What a program run is given: the run flags, the extended parameters that a RunProgramEx element of the
// description adds (the child's environment, redirected standard streams, extra arguments, the system
// error-handling mode), their reader, and the run step that logs one result line.
//
//   <RunProgramEx Wait='1'>
//     <FileName>[INSTALLDIR]\tools\setup.exe</FileName>
//     <Environment Name='PATH' Flags='Prepend'>[INSTALLDIR]\bin;</Environment>
//     <Pipe Type='stdout' Dest='file'>[TEMP]\setup.log</Pipe>
//     <Argument>-quiet</Argument>
//   </RunProgramEx>
//
//   RunProgramExParams params;
//   std::string file;
//   if (readRunProgramEx(error, installer, params, file, tag)) ... log, do not run ...
//   runProgramAndReport(error, installer, {file, arguments, directory, flags}, &params, ui, 0, "RunProgramEx", false);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ErrorChain.h"

class Installer;
class InstallerUI;

// Bits of the run flags of Installer::runProgram.
namespace RunFlags {
inline constexpr uint32_t kShellOpen = 1;        // open a document or URL with the shell
inline constexpr uint32_t kWait = 2;             // wait for the end; a non-zero exit code is an error
inline constexpr uint32_t kElevated = 4;         // run with elevated rights (every run has them here)
inline constexpr uint32_t kWorkerThread = 8;     // run on a worker thread while the caller polls
inline constexpr uint32_t kProgress = 16;        // advance the progress display while polling
inline constexpr uint32_t kNoErrorOutput = 32;   // the program's error output is not shown
inline constexpr uint32_t kFileAsWritten = 64;   // the file is not put between double quotes
inline constexpr uint32_t kCaptureOutput = 128;  // the standard output is captured (with an output object)
} // namespace RunFlags

struct RunEnvironmentEntry {
    static constexpr uint32_t kKeepCurrent = 1;
    static constexpr uint32_t kAppend = 2;
    static constexpr uint32_t kPrepend = 4;

    uint32_t flags = 0;
    std::string name;
    std::optional<std::string> value; // absent when only kKeepCurrent is set
};

struct RunRedirection {
    static constexpr uint32_t kStandardOutput = 1;
    static constexpr uint32_t kStandardError = 2;
    static constexpr uint32_t kStandardInput = 3;
    static constexpr uint32_t kDiscard = 0; // destination "void"
    static constexpr uint32_t kFile = 1;

    uint32_t stream = 0;
    uint32_t destination = kFile;
    std::string fileName;
};

struct RunProgramExParams {
    std::vector<RunEnvironmentEntry> environment;
    std::vector<RunRedirection> redirections;
    std::vector<std::string> arguments;
    uint32_t errorMode = 0;
    int32_t errorModeSet = 0;
};

// What runFiles hands to the run step.
struct RunProgramDesc {
    std::string file;
    const char* arguments = nullptr;        // none: null
    const char* workingDirectory = nullptr; // none: null
    uint32_t runFlags = 0;
};

// Reads the RunProgramEx element at `tagIndex` into `params`; a FileName child replaces `fileName`
// (expanded and normalised as a path). Children whose Condition fails are skipped; a faulty Environment,
// Pipe or Argument child is dropped with "WARNING: [RunProgramEx] ..."; other faults are warnings. Returns
// `error` (source "RunProgramEx"): -1 "Invalid input node index", -2 "Unable to enumerate node children",
// -3 "Could not expand the FileName tag data (missing variables?)".
KUtils::ErrorRecord* readRunProgramEx(KUtils::ErrorRecord*& error, Installer& installer, RunProgramExParams& params,
                                      std::string& fileName, int32_t tagIndex);

// Runs the program through the installer's runProgram and writes one line on its log sink: with
// `shortReport` "%s%s was %sstarted: (%d)", otherwise with the error text, the file and every argument.
// Returns the run's chain unchanged.
KUtils::ErrorRecord* runProgramAndReport(KUtils::ErrorRecord*& error, Installer& installer, const RunProgramDesc& desc,
                                         const RunProgramExParams* params, InstallerUI* ui, uint32_t pollMs,
                                         const char* label, bool shortReport);
