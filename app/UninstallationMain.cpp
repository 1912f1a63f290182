#include "app/UninstallationMain.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "actions/Uninstallation.h"
#include "app/CallbackContext.h"
#include "app/CommandLineArguments.h"
#include "app/CommonMain.h"
#include "app/DialogManager.h"
#include "app/GenericUI.h"
#include "app/RunExclusion.h"
#include "core/InstallerFileUtils.h"
#include "core/PFileConsole.h"
#include "core/SystemUtilsProcess.h"
#include "core/SystemUtilsTemp.h"
#include "description/DescriptionAttributes.h"
#include "description/Installer.h"
#include "package/PackageOffsetMarker.h"
#include "platform/ErrorCodes.h"
#include "platform/File.h"
#include "platform/FileLock.h"
#include "platform/Files.h"
#include "platform/NamedEvents.h"
#include "platform/Processes.h"

namespace {

constexpr const char* kSource = "uninstallationMain";
constexpr const char* kCopyPrefix = "kelpuninst_";

void signalStart() {
    std::unique_ptr<Platform::NamedEvent> event;
    if (Platform::NamedEvent::open("KelpUninstallerStart", event) == 0 && event)
        event->set();
}

// The copies of a hand-off, locked while the run that made them lasts, so that a later run tells them from
// copies that a killed run left (removeStaleHandOffCopies); deleted when the hand-off is over.
struct HandOffCopies {
    PString* log = nullptr;
    PString* executable = nullptr;
    std::unique_ptr<Platform::FileLock> locks[2];

    void lock() {
        PString* copies[2] = {log, executable};
        for (int i = 0; i < 2; ++i) {
            if (PString::text(copies[i]) && !locks[i])
                Platform::FileLock::acquire(PString::text(copies[i]), locks[i]);
        }
    }

    ~HandOffCopies() {
        for (PString** copy : {&log, &executable}) {
            // The child's program is still running when the child outlives this process: it sees to it.
            if (PString::text(*copy))
                InstallerFileUtils::removeFile(PString::text(*copy));
            PString::release(*copy);
        }
    }
};

// Copies of the uninstaller and its log in the temporary folder that no running hand-off holds: the
// parent that made them was killed. They are deleted.
void removeStaleHandOffCopies(const char* temporary) {
    if (!temporary)
        return;
    std::vector<Platform::DirectoryEntry> entries;
    if (Platform::listDirectory(temporary, std::string(kCopyPrefix) + "*", entries) != 0)
        return;
    for (const Platform::DirectoryEntry& entry : entries) {
        const std::string path = std::string(temporary) + entry.name;
        std::unique_ptr<Platform::FileLock> lock;
        if ((entry.info.attributes & Platform::kFileAttributeDirectory) == 0 &&
            Platform::FileLock::acquire(path, lock) == 0) {
            lock.reset();
            Platform::deleteFile(path);
        }
    }
}

constexpr uint32_t kPollMilliseconds = 50;
// How long the child waits for the parent to end before it gives up deleting what the parent runs from.
constexpr int kReleaseAttempts = 600;

// Where a child that outlives its parent leaves its result: beside its log copy.
std::string resultFileOf(const char* logCopy) { return std::string(logCopy ? logCopy : "") + ".result"; }

// The event of that report, named after the log copy (an event name holds no '\').
std::string resultEventName(const char* logCopy) {
    const std::string path = logCopy ? logCopy : "";
    return "KelpUninstallResult_" + path.substr(path.find_last_of("\\/") + 1);
}

int32_t readReportedResult(const std::string& path) {
    Platform::File file;
    char text[32] = {};
    uint32_t got = 0;
    const bool read = file.open(path, Platform::FileOpenOptions::reading()) == 0 &&
                      file.read(text, sizeof text - 1, got) == 0 && got > 0;
    file.close();
    Platform::deleteFile(path);
    return read ? static_cast<int32_t>(std::strtol(text, nullptr, 10)) : -1;
}

// Deletes a file that the system may still hold for a while (the program of a process that is ending):
// true once it is gone.
bool removeOnceReleased(const std::string& path) {
    for (int attempt = 0; attempt < kReleaseAttempts; ++attempt) {
        const uint32_t code = Platform::deleteFile(path);
        if (code == 0 || !Platform::fileExists(path))
            return true;
        if (code != Platform::kErrorAccessDenied && code != Platform::kErrorSharingViolation)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMilliseconds));
    }
    return false;
}

