// The action kinds of the run-files actions: opening with the shell, program runs, and the file actions.
#include "actions/RunFiles.h"

#include <cstring>
#include <string>

#include "actions/RunProgramParams.h"
#include "actions/windows/Wini.h"
#include "core/Exceptions.h"
#include "core/InstallerFileUtils.h"
#include "core/PConsole.h"
#include "core/SystemUtilsFiles.h"
#include "core/SystemUtilsPaths.h"
#include "core/TextFunctions.h"
#include "description/DescriptionAttributes.h"

namespace {

constexpr uint32_t kShellPollMs = 100;
constexpr uint32_t kDefaultFileMode = 0444;

// The expanded Dest attribute with repeated separators collapsed; false when there is none.
bool destination(Wini& installer, const RunFilesAction& action, std::string& out) {
    const char* dest = findAttribute(installer.description(), action.element, "Dest");
    if (!dest || !*dest)
        return false;
    out.assign(Installer::kPathSize, '\0');
    installer.getVariableManager()->expandExpression(dest, out.data(), out.size(), false);
    KUtils::removeDuplicateSeparators(out.data());
    out.resize(std::strlen(out.c_str()));
    return true;
}

} // namespace

int32_t openWithShell(Wini& installer, const RunFilesAction& action, bool isUrl) {
    KUtils::ErrorRecord* error = nullptr;
    installer.runProgram(error, action.target.c_str(), nullptr, action.runFlags | RunFlags::kShellOpen, nullptr,
                         nullptr, kShellPollMs, nullptr, nullptr);
    const int32_t code = KUtils::getErrorCode(error);
    const bool failed = error != nullptr;
    const std::string reason = failed ? " | " + KUtils::getErrorString(error) : std::string();
    logLine(installer.getLogSink(), "%s%s was %sopened: (%d%s) \"%s\"", failed ? "ERROR: " : "",
            isUrl ? "URL" : "Document", failed ? "NOT " : "", code, reason.c_str(), action.target.c_str());
    KUtils::releaseError(error);
    return code;
}

int32_t runProgramAction(Wini& installer, InstallerUI* ui, const RunFilesAction& action, bool extended) {
    KUtils::ErrorRecord* error = nullptr;
    RunProgramExParams params;
    RunProgramDesc desc;
    desc.file = action.target;
    if (extended && readRunProgramEx(error, installer, params, desc.file, action.element)) {
        logLine(installer.getLogSink(), "ERROR: Failed to extract extended run program params: %s",
                KUtils::getErrorString(error).c_str());
        const int32_t code = KUtils::getErrorCode(error);
        KUtils::releaseError(error);
        return code;
    }
    desc.arguments = action.hasArguments ? action.arguments.c_str() : nullptr;
    desc.workingDirectory = action.hasWorkingDirectory ? action.workingDirectory.c_str() : nullptr;
    desc.runFlags = action.runFlags;
    runProgramAndReport(error, installer, desc, extended ? &params : nullptr, ui, action.pollMs,
                        extended ? "RunProgramEx" : "RunProgram", (action.details & RunDetails::kLessDebug) != 0);
    const int32_t code = KUtils::getErrorCode(error);
    KUtils::releaseError(error);
    return code;
}

int32_t copyFileAction(Wini& installer, const RunFilesAction& action) {
    std::string dest;
    if (!destination(installer, action, dest)) {
        logLine(installer.getLogSink(), "ERROR: Copy file without Dest attribute!");
        return 1;
    }
    const bool copied = installer.copyFile(action.target.c_str(), dest.c_str());
    logLine(installer.getLogSink(), "%sAdditional copy %s: \"%s\"", copied ? "" : "ERROR: ", copied ? "" : "FAILED ",
            dest.c_str());
    return copied ? 0 : 1;
}

int32_t removeFileAction(Wini& installer, const RunFilesAction& action) {
    const char* path = action.target.c_str();
    if (InstallerFileUtils::removeFile(path) == 0) {
        logLine(installer.getLogSink(), "Additionally removed file : \"%s\"", path);
        return 0;
    }
    if (KUtils::fileExists(path)) {
        logLine(installer.getLogSink(), "ERROR: Remove file could not remove file \"%s\"!", path);
        return 1;
    }
    logLine(installer.getLogSink(), "WARNING: Tried to remove a file that doesn't exist \"%s\".", path);
    return 0;
}

int32_t removeDirectoryAction(Wini& installer, const RunFilesAction& action) {
    const char* path = action.target.c_str();
    if (!KUtils::isDirectory(path)) {
        logLine(installer.getLogSink(), "WARNING: Tried to remove a directory that doesn't exist \"%s\".", path);
        return 0;
    }
    if (action.details & RunDetails::kRecursive)
        InstallerFileUtils::deleteFiles(path, "*", true);
    if (KUtils::isDirectory(path))
        InstallerFileUtils::removeEmptyDirectories(path);
    if (KUtils::isDirectory(path)) {
        logLine(installer.getLogSink(), "ERROR: Remove dir could not remove directories \"%s\"!", path);
        return 1;
    }
    logLine(installer.getLogSink(), "Additionally removed dir : \"%s\"", path);
    return 0;
}

int32_t createFileAction(Wini& installer, const RunFilesAction& action, bool& createFailed) {
    std::string dest;
    if (!destination(installer, action, dest)) {
        logLine(installer.getLogSink(), "ERROR: Create file without Dest attribute (alias: \"%s\")!",
                action.target.c_str());
        return 0;
    }
    const PXML& document = installer.description();
    const char* strip = findAttribute(document, action.element, "StripExeExt");
    const char* expand = findAttribute(document, action.element, "ExpandVarsInFile");
    const bool stripExtension = strip && installer.getVariableManager()->evaluateCondition(strip) != 0;
    const bool expandVariables = expand && installer.getVariableManager()->evaluateCondition(expand) != 0;
    uint32_t mode = kDefaultFileMode;
    if (const char* fileMode = findAttribute(document, action.element, "FileMod")) {
        if (!KUtils::parseIntBase(mode, fileMode, 0)) {
            logLine(installer.getLogSink(), "WARNING: Failed to parse file modification - provided string: %s",
                    fileMode);
            mode = kDefaultFileMode;
        }
    }
    PString* created = nullptr;
    try {
        installer.createFileFromAlias(created, action.target.c_str(), dest.c_str(), expandVariables, stripExtension);
    } catch (const GenericError& failure) {
        PString::release(created);
        logLine(installer.getLogSink(), "%s", failure.getMessage());
        createFailed = true;
        return 1;
    }
    logLine(installer.getLogSink(), "Created a file from alias(%s) : \"%s\" (0%o)", action.target.c_str(),
            PString::text(created) ? PString::text(created) : dest.c_str(), mode);
    PString::release(created);
    return 0;
}
