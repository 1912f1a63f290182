#include "actions/RunProgramParams.h"

#include <cstring>

#include "actions/windows/ProcessStart.h"
#include "core/PConsole.h"
#include "core/SystemUtilsPaths.h"
#include "core/TextFunctions.h"
#include "description/DescriptionAttributes.h"
#include "description/Installer.h"

namespace {

constexpr const char* kSource = "RunProgramEx";

bool hasText(const char* text) { return text && *text; }

// The expansion of a text; false when nothing was expanded.
bool expandText(Installer& installer, const char* text, std::string& out) {
    PString* expansion = nullptr;
    const int32_t size = installer.getVariableManager()->expand(text, expansion, false);
    const bool expanded = size >= 1 && PString::text(expansion);
    out = expanded ? PString::text(expansion) : "";
    PString::release(expansion);
    return expanded;
}

KUtils::ErrorRecord* readEnvironment(KUtils::ErrorRecord*& error, Installer& installer, int32_t tag,
                                     RunEnvironmentEntry& entry) {
    const PXML& document = installer.description();
    const char* name = findAttribute(document, tag, "Name");
    if (!name)
        return KUtils::makeError(error, kSource, -1, "Could not expand environment variable name: %s", "<unknown>");
    if (!expandText(installer, name, entry.name))
        return KUtils::makeError(error, kSource, -1, "Could not expand environment variable name: %s", name);
    const char* flags = findAttribute(document, tag, "Flags");
    entry.flags = flags ? static_cast<uint32_t>(KUtils::findItemsInList(flags, "KeepCurrent;Append;Prepend", ';')) : 0;
    if (entry.flags & RunEnvironmentEntry::kKeepCurrent)
        return error;
    const char* text = document.tags[tag].text;
    if (!hasText(text))
        return KUtils::makeError(error, kSource, -1, "Environment variable tag is missing a value");
    std::string value;
    expandText(installer, text, value);
    entry.value = value;
    return error;
}

KUtils::ErrorRecord* readPipe(KUtils::ErrorRecord*& error, Installer& installer, int32_t tag,
                              RunRedirection& redirection) {
    const PXML& document = installer.description();
    const char* type = findAttribute(document, tag, "Type");
    if (!hasText(type))
        return KUtils::makeError(error, kSource, -1, "Pipes require \"Type\" attribute");
    if (equalsNoCase(type, "stdout"))
        redirection.stream = RunRedirection::kStandardOutput;
    else if (equalsNoCase(type, "stderr"))
        redirection.stream = RunRedirection::kStandardError;
    else if (equalsNoCase(type, "stdin"))
        redirection.stream = RunRedirection::kStandardInput;
    else
        return KUtils::makeError(error, kSource, -1, "Unknown pipe type %s", type);
    const char* destination = findAttribute(document, tag, "Dest");
    if (destination && equalsNoCase(destination, "void")) {
        redirection.destination = RunRedirection::kDiscard;
        return error;
    }
    if (destination && !equalsNoCase(destination, "file"))
        return KUtils::makeError(error, kSource, -1, "Specified pipe destination is not supported: %s", destination);
    redirection.destination = RunRedirection::kFile;
    const char* text = document.tags[tag].text;
    if (!hasText(text) || !expandText(installer, text, redirection.fileName) || redirection.fileName.empty())
        return KUtils::makeError(error, kSource, -1, "Invalid or no pipe destination file name provided");
    return error;
}

void readErrorMode(Installer& installer, int32_t tag, RunProgramExParams& params) {
    const char* text = installer.description().tags[tag].text;
    if (!hasText(text)) {
        logLine(installer.getLogSink(), "WARNING: SystemErrorHandling requires node data");
        return;
    }
    uint32_t mode = 0;
    if (!KUtils::parseIntBase(mode, text, 16)) {
        logLine(installer.getLogSink(), "WARNING: SystemErrorHandling data must be a number");
        return;
    }
    params.errorMode = mode;
    params.errorModeSet = 1;
}

// One child of a kind that may fail; a failure drops it with a warning.
void readDroppableChild(Installer& installer, int32_t tag, const char* name, RunProgramExParams& params) {
    KUtils::ErrorRecord* error = nullptr;
    if (equalsNoCase(name, "Environment")) {
        RunEnvironmentEntry entry;
        if (!readEnvironment(error, installer, tag, entry))
            params.environment.push_back(std::move(entry));
    } else if (equalsNoCase(name, "Pipe")) {
        RunRedirection redirection;
        if (!readPipe(error, installer, tag, redirection))
            params.redirections.push_back(std::move(redirection));
    } else {
        std::string argument;
        const char* text = installer.description().tags[tag].text;
        if (hasText(text))
            expandText(installer, text, argument);
        params.arguments.push_back(std::move(argument));
    }
    if (!error)
        return;
    logLine(installer.getLogSink(), "WARNING: [%s] %s", kSource, KUtils::getErrorString(error).c_str());
    KUtils::releaseError(error);
}

} // namespace