// A child whose uninstallation left files in use (the uninstaller program its parent runs from, on
// Windows): the parent learns the result and ends, then those files and their folders go.
void finishRemovalsAtEnd(const CommandLineArguments& arguments, const CallbackContext& context, int32_t result) {
    Installer::RemovalsAtEnd& removals = context.installer->removalsAtEnd();
    if (removals.empty())
        return;
    const std::string report = resultFileOf(arguments.uninstallLog);
    Platform::File file;
    const std::string text = std::to_string(result);
    uint32_t written = 0;
    std::unique_ptr<Platform::NamedEvent> reported;
    if (file.open(report, Platform::FileOpenOptions::writing()) == 0 &&
        file.write(text.data(), static_cast<uint32_t>(text.size()), written) == 0 && file.close() == 0 &&
        Platform::NamedEvent::open(resultEventName(arguments.uninstallLog), reported) == 0)
        reported->set();
    for (const std::string& path : removals.files) {
        if (!removeOnceReleased(path))
            context.log->print("ERROR: Could not delete %s at the end of the uninstallation", path.c_str());
    }
    for (const auto& [levels, folder] : removals.folders)
        removeDirectoryLevels(*context.installer, folder.c_str(), levels, context.log, nullptr);
    removals = {};
}

// A failed hand-off releases whoever waits for the uninstallation.
KUtils::ErrorRecord* failHandOff(KUtils::ErrorRecord*& error, CallbackContext& context) {
    signalUninstallerEnd();
    context.uninstallerEndSignalled = true;
    return error;
}

// A file the hand-off made: "kelpuninst_..." directly in the temporary folder.
bool isHandOffCopy(const char* path) {
    const char* folder = KUtils::getTempDirPath();
    if (!path || !folder || !startsWithNoCase(path, folder))
        return false;
    const char* name = path + std::strlen(folder);
    return startsWithNoCase(name, kCopyPrefix) && !std::strchr(name, '\\') && !std::strchr(name, '/');
}

// An uninstaller program that carries a package of its own shows the pictures of its pages from it; one
// without shows its pages without pictures, as one whose package cannot be read does after a warning.
void openOwnPackage(CallbackContext& context) {
    if (!isBinaryOffsetPatched())
        return;
    const PatchedBinaryOffset marker = getPatchedBinaryOffset();
    char executable[Installer::kPathSize] = {};
    if (!marker.present || KUtils::getProcessImagePath(executable, sizeof executable, 0) == 0)
        return;
    KUtils::ErrorRecord* error = nullptr;
    if (context.installer->openEntryPackage(error, executable, int32_t(marker.offset))) {
        PString* text = KUtils::getErrorText(error);
        context.log->print("WARNING: The uninstaller's pictures could not be read from %s: %s", executable,
                           PString::text(text) ? PString::text(text) : "<unknown>");
        PString::release(text);
    }
    KUtils::releaseError(error);
}

KUtils::ErrorRecord* runChild(KUtils::ErrorRecord*& error, CallbackContext& context) {
    const CommandLineArguments& arguments = *context.arguments;
    GenericUI& ui = *context.userInterface;
    signalStart();
    if (context.installer->init(error, arguments.uninstallLog, 0, Installer::kInstalledCopy, Installer::kActionLog)) {
        KUtils::ErrorRecord* cause = error;
        error = nullptr;
        return KUtils::wrapError(error, cause, kSource, -1, "Uninstallation initialization failed.");
    }
    if (RunExclusion::begin(error, *context.installer, arguments.uninstallApp, true, ui, context.log,
                            context.exclusion))
        return error;
    if (ui.isGraphical())
        openOwnPackage(context);
    if (arguments.gui == 0) {
        if (arguments.quiet > 0 && !arguments.autoMode)
            ui.showMessage("Using '-quiet' option, without '-auto'. Uninstallation may block for input.", nullptr, 1, 0);
        if (const int32_t result = ui.createInputProvider(arguments.autoMode ? "autoUninstall" : "uninstall"))
            return KUtils::makeError(error, kSource, result, "Initialization of input provider failed.");
    }
    return context.dialogManager->initAndRunUI(error);
}

} // namespace

std::string childCommandLine(const CommandLineArguments& arguments, const std::string& executableCopy,
                             const std::string& logCopy) {
    std::string line = "\"" + executableCopy + "\" -uninstall=\"" + logCopy + "\" -uninstallApp=\"" +
                       arguments.uninstallApp + "\" -child";
    if (arguments.gui == 0)
        line += " -gui=0";
    line += " -quiet=" + std::to_string(arguments.quiet);
    if (arguments.autoMode)
        line += " -auto";
    if (arguments.debugLevel != 0)
        line += " -debug=" + std::to_string(arguments.debugLevel);
    return line;
}

