#include "core/SharedLib.h"

#include "platform/ErrorCodes.h"
#include "platform/SharedLibrary.h"

void* loadLibEx(const char* name, uint32_t, KUtils::ErrorRecord*& errorOut) {
    Platform::LibraryHandle library = nullptr;
    const uint32_t code = name ? Platform::loadLibrary(name, library) : Platform::kErrorInvalidParameter;
    if (code == Platform::kErrorSuccess)
        return library;
    const char* text = Platform::errorText(code);
    KUtils::ErrorRecord* made = nullptr;
    KUtils::makeError(made, "loadLibEx", static_cast<int32_t>(code), "LoadLibrary failed (%i): %s",
                      static_cast<int>(code), text ? text : "");
    KUtils::releaseError(errorOut);
    errorOut = made;
    return nullptr;
}

void* loadLib(const char* name, KUtils::ErrorRecord*& errorOut) {
    return loadLibEx(name, 0, errorOut);
}

void* getProcAddress(void* module, const char* name) {
    return name ? Platform::getLibrarySymbol(module, name) : nullptr;
}

bool freeLib(void* module) {
    return Platform::freeLibrary(module);
}