KUtils::ErrorRecord* readRunProgramEx(KUtils::ErrorRecord*& error, Installer& installer, RunProgramExParams& params,
                                      std::string& fileName, int32_t tagIndex) {
    const PXML& document = installer.description();
    if (tagIndex < 0 || tagIndex >= document.tags.count)
        return KUtils::makeError(error, kSource, -1, "Invalid input node index");
    PIntArray children(16);
    if (document.getChildTags(tagIndex, children) != 0)
        return KUtils::makeError(error, kSource, -2, "Unable to enumerate node children");
    for (const int32_t child : children) {
        const char* name = document.tags[child].name;
        const char* condition = findAttribute(document, child, "Condition");
        if (!name || (condition && installer.getVariableManager()->evaluateCondition(condition) == 0))
            continue;
        if (equalsNoCase(name, "FileName")) {
            std::string expanded;
            if (!expandText(installer, document.tags[child].text, expanded))
                return KUtils::makeError(error, kSource, -3, "Could not expand the FileName tag data (missing variables?)");
            KUtils::normalizePath(expanded.data());
            fileName = expanded.c_str();
        } else if (equalsNoCase(name, "Environment") || equalsNoCase(name, "Pipe") || equalsNoCase(name, "Argument")) {
            readDroppableChild(installer, child, name, params);
        } else if (equalsNoCase(name, "SystemErrorHandling")) {
            readErrorMode(installer, child, params);
        } else {
            logLine(installer.getLogSink(), "WARNING: Unrecognized child tag in %s encountered (%s)", kSource, name);
        }
    }
    return error;
}

KUtils::ErrorRecord* runProgramAndReport(KUtils::ErrorRecord*& error, Installer& installer, const RunProgramDesc& desc,
                                         const RunProgramExParams* params, InstallerUI* ui, uint32_t pollMs,
                                         const char* label, bool shortReport) {
    installer.runProgram(error, desc.file.c_str(), desc.arguments, desc.runFlags, desc.workingDirectory, ui, pollMs,
                         nullptr, params);
    PConsole* sink = installer.getLogSink();
    if (!sink)
        return error;
    const bool failed = error != nullptr;
    const int code = KUtils::getErrorCode(error);
    const char* failure = failed ? "ERROR: " : "";
    const char* notStarted = failed ? "NOT " : "";
    label = label ? label : "";
    if (shortReport) {
        sink->print("%s%s was %sstarted: (%d)", failure, label, notStarted, code);
        return error;
    }
    const std::string reason = failed ? " | " + KUtils::getErrorString(error) : std::string();
    const bool hasArguments = desc.arguments && *desc.arguments;
    const bool hasExtra = params && !params->arguments.empty();
    const std::string extra = hasExtra ? ProcessStart::joinArguments(params->arguments) : std::string();
    sink->print("%s%s was %sstarted: (%d%s) \"%s%s%s%s%s\"", failure, label, notStarted, code, reason.c_str(),
                desc.file.c_str(), hasArguments ? " " : "", hasArguments ? desc.arguments : "", hasExtra ? " " : "",
                extra.c_str());
    return error;
}