KUtils::ErrorRecord* handOffUninstallation(KUtils::ErrorRecord*& error, CallbackContext& context,
                                           const char* executable) {
    const CommandLineArguments& arguments = *context.arguments;
    const char* temporary = KUtils::getTempDirPath();
    removeStaleHandOffCopies(temporary);
    HandOffCopies copies;
    KUtils::createUniqueFile(copies.log, temporary, kCopyPrefix, ".log");
    if (!PString::text(copies.log) || !context.installer->copyFile(arguments.uninstallLog, PString::text(copies.log))) {
        KUtils::makeError(error, kSource, -2, "Unable to copy uninstaller log file (%s -> %s).", arguments.uninstallLog,
                          PString::text(copies.log) ? PString::text(copies.log) : "");
        return failHandOff(error, context);
    }
    if (!executable || !*executable) {
        KUtils::makeError(error, kSource, -3, "Unable to obtain module file name!");
        return failHandOff(error, context);
    }
    KUtils::createUniqueFile(copies.executable, temporary, kCopyPrefix, ".dll");
    // The platform's copy keeps the program runnable.
    if (!PString::text(copies.executable) ||
        Platform::copyFile(executable, PString::text(copies.executable), false) != 0) {
        KUtils::makeError(error, kSource, -4, "Unable to copy installer executable (%s -> %s).", executable,
                          PString::text(copies.executable) ? PString::text(copies.executable) : "");
        return failHandOff(error, context);
    }
    copies.lock();
    Platform::ProcessStartInfo start;
    start.commandLine = childCommandLine(arguments, PString::text(copies.executable), PString::text(copies.log));
    start.workingDirectory = temporary;
    context.log->print("Calling uninstaller process. Command line: %s", start.commandLine.c_str());
    KUtils::ErrorRecord* closing = nullptr;  // the child opens a debug log of its own
    context.log->close(closing);
    KUtils::releaseError(closing);
    // A child that has to outlive this process (to delete the program this process runs from) reports its
    // result through an event and a file beside its log copy; otherwise its exit code is the result.
    std::unique_ptr<Platform::NamedEvent> reported;
    Platform::NamedEvent::create(resultEventName(PString::text(copies.log)), reported);
    Platform::Process child;
    if (const uint32_t code = Platform::startProcess(start, child); code != 0) {
        PString* reason = KUtils::getLastErrorText(code);
        KUtils::makeError(error, kSource, -5, "Unable to create uninstall process! (%s)",
                          PString::text(reason) && *PString::text(reason) ? PString::text(reason) : "<unknown>");
        PString::release(reason);
        return failHandOff(error, context);
    }
    context.uninstallHandedOff = true;
    // The run ends with the uninstallation's result, so that whoever started it learns the outcome; a
    // child that was killed tells nobody, so its end is signalled here.
    int32_t result = 0;
    for (;;) {
        if (child.wait(kPollMilliseconds) == 0) {
            result = static_cast<int32_t>(child.exitCode());
            if (child.wasKilled()) {
                signalUninstallerEnd();
                context.uninstallerEndSignalled = true;
            }
            break;
        }
        if (reported && reported->wait(0) == 0) {
            result = readReportedResult(resultFileOf(PString::text(copies.log)));
            break;
        }
    }
    // Neither the report nor the event's name outlives the hand-off (a named event of the emulated
    // machine stays until its name is removed).
    Platform::deleteFile(resultFileOf(PString::text(copies.log)));
    if (reported)
        Platform::NamedEvent::unlink(resultEventName(PString::text(copies.log)));
    context.userInterface->setResult(result);
    return KUtils::makeError(error, nullptr, 1, "All fine");
}

KUtils::ErrorRecord* uninstallationMain(KUtils::ErrorRecord*& error, CallbackContext& context) {
    const CommandLineArguments& arguments = *context.arguments;
    if (!arguments.isUninstall || !arguments.hasUninstallApp)
        return KUtils::makeError(error, kSource, -1,
                                 "Action log and uninstall app name are required, but were not specified.");
    context.log->print("Uninstalling. Uninstall file: %s", arguments.uninstallLog);
    if (arguments.child)
        return runChild(error, context);
    char executable[Installer::kPathSize] = {};
    if (KUtils::getProcessImagePath(executable, sizeof executable, 0) == 0)
        executable[0] = '\0';
    return handOffUninstallation(error, context, executable);
}

void removeHandOffCopies(const CommandLineArguments& arguments) {
    if (!arguments.child || !arguments.isUninstall)
        return;
    if (isHandOffCopy(arguments.uninstallLog))
        InstallerFileUtils::removeFile(arguments.uninstallLog);
    char executable[Installer::kPathSize] = {};
    // The program this process runs from: Windows deletes it only once the process has ended.
    if (KUtils::getProcessImagePath(executable, sizeof executable, 0) != 0 && isHandOffCopy(executable) &&
        Platform::deleteFile(executable) == Platform::kErrorAccessDenied)
        Platform::deleteFileOnRestart(executable);
}

void endUninstallRun(const CommandLineArguments& arguments, const CallbackContext& context, int32_t result) {
    if (!arguments.hasUninstallApp)
        return;
    if (arguments.child && arguments.isUninstall && context.installer)
        finishRemovalsAtEnd(arguments, context, result);
    removeHandOffCopies(arguments);
    if (!context.uninstallHandedOff && !context.uninstallerEndSignalled)
        signalUninstallerEnd();
}
