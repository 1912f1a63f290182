// The material library's download directory, one per user: getPathToMTLLib proposes it when the installer
// prepares its variables (the environment variable KELP_MTLIB_DOWNLOAD_DIR, else the directory an earlier
// download stored, else the documents folder followed by "\Kelp Material Library"), getMTLLibDir reads the
// stored one and setPathToMTLLib stores it after a download. It is kept in the key
// HKEY_CURRENT_USER\Software\Tarvo Group\Kelp Material Library, value "Download Path" (REG_SZ). Errors are chains of code -1 whose
// source is the function's name.
//
//   PString* directory = nullptr;
//   int32_t source = 0;
//   if (!getPathToMTLLib(error, directory, source)) use(PString::text(directory));  // source 1, 2 or 3
//   setPathToMTLLib(error, "C:\\Materials");
#pragma once

#include <cstdint>

#include "core/ErrorChain.h"
#include "core/PString.h"
#include "platform/Registry.h"

// Sources of a proposed directory.
inline constexpr int32_t kMtlLibDirNone = 0;
inline constexpr int32_t kMtlLibDirRegistry = 1;
inline constexpr int32_t kMtlLibDirEnvironment = 2;
inline constexpr int32_t kMtlLibDirDocuments = 3;

inline constexpr const char* kMtlLibDirVariable = "KELP_MTLIB_DOWNLOAD_DIR";
inline constexpr const char* kMtlLibValueName = "Download Path";

// Each returns `error`.
KUtils::ErrorRecord* getPathToMTLLib(KUtils::ErrorRecord*& error, PString*& path, int32_t& source);
KUtils::ErrorRecord* getMTLLibDir(KUtils::ErrorRecord*& error, PString*& path);
KUtils::ErrorRecord* setPathToMTLLib(KUtils::ErrorRecord*& error, const char* path);

// Opens (with `create`: creates what is missing of) the key; 0 with the key in `keyOut`, else the system's
// error code.
uint32_t openMtlLibRegKey(bool create, Platform::RegKey& keyOut);
