// The Windows installer's shortcut operations: symbolic links, program shortcuts (shell links), Internet
// shortcuts and the uninstall shortcut of this product, and the removal of a shortcut from its action-log
// record. A failure line names the shortcut and the system's reason; a path that is taken already is refused.
#include "actions/windows/Wini.h"

#include <cstdio>
#include <string>

#include "actions/BackupFileSteps.h"
#include "actions/BackupRestore.h"
#include "actions/ShortcutActions.h"
#include "description/InstallerUI.h"
#include "platform/ErrorCodes.h"
#include "platform/Files.h"
#include "platform/Shortcuts.h"

namespace {

constexpr uint32_t kRunAsAdministrator = 1; // bit of the shortcut flags

std::string reasonText(uint32_t error) {
    const char* text = Platform::errorText(error);
    return text ? std::string(text) : "error " + std::to_string(error);
}

// The running-text line of a shortcut operation; a failure also goes to the error list.
void reportShortcut(Installer& installer, InstallerUI* ui, const char* done, const char* failed,
                    const char* path, uint32_t error) {
    std::string line = std::string(error ? failed : done) + "shortcut " + path;
    if (error)
        line += ": " + reasonText(error);
    if (ui) {
        ui->refreshUnlessInstalling();
        ui->appendRunningText(line.c_str(), false);
    }
    if (error)
        addErrorText(installer, line.c_str());
}

} // namespace

uint32_t Wini::createShellLink(const char* path, const char* target, const char* description,
                               const char* arguments, const char* startPath, const char* iconPath,
                               uint32_t flags) {
    if (!path || !*path || !target || !*target)
        return Platform::kErrorInvalidParameter;
    Platform::ShellLink link;
    link.target = target;
    link.description = description ? description : "";
    link.arguments = arguments ? arguments : "";
    link.workingDirectory = startPath ? startPath : "";
    link.iconPath = iconPath ? iconPath : "";
    link.runAsAdministrator = (flags & kRunAsAdministrator) != 0;
    return Platform::saveShellLink(path, link);
}

uint32_t Wini::createUninstallShortcut(const char* path, const char* description, uint32_t flags) {
    char program[kUninstallStringSize] = {};
    char logFile[kPathSize] = {};
    char product[512] = {};
    if (getUninstallCmd(program, sizeof program) != 0 || !program[0] ||
        getInstallLogFile(logFile, sizeof logFile) != 0 || getProductFullName(product, sizeof product) != 0)
        return Platform::kErrorInvalidParameter;
    const std::string quoted = std::string("\"") + program + "\"";
    const std::string arguments =
        std::string("-uninstall=\"") + logFile + "\" -uninstallApp=\"" + product + "\"";
    if (isMachineWide())
        flags |= kRunAsAdministrator;
    return createShellLink(path, quoted.c_str(), description, arguments.c_str(), nullptr, nullptr, flags);
}

bool Wini::createShortcut(int32_t kind, const char* path, const char* target, const char* description,
                          const char* arguments, const char* startPath, const char* iconPath, char* record,
                          int32_t recordSize, bool elevate, InstallerUI* ui) {
    if (kind < kShortcutSymlink || kind > kShortcutUninstall || !path || !*path)
        return false;
    const uint32_t flags = elevate ? kRunAsAdministrator : 0;
    const auto make = [&]() -> uint32_t {
        switch (kind) {
        case kShortcutSymlink:
            return target && *target ? Platform::createSymbolicLink(path, target)
                                     : Platform::kErrorInvalidParameter;
        case kShortcutFile:
            return createShellLink(path, target, description, arguments, startPath, iconPath, flags);
        case kShortcutURL:
            return target && *target ? Platform::saveInternetShortcut(path, target)
                                     : Platform::kErrorInvalidParameter;
        default:
            return createUninstallShortcut(path, description, flags);
        }
    };
    // The uninstallation deletes the file its record names, so a file that is there already (the user's
    // own, or another product's) is never replaced by a shortcut: it would be lost twice over.
    const uint32_t error = Platform::fileExists(path) ? Platform::kErrorFileExists : make();
    if (!error && record && recordSize > 0)
        std::snprintf(record, static_cast<size_t>(recordSize), "CREATE\t%s", path);
    reportShortcut(*this, ui, "Create ", "FAILED to create ", path, error);
    return error == 0;
}

bool Wini::removeShortcut(const char* fieldText, InstallerUI* ui) {
    if (!fieldText)
        return true;
    const std::string text = fieldText;
    const size_t tab = text.find('\t');
    if (text.substr(0, tab) != "CREATE")
        return true;
    const size_t pathStart = tab == std::string::npos ? std::string::npos : text.find_first_not_of('\t', tab);
    const std::string path = pathStart == std::string::npos ? std::string() : text.substr(pathStart);
    // An action log names files of the machine only: never one of the host's, even where it may be written.
    const uint32_t error = path.empty()                   ? Platform::kErrorInvalidParameter
                           : !isMachinePath(path.c_str()) ? Platform::kErrorAccessDenied
                                                          : Platform::deleteFile(path);
    reportShortcut(*this, ui, "Remove ", "FAILED to remove ", path.c_str(), error);
    return error == 0;
}

int32_t Wini::createShortcuts(PConsole& actionLog, InstallerUI* ui) {
    return ::createShortcuts(*this, actionLog, ui);
}
