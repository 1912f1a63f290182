#include "core/SystemDirectories.h"

#include <string>

#include "core/SystemDirectoriesShell.h"
#include "platform/ErrorCodes.h"

namespace {

constexpr const char* kSource = "SystemDirsCollection::getDirectory";

struct SystemDirectory {
    const char* stringId;
    int32_t id;
    int32_t csidl;
};

constexpr SystemDirectory kSystemDirectories[] = {
    {"PROGRAM_FILES", 1, KUtils::kCsidlProgramFiles},
    {"PROGRAM_FILES_COMMON", 2, KUtils::kCsidlProgramFilesCommon},
    {"APPDATA", 3, KUtils::kCsidlAppData},
    {"LOCAL_APPDATA", 4, KUtils::kCsidlLocalAppData},
    {"COMMON_APPDATA", 5, KUtils::kCsidlCommonAppData},
    {"DOCUMENTS", 6, KUtils::kCsidlPersonal},
    {"COMMON_DOCUMENTS", 7, KUtils::kCsidlCommonDocuments},
};

// The shell reports a Windows error as an HRESULT of the Win32 facility.
int32_t shellResultOf(uint32_t code) {
    return static_cast<int32_t>(0x80070000u | (code & 0xFFFFu));
}

} // namespace

SystemDirsCollection::SystemDirsCollection() : idsByName_(10, 0.8f, 0.25f), foldersById_(10, 0.8f, 0.25f) {
    for (const SystemDirectory& directory : kSystemDirectories) {
        idsByName_.insert(directory.stringId, directory.id);
        foldersById_.insert(std::to_string(directory.id).c_str(), directory.csidl);
    }
}

SystemDirsCollection& SystemDirsCollection::getIdTable() {
    static SystemDirsCollection collection;
    return collection;
}

KUtils::ErrorRecord* SystemDirsCollection::getDirectory(KUtils::ErrorRecord*& errorOut, const char* stringId,
                                                        PString*& pathOut, uint32_t flags) const {
    KUtils::releaseError(errorOut);
    if (!stringId || !*stringId)
        return KUtils::makeError(errorOut, kSource, -1, "Empty system directory string ID");
    const uint32_t slot = idsByName_.find(stringId);
    if (slot == idsByName_.capacity)
        return KUtils::makeError(errorOut, kSource, -2, "Unknown system directory string ID: %s", stringId);
    return getDirectory(errorOut, idsByName_.slots[slot].value, pathOut, flags);
}

KUtils::ErrorRecord* SystemDirsCollection::getDirectory(KUtils::ErrorRecord*& errorOut, int32_t id,
                                                        PString*& pathOut, uint32_t flags) const {
    KUtils::releaseError(errorOut);
    const uint32_t slot = foldersById_.find(std::to_string(id).c_str());
    if (slot == foldersById_.capacity)
        return KUtils::makeError(errorOut, kSource, -2, "Unknown system directory ID: %d", id);
    int32_t csidl = foldersById_.slots[slot].value;
    if (flags & kCreate)
        csidl |= KUtils::kCsidlFlagCreate;
    const uint32_t code = KUtils::getShellFolderPath(csidl, pathOut);
    if (code == Platform::kErrorSuccess)
        return nullptr;
    const char* reason = Platform::errorText(code);
    return KUtils::makeError(errorOut, kSource, shellResultOf(code), "Failed obtaining system directory: %s",
                             reason ? reason : "<Unknown>");
}
