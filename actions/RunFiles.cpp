#include "actions/RunFiles.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "actions/ActionTags.h"
#include "actions/RunProgramParams.h"
#include "actions/windows/Wini.h"
#include "core/PConsole.h"
#include "core/SystemUtilsPaths.h"
#include "core/TextFunctions.h"
#include "description/DescriptionAttributes.h"
#include "description/InstallerUI.h"

namespace {

constexpr size_t kArgumentsSize = 4096;

enum class ActionKind {
    Unknown, OpenDocument, OpenURL, RunProgram, RunProgramEx, CopyFile, Registry, RemoveFile, RemoveDir,
    CreateFile, ChangeOwner
};

ActionKind kindOf(const char* name) {
    static constexpr struct {
        const char* name;
        ActionKind kind;
    } kKinds[] = {{"OpenDocument", ActionKind::OpenDocument}, {"OpenURL", ActionKind::OpenURL},
                  {"RunProgram", ActionKind::RunProgram},     {"RunProgramEx", ActionKind::RunProgramEx},
                  {"CopyFile", ActionKind::CopyFile},         {"Registry", ActionKind::Registry},
                  {"RemoveFile", ActionKind::RemoveFile},     {"RemoveDir", ActionKind::RemoveDir},
                  {"CreateFile", ActionKind::CreateFile},     {"ChangeOwner", ActionKind::ChangeOwner}};
    for (const auto& entry : kKinds)
        if (equalsNoCase(name, entry.name))
            return entry.kind;
    return ActionKind::Unknown;
}

// A condition attribute: absent holds only when `absent` says so; one with errors counts as true.
bool conditionHolds(Wini& installer, int32_t element, const char* attribute, bool absent) {
    const char* condition = findAttribute(installer.description(), element, attribute);
    if (!condition)
        return absent;
    return installer.getVariableManager()->evaluateCondition(condition) != 0;
}

uint32_t readDetails(Wini& installer, int32_t element, const char* tag) {
    const char* details = findAttribute(installer.description(), element, "Details");
    if (!details)
        return 0;
    static constexpr struct {
        const char* name;
        uint32_t bit;
    } kFlags[] = {{"NoExpansion", RunDetails::kNoExpansion}, {"NoPathCorrection", RunDetails::kNoPathCorrection},
                  {"Lowercase", RunDetails::kLowercase},     {"Uppercase", RunDetails::kUppercase},
                  {"LessDebug", RunDetails::kLessDebug},     {"Recursive", RunDetails::kRecursive}};
    uint32_t bits = 0;
    const std::string text = details;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string flag = text.substr(start, end - start);
        start = end + 1;
        if (flag.empty())
            continue;
        bool known = false;
        for (const auto& entry : kFlags) {
            if (equalsNoCase(flag.c_str(), entry.name)) {
                bits |= entry.bit;
                known = true;
            }
        }
        if (!known)
            logLine(installer.getLogSink(), "WARNING: Unrecognized details flag (%s) for tag %s", flag.c_str(), tag);
    }
    return bits;
}

