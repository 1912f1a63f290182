// Shared libraries loaded at run time: a library named by a Windows-form path (mapped through
// platform/Paths.h) or by a bare file name (found by the system's own search), its exported symbols, and
// unloading it.
//
//   Platform::LibraryHandle library = nullptr;
//   std::string detail;
//   if (uint32_t error = Platform::loadLibrary("C:\\Program Files\\App\\downloader.so", library, &detail))
//   ... auto* entry = reinterpret_cast<int (*)()>(Platform::getLibrarySymbol(library, "start"));
//   Platform::freeLibrary(library);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

using LibraryHandle = void*;

// Loads a library with every symbol bound at once. 126 when the file does not exist, 193 when it exists but
// is no library that can be loaded here; `detailOut` (optional) receives the loader's own explanation.
uint32_t loadLibrary(std::string_view path, LibraryHandle& libraryOut, std::string* detailOut = nullptr);

// The address of an exported symbol, or null.
void* getLibrarySymbol(LibraryHandle library, std::string_view name);

// True when the library was unloaded.
bool freeLibrary(LibraryHandle library);

} // namespace Platform
