// What the code above the platform layer asks of the system as a whole: the known folders, the registry,
// which paths are the machine's own, and the one machine's name for caches.
#include "platform/ErrorCodes.h"
#include "platform/Files.h"
#include "platform/InstructionSets.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/StandardFolders.h"
#include "platform/win32/Text.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <mutex>

namespace Platform {

namespace {

const KNOWNFOLDERID* knownFolderOf(StandardFolder which) {
    switch (which) {
    case StandardFolder::ProgramFiles:
        return &FOLDERID_ProgramFiles;
    case StandardFolder::ProgramFilesCommon:
        return &FOLDERID_ProgramFilesCommon;
    case StandardFolder::ProgramData:
        return &FOLDERID_ProgramData;
    case StandardFolder::Windows:
        return &FOLDERID_Windows;
    case StandardFolder::Users:
        return &FOLDERID_UserProfiles;
    case StandardFolder::UserProfile:
        return &FOLDERID_Profile;
    case StandardFolder::RoamingAppData:
        return &FOLDERID_RoamingAppData;
    case StandardFolder::LocalAppData:
        return &FOLDERID_LocalAppData;
    case StandardFolder::Temp:
        return nullptr; // the temporary folder is no known folder
    case StandardFolder::Documents:
        return &FOLDERID_Documents;
    case StandardFolder::PublicProfile:
        return &FOLDERID_Public;
    case StandardFolder::CommonDocuments:
        return &FOLDERID_PublicDocuments;
    case StandardFolder::Desktop:
        return &FOLDERID_Desktop;
    case StandardFolder::StartMenu:
        return &FOLDERID_StartMenu;
    case StandardFolder::Programs:
        return &FOLDERID_Programs;
    case StandardFolder::CommonDesktop:
        return &FOLDERID_PublicDesktop;
    case StandardFolder::CommonStartMenu:
        return &FOLDERID_CommonStartMenu;
    case StandardFolder::CommonPrograms:
        return &FOLDERID_CommonPrograms;
    }
    return nullptr;
}

} // namespace

uint32_t standardFolderPath(StandardFolder which, std::string& pathOut) {
    const KNOWNFOLDERID* id = knownFolderOf(which);
    if (!id) {
        std::string temp;
        if (uint32_t error = getTempDirectory(temp))
            return error;
        temp.pop_back();
        pathOut = std::move(temp);
        return kErrorSuccess;
    }
    PWSTR path = nullptr;
    const HRESULT result = ::SHGetKnownFolderPath(*id, KF_FLAG_DONT_VERIFY, nullptr, &path);
    if (FAILED(result)) {
        ::CoTaskMemFree(path);
        return HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result) : kErrorFileNotFound;
    }
    pathOut = Win32::narrow(path);
    ::CoTaskMemFree(path);
    while (pathOut.size() > 3 && pathOut.back() == '\\')
        pathOut.pop_back();
    return kErrorSuccess;
}

uint32_t currentRegistry(std::shared_ptr<RegistryStore>& storeOut) {
    static std::mutex lock;
    static std::shared_ptr<RegistryStore> store;
    std::lock_guard guard(lock);
    if (!store) {
        std::unique_ptr<RegistryStore> opened;
        if (uint32_t error = RegistryStore::open({}, {}, opened))
            return error;
        store = std::move(opened);
    }
    storeOut = store;
    return kErrorSuccess;
}

bool isOnMachineDrive(std::string_view windowsPath) {
    std::string full;
    return !windowsPath.empty() && Win32::fullPath(windowsPath, full) == kErrorSuccess;
}

std::string currentMachineKey() {
    return {};
}

uint32_t withdrawnInstructionSets() {
    return 0;
}

} // namespace Platform
