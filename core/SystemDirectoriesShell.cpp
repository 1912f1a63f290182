#include "core/SystemDirectoriesShell.h"

#include <memory>
#include <optional>
#include <string>

#include "core/ErrorChain.h"
#include "core/SystemUtilsFiles.h"
#include "platform/ErrorCodes.h"
#include "platform/StandardFolders.h"

namespace KUtils {

namespace {

struct ShellFolder {
    int32_t csidl;
    Platform::StandardFolder folder;
};

constexpr ShellFolder kShellFolders[] = {
    {kCsidlDesktop, Platform::StandardFolder::Desktop},
    {kCsidlPrograms, Platform::StandardFolder::Programs},
    {kCsidlPersonal, Platform::StandardFolder::Documents},
    {kCsidlStartMenu, Platform::StandardFolder::StartMenu},
    {kCsidlDesktopDirectory, Platform::StandardFolder::Desktop},
    {kCsidlCommonStartMenu, Platform::StandardFolder::CommonStartMenu},
    {kCsidlCommonPrograms, Platform::StandardFolder::CommonPrograms},
    {kCsidlCommonDesktopDirectory, Platform::StandardFolder::CommonDesktop},
    {kCsidlAppData, Platform::StandardFolder::RoamingAppData},
    {kCsidlLocalAppData, Platform::StandardFolder::LocalAppData},
    {kCsidlCommonAppData, Platform::StandardFolder::ProgramData},
    {kCsidlWindows, Platform::StandardFolder::Windows},
    {kCsidlProgramFiles, Platform::StandardFolder::ProgramFiles},
    {kCsidlProfile, Platform::StandardFolder::UserProfile},
    {kCsidlProgramFilesCommon, Platform::StandardFolder::ProgramFilesCommon},
    {kCsidlCommonDocuments, Platform::StandardFolder::CommonDocuments},
};

std::optional<Platform::StandardFolder> standardFolderOf(int32_t number) {
    for (const ShellFolder& entry : kShellFolders)
        if (entry.csidl == number)
            return entry.folder;
    return std::nullopt;
}

// The code of a failed creation; a failure without a system code counts as "cannot make".
uint32_t createFolder(const std::string& path) {
    ErrorRecord* error = nullptr;
    if (!createPath(error, path.c_str()))
        return Platform::kErrorSuccess;
    const int32_t code = getErrorCode(error);
    releaseError(error);
    return code > 0 ? static_cast<uint32_t>(code) : Platform::kErrorCannotMake;
}

} // namespace

uint32_t getShellFolderPath(int32_t csidl, PString*& pathOut) {
    const std::optional<Platform::StandardFolder> folder = standardFolderOf(csidl & ~kCsidlFlagMask);
    if (!folder)
        return Platform::kErrorInvalidParameter;
    std::string path;
    if (uint32_t code = Platform::standardFolderPath(*folder, path); code != Platform::kErrorSuccess)
        return code;
    if (!isDirectory(path.c_str())) {
        if (!(csidl & kCsidlFlagCreate))
            return Platform::kErrorFileNotFound;
        if (uint32_t code = createFolder(path); code != Platform::kErrorSuccess)
            return code;
    }
    PString* text = nullptr;
    PString::fromBytes(text, path.data(), path.size());
    if (!text || !text->buffer) {
        PString::release(text);
        return Platform::kErrorNotEnoughMemory;
    }
    PString::moveAssign(pathOut, text);
    return Platform::kErrorSuccess;
}

} // namespace KUtils
