// Shared libraries loaded at run time by UTF-8 name (a Windows-form path, or a bare name for the system's
// search), their exported symbols and unloading, with failures as error chains. Used for the downloader
// library.
//
//   KUtils::ErrorRecord* error = nullptr;
//   void* library = loadLib("C:\\Program Files\\Tarvo\\downloader.so", error);
//   if (!library) ... // "[loadLibEx] 126: LoadLibrary failed (126): The specified module could not be
//   found." auto* start = reinterpret_cast<int (*)()>(getProcAddress(library, "initDownloaderInterface"));
//   freeLib(library);
#pragma once

#include <cstdint>

#include "core/ErrorChain.h"

// Loads the library; `flags` are the Windows load flags (no reserved handle), which select search paths
// that this platform does not have: they are accepted and have no effect. Success: the module, `errorOut`
// left as it was. Failure: null, and `errorOut` (what it held released) replaced by the record of source
// "loadLibEx", the system error as code, "LoadLibrary failed (%i): %s" with the system's text.
void* loadLibEx(const char* name, uint32_t flags, KUtils::ErrorRecord*& errorOut);
// loadLibEx with flags 0 (the default search order).
void* loadLib(const char* name, KUtils::ErrorRecord*& errorOut);
// The address of an exported symbol, or null.
void* getProcAddress(void* module, const char* name);
// Unloads; true on success.
bool freeLib(void* module);
