// SystemDirsCollection: the system directories that the installation description names with
// SHELL/<string ID> (PROGRAM_FILES, LOCAL_APPDATA, ...), mapped to the user's and the machine's shell
// folders. One process-wide collection, made on first use and only read afterwards, so any thread may ask.
//
//   PString* path = nullptr;
//   KUtils::ErrorRecord* error = nullptr;
//   if (!SystemDirsCollection::getIdTable().getDirectory(error, "LOCAL_APPDATA", path, 0))
//       use(PString::text(path));   // "C:\Users\alice\AppData\Local"
#pragma once

#include <cstdint>

#include "core/ErrorChain.h"
#include "core/PString.h"
#include "core/StringHashMap.h"

class SystemDirsCollection {
public:
    // Bit of `flags`: create the folder when it does not exist.
    static constexpr uint32_t kCreate = 1;

    // The collection, made on the first call.
    static SystemDirsCollection& getIdTable();

    SystemDirsCollection(const SystemDirsCollection&) = delete;
    SystemDirsCollection& operator=(const SystemDirsCollection&) = delete;

    // The folder of a string ID (exact case): -1 "Empty system directory string ID" for a null or empty
    // ID, -2 "Unknown system directory string ID: %s" for one not in the table, else as the numeric form.
    KUtils::ErrorRecord* getDirectory(KUtils::ErrorRecord*& errorOut, const char* stringId, PString*& pathOut,
                                      uint32_t flags) const;
    // The folder of a numeric ID (1 PROGRAM_FILES .. 7 COMMON_DOCUMENTS): -2 "Unknown system directory ID:
    // %d" for one not in the table; when the shell fails, its result code (an HRESULT of the Windows error)
    // with "Failed obtaining system directory: %s" and the system's text, or "<Unknown>". On success
    // `pathOut` is replaced by the path, without a trailing separator, and null is returned.
    // Every chain (also left in `errorOut`, whose previous chain is released) has the source
    // "SystemDirsCollection::getDirectory".
    KUtils::ErrorRecord* getDirectory(KUtils::ErrorRecord*& errorOut, int32_t id, PString*& pathOut,
                                      uint32_t flags) const;

private:
    SystemDirsCollection();

    StringHashTable<int32_t> idsByName_;   // string ID -> numeric ID
    StringHashTable<int32_t> foldersById_; // numeric ID in decimal -> CSIDL
};
