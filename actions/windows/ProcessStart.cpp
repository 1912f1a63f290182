#include "actions/windows/ProcessStart.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "core/PString.h"
#include "core/SystemUtilsEnvironment.h"
#include "core/SystemUtilsFiles.h"
#include "platform/CommandPipe.h"
#include "platform/ErrorCodes.h"
#include "platform/Processes.h"

namespace {

constexpr size_t kMaxCommandLine = 0x7FFFFFFF;
constexpr size_t kPipeLineSize = 2048;

const char* systemText(uint32_t code) {
    const char* text = Platform::errorText(code);
    return text ? text : "<unknown>";
}

std::string currentValue(const std::string& name) {
    PString* value = nullptr;
    std::string text;
    if (KUtils::getEnvVariable(name.c_str(), value) && PString::text(value))
        text = PString::text(value);
    PString::release(value);
    return text;
}

struct StreamSlot {
    std::string* file;
    bool* discard;
};

StreamSlot slotOf(uint32_t stream, Platform::ProcessStartInfo& start) {
    switch (stream) {
    case RunRedirection::kStandardInput:
        return {&start.standardInput, &start.discardInput};
    case RunRedirection::kStandardOutput:
        return {&start.standardOutput, &start.discardOutput};
    case RunRedirection::kStandardError:
        return {&start.standardError, &start.discardError};
    default:
        return {nullptr, nullptr};
    }
}

// The redirections of the extended parameters into the start: the first of each stream counts. A file
// that does not open is left out and the stream stays as it is; "void" discards the stream.
void applyRedirections(const RunProgramExParams& extended, Platform::ProcessStartInfo& start) {
    for (const RunRedirection& redirection : extended.redirections) {
        const StreamSlot slot = slotOf(redirection.stream, start);
        if (!slot.file || !slot.file->empty() || *slot.discard)
            continue;
        if (redirection.destination == RunRedirection::kDiscard) {
            *slot.discard = true;
            continue;
        }
        KUtils::ErrorRecord* error = nullptr;
        std::string handle;
        if (!FilePipe::init(handle, error, redirection.fileName,
                            redirection.stream == RunRedirection::kStandardInput))
            *slot.file = handle;
        KUtils::releaseError(error);
    }
}

} // namespace

namespace FilePipe {

KUtils::ErrorRecord* init(std::string& handleOut, KUtils::ErrorRecord*& error, const std::string& fileName,
                          bool forReading) {
    handleOut.clear();
    errno = 0;
    std::FILE* file = KUtils::fopenUtf8(fileName.c_str(), forReading ? "rb" : "wb");
    if (!file)
        return KUtils::makeError(error, "FilePipe::init", errno ? errno : -1, "Failed to open file pipe");
    std::fclose(file);
    handleOut = fileName;
    return error;
}

} // namespace FilePipe

namespace ProcessStart {

std::string buildCommandLine(const char* file, const char* arguments, uint32_t flags) {
    std::string command;
    if (flags & RunFlags::kFileAsWritten)
        command = file ? file : "";
    else
        command = std::string("\"") + (file ? file : "") + "\"";
    if (arguments && *arguments)
        command += std::string(" ") + arguments;
    return command;
}

std::string joinArguments(const std::vector<std::string>& arguments) {
    std::string joined;
    for (const std::string& argument : arguments) {
        if (!joined.empty())
            joined += ' ';
        joined += argument;
    }
    return joined;
}

std::vector<std::string> environmentBlock(const std::vector<RunEnvironmentEntry>& entries) {
    std::vector<std::string> block;
    for (const RunEnvironmentEntry& entry : entries) {
        const std::string value = entry.value.value_or("");
        std::string text;
        if (entry.flags & RunEnvironmentEntry::kKeepCurrent)
            text = currentValue(entry.name);
        else if (entry.flags & RunEnvironmentEntry::kAppend)
            text = currentValue(entry.name) + value;
        else if (entry.flags & RunEnvironmentEntry::kPrepend)
            text = value + currentValue(entry.name);
        else
            text = value;
        block.push_back(entry.name + "=" + text);
    }
    return block;
}

KUtils::ErrorRecord* createProcess(KUtils::ErrorRecord*& error, const std::string& commandLine,
                                   const char* workingDirectory, uint32_t flags, const RunProgramExParams* extended) {
    constexpr const char* kSource = "Wini::createProcess";
    if (commandLine.empty())
        return KUtils::makeError(error, kSource, -1, "Empty command line!");
    Platform::ProcessStartInfo start;
    start.commandLine = commandLine;
    if (extended) {
        if (!extended->environment.empty())
            start.environment = environmentBlock(extended->environment);
        applyRedirections(*extended, start);
        // The error-handling mode of Windows has nothing to switch on this system.
        if (!extended->arguments.empty())
            start.commandLine += " " + joinArguments(extended->arguments);
    }
    // A file named for the error output still receives it.
    if (flags & RunFlags::kNoErrorOutput)
        start.discardError = true;
    if (start.commandLine.size() >= kMaxCommandLine)
        return KUtils::makeError(error, kSource, -1, "Command line is too long");
    if (workingDirectory && *workingDirectory)
        start.workingDirectory = workingDirectory;
    Platform::Process process;
    if (const uint32_t code = Platform::startProcess(start, process))
        return KUtils::makeError(error, kSource, static_cast<int32_t>(code), "CreateProcess(..) failed: (%d) %s",
                                 static_cast<int>(code), systemText(code));
    if (!(flags & RunFlags::kWait))
        return error;
    if (const uint32_t code = process.wait(Platform::kInfiniteWait))
        return KUtils::makeError(error, kSource, static_cast<int32_t>(code), "Waiting for the created process failed: (%d) %s",
                                 static_cast<int>(code), systemText(code));
    if (process.exitCode() != 0)
        KUtils::makeError(error, kSource, static_cast<int32_t>(process.exitCode()), "Created process exit code: %d",
                          static_cast<int>(process.exitCode()));
    return error;
}

KUtils::ErrorRecord* pipeProcess(KUtils::ErrorRecord*& error, const std::string& commandLine, PString*& output,
                                 const char* workingDirectory) {
    constexpr const char* kSource = "Wini::pipeProcess";
    if (commandLine.empty())
        return KUtils::makeError(error, kSource, -1, "Empty command line!");
    errno = 0;
    std::FILE* pipe = Platform::openCommandPipe(commandLine, "r", workingDirectory ? workingDirectory : "");
    if (!pipe)
        return KUtils::makeError(error, kSource, errno ? errno : -1, "Failed to open process pipe");
    std::string text;
    char line[kPipeLineSize];
    while (std::fgets(line, sizeof line, pipe))
        text += line;
    Platform::closeCommandPipe(pipe);
    PString::release(output);
    PString::fromBytes(output, text.data(), text.size());
    return error;
}

} // namespace ProcessStart