std::string expandedPath(Wini& installer, const char* text, size_t size, bool normalise) {
    std::string buffer(size, '\0');
    installer.getVariableManager()->expandExpression(text, buffer.data(), size, false);
    if (normalise)
        KUtils::normalizePath(buffer.data());
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

void changeCase(std::string& text, bool lower) {
    for (char& c : text) {
        if (lower && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
        else if (!lower && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    }
}

void buildTarget(Wini& installer, RunFilesAction& action, ActionKind kind) {
    const char* text = installer.description().tags[action.element].text;
    action.hasTarget = text && *text;
    if (!action.hasTarget)
        return;
    if (kind == ActionKind::OpenURL)
        action.details |= RunDetails::kNoPathCorrection;
    const bool normalise = !(action.details & RunDetails::kNoPathCorrection);
    if (action.details & RunDetails::kNoExpansion) {
        action.target.assign(text, std::min<size_t>(std::strlen(text), Installer::kPathSize - 1));
        if (normalise)
            KUtils::normalizePath(action.target.data());
        action.target.resize(std::strlen(action.target.c_str()));
    } else {
        action.target = expandedPath(installer, text, Installer::kPathSize, normalise);
    }
    const bool lower = action.details & RunDetails::kLowercase;
    const bool upper = action.details & RunDetails::kUppercase;
    if (lower && upper)
        logLine(installer.getLogSink(),
                "WARNING: Encountered Details attribute containing both Lowercase and Uppercase (tag: %s, child: %s)!",
                action.tag, action.name);
    else if (lower || upper)
        changeCase(action.target, lower);
}

uint32_t readRunFlags(Wini& installer, int32_t element, int32_t progressUpdate) {
    uint32_t flags = 0;
    if (conditionHolds(installer, element, "Wait", false))
        flags |= RunFlags::kWait;
    if (conditionHolds(installer, element, "AsRoot", false))
        flags |= RunFlags::kElevated;
    if (conditionHolds(installer, element, "Asynchronous", false))
        flags |= RunFlags::kWorkerThread;
    if (progressUpdate != 0)
        flags |= RunFlags::kProgress;
    if (!conditionHolds(installer, element, "ErrorOutput", true))
        flags |= RunFlags::kNoErrorOutput;
    return flags;
}

int32_t perform(Wini& installer, InstallerUI* ui, const RunFilesAction& action, ActionKind kind, bool& createFailed) {
    switch (kind) {
    case ActionKind::OpenDocument:
        return openWithShell(installer, action, false);
    case ActionKind::OpenURL:
        return openWithShell(installer, action, true);
    case ActionKind::RunProgram:
        return runProgramAction(installer, ui, action, false);
    case ActionKind::RunProgramEx:
        return runProgramAction(installer, ui, action, true);
    case ActionKind::CopyFile:
        return copyFileAction(installer, action);
    case ActionKind::Registry:
        installer.runRegistryActions(ui, action.element);
        return 0;
    case ActionKind::RemoveFile:
        return removeFileAction(installer, action);
    case ActionKind::RemoveDir:
        return removeDirectoryAction(installer, action);
    case ActionKind::CreateFile:
        return createFileAction(installer, action, createFailed);
    case ActionKind::ChangeOwner:
        logLine(installer.getLogSink(), "WARNING: Change file owner is NOT implemented on Windows!");
        return -1;
    case ActionKind::Unknown:
        break;
    }
    return 0;
}

void runAction(Wini& installer, InstallerUI* ui, const char* tag, int32_t element, bool& createFailed) {
    const PXML& document = installer.description();
    RunFilesAction action;
    action.element = element;
    action.tag = tag;
    action.name = document.tags[element].name;
    if (!action.name || !conditionHolds(installer, element, "Condition", true))
        return;
    action.details = readDetails(installer, element, tag);
    const char* log = findAttribute(document, element, "Log");
    if (ui && log && *log)
        ui->appendRunningText(expandedPath(installer, log, Installer::kPathSize, false).c_str(), true);
    const ActionKind kind = kindOf(action.name);
    if (kind == ActionKind::Unknown) {
        logLine(installer.getLogSink(), "WARNING: Unknown action (skipped): %s", action.name);
        return;
    }
    buildTarget(installer, action, kind);
    if (!action.hasTarget && kind != ActionKind::RunProgramEx && kind != ActionKind::Registry)
        return;
    if (const char* workDir = findAttribute(document, element, "WorkDir")) {
        action.workingDirectory = expandedPath(installer, workDir, Installer::kPathSize, true);
        action.hasWorkingDirectory = true;
    }
    if (const char* arguments = findAttribute(document, element, "Arguments")) {
        action.arguments = expandedPath(installer, arguments, kArgumentsSize, false);
        action.hasArguments = true;
    }
    const char* progress = findAttribute(document, element, "ProgressUpdate");
    const int32_t progressUpdate = progress ? std::atoi(progress) : 0;
    action.runFlags = readRunFlags(installer, element, progressUpdate);
    action.pollMs = static_cast<uint32_t>(std::abs(progressUpdate) * 10);

    const int32_t result = perform(installer, ui, action, kind, createFailed);
    const char* resultVariable = findAttribute(document, element, "ResultVariable");
    if (resultVariable && *resultVariable)
        installer.getVariableManager()->setValue(resultVariable,
                                                 std::to_string(std::abs(static_cast<int64_t>(result))).c_str());
}

} // namespace

int32_t runFiles(Wini& installer, InstallerUI* ui, const char* tag) {
    if (!tag)
        return -1;
    logLine(installer.getLogSink(), "Running Files for installation tag: <%s>", tag);
    const PXML& document = installer.description();
    bool found = false;
    bool createFailed = false;
    // A dialog of the same name is not the tag.
    for (int32_t element = findNextActionTag(document, tag, -1); element >= 0;
         element = findNextActionTag(document, tag, element)) {
        found = true;
        if (!conditionHolds(installer, element, "Condition", true))
            continue;
        PIntArray children(16);
        if (document.getChildTags(element, children) == 0)
            for (const int32_t child : children)
                runAction(installer, ui, tag, child, createFailed);
        if (ui)
            ui->appendRunningText(nullptr, true);
    }
    if (!found)
        logLine(installer.getLogSink(), "WARNING: No <%s> tag found in installation.", tag);
    return createFailed ? 1 : 0;
}

int32_t Wini::runFiles(InstallerUI* ui, const char* tag) {
    return ::runFiles(*this, ui, tag);
}
