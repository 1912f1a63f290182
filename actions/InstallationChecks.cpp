// The checks the installation routine makes before it writes anything: every destination is an absolute
// path on a drive that exists and that the installation may write to, and, for an unattended run, every
// drive has the space the files need.
#include "actions/InstallationRoutine.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "actions/BackupFileSteps.h"
#include "description/Installer.h"
#include "core/InstallerTexts.h"
#include "core/SystemUtilsPaths.h"
#include "description/FileSets.h"
#include "description/InstallerUI.h"
#include "description/VariableManager.h"
#include "platform/ErrorCodes.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// "C:\" for "C:\a\b", "\\server\share\" for "\\server\share\a"; empty for any other form.
std::string driveRootOf(const std::string& path) {
    if (path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
        isSeparator(path[2]))
        return path.substr(0, 2) + "\\";
    if (path.size() < 3 || !isSeparator(path[0]) || !isSeparator(path[1]) || isSeparator(path[2]))
        return {};
    const size_t server = path.find_first_of("\\/", 2);
    if (server == std::string::npos || server + 1 >= path.size() || isSeparator(path[server + 1]))
        return {};
    const size_t share = path.find_first_of("\\/", server + 1);
    return (share == std::string::npos ? path : path.substr(0, share)) + "\\";
}

std::string formatted(uint64_t bytes) {
    PString* text = formatByteSize(static_cast<int64_t>(bytes));
    const std::string result = PString::text(text) ? PString::text(text) : std::to_string(bytes);
    PString::release(text);
    return result;
}

} // namespace

std::string destinationProblem(const std::string& path) {
    if (path.empty())
        return "it is empty";
    const std::string root = driveRootOf(path);
    if (root.empty())
        return "it is not an absolute path with a drive (such as C:\\Program Files\\App)";
    std::string full;
    if (const uint32_t code = Platform::fullWindowsPath(path, full)) {
        if (code == Platform::kErrorInvalidName)
            return "it holds a character that a name cannot hold (< > : \" | ? * or a control character)";
        const char* text = Platform::errorText(code);
        return text ? text : "error " + std::to_string(code);
    }
    if (!Platform::isDirectory(root))
        return "the drive " + root + " does not exist";
    if (!Platform::isOnMachineDrive(full))
        return "it lies outside the drives the installation may write to";
    return {};
}

std::vector<InstallationRoutine::Destination> InstallationRoutine::destinations() {
    std::vector<Destination> found;
    const FileList& files = model_.files();
    int32_t lastFileSet = -1;
    for (int32_t i = 0; i < files.count; ++i) {
        const FileRecord& file = files[i];
        if (isSkipped(file, lastFileSet))
            continue;
        char expanded[Installer::kPathSize] = {};
        const int32_t length = model_.getVariableManager()->expandExpression(file.destination, expanded,
                                                                                  sizeof expanded, true);
        // An expansion that fails is the file loop's to report.
        if (length < 1 || length > static_cast<int32_t>(sizeof expanded) - 1)
            continue;
        KUtils::normalizePath(expanded);
        found.push_back({expanded, file.size});
    }
    for (int32_t (Installer::*query)(char*, int32_t) : {&Installer::getInstallLogFile, &Installer::getInstallBackupFile}) {
        char path[Installer::kPathSize] = {};
        if ((model_.*query)(path, sizeof path) == 0 && *path) {
            KUtils::normalizePath(path);
            found.push_back({path, 0});
        }
    }
    return found;
}

bool InstallationRoutine::checkDestinations(const std::vector<Destination>& places) {
    std::map<std::string, bool> checked;
    bool usable = true;
    for (const Destination& place : places) {
        std::string key = place.path;
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
        if (!checked.emplace(key, true).second)
            continue;
        const std::string problem = destinationProblem(place.path);
        if (problem.empty())
            continue;
        const std::string text = "The destination \"" + place.path + "\" cannot be used: " + problem;
        logLine("ERROR: %s", text.c_str());
        addErrorText(model_, text.c_str());
        if (ui_)
            ui_->appendRunningText(text.c_str(), true);
        usable = false;
    }
    return usable;
}

bool InstallationRoutine::checkFreeSpace(const std::vector<Destination>& places) {
    std::map<std::string, uint64_t> required;  // by drive root
    for (const Destination& place : places)
        required[driveRootOf(place.path)] += place.size > 0 ? static_cast<uint64_t>(place.size) : 0;
    bool enough = true;
    for (const auto& [root, bytes] : required) {
        Platform::DiskSpace space;
        if (root.empty() || bytes == 0 || Platform::getDiskFreeSpace(root, space) != 0 ||
            bytes <= space.freeBytesAvailable)
            continue;
        const std::string text = "There is not enough space on the drive " + root + " for the installation: it needs " +
                                 formatted(bytes) + ", " + formatted(space.freeBytesAvailable) + " are free";
        logLine("ERROR: %s", text.c_str());
        addErrorText(model_, text.c_str());
        if (ui_)
            ui_->appendRunningText(text.c_str(), true);
        enough = false;
    }
    return enough;
}
