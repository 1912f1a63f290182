#include "platform/SharedLibrary.h"

#include "platform/ErrorCodes.h"
#include "platform/win32/Text.h"

#include <windows.h>

namespace Platform {

uint32_t loadLibrary(std::string_view path, LibraryHandle& libraryOut, std::string* detailOut) {
    const bool named = path.find_first_of("\\/:") != std::string_view::npos;
    std::wstring wide;
    if (named) {
        if (uint32_t error = Win32::extendedPath(path, wide))
            return error == kErrorPathNotFound ? kErrorModNotFound : error;
    } else {
        wide = Win32::widen(path);
    }
    HMODULE module = ::LoadLibraryExW(wide.c_str(), nullptr, named ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
    if (!module) {
        uint32_t error = ::GetLastError();
        if (detailOut) {
            wchar_t* text = nullptr;
            ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
            *detailOut = text ? Win32::narrow(text) : "error " + std::to_string(error);
            ::LocalFree(text);
        }
        if (error == kErrorFileNotFound || error == kErrorPathNotFound)
            error = kErrorModNotFound;
        else if (error != kErrorModNotFound)
            error = kErrorBadExeFormat;
        return error;
    }
    libraryOut = module;
    return kErrorSuccess;
}

void* getLibrarySymbol(LibraryHandle library, std::string_view name) {
    if (!library)
        return nullptr;
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), std::string(name).c_str()));
}

bool freeLibrary(LibraryHandle library) {
    return library && ::FreeLibrary(static_cast<HMODULE>(library));
}

} // namespace Platform
