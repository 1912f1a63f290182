#include "app/MtlLibDirectory.h"

#include <memory>
#include <vector>

#include "core/RegistryKey.h"
#include "core/SystemDirectoriesShell.h"
#include "core/SystemUtilsEnvironment.h"
#include "platform/RegistryData.h"

namespace {

constexpr uint32_t kMaximumValueBytes = 4096;
constexpr uint32_t kValueMissing = 2;

KUtils::ErrorRecord* pushSystemError(KUtils::ErrorRecord*& error, const char* source, const char* format,
                                     uint32_t code) {
    PString* text = KUtils::getWin32ErrorText(code);
    KUtils::pushError(error, source, -1, format, PString::text(text) ? PString::text(text) : "");
    PString::release(text);
    return error;
}

// The key and the registry it is in; false after pushing "getRegKeyHandle: %s" onto `error`.
bool openKeyWithRegistry(KUtils::ErrorRecord*& error, const char* source, bool create, Platform::RegKey& key,
                         std::shared_ptr<Platform::RegistryStore>& registry) {
    uint32_t failed = openMtlLibRegKey(create, key);
    if (!failed)
        failed = KUtils::currentRegistry(registry);
    if (failed)
        pushSystemError(error, source, "getRegKeyHandle: %s", failed);
    return failed == 0;
}

} // namespace

uint32_t openMtlLibRegKey(bool create, Platform::RegKey& keyOut) {
    std::shared_ptr<Platform::RegistryStore> registry;
    if (const uint32_t error = KUtils::currentRegistry(registry))
        return error;
    const Platform::RegKey currentUser = Platform::RegKey::rootKey(Platform::RegistryRoot::CurrentUser);
    Platform::RegKey software;
    if (const uint32_t error = registry->openKey(currentUser, "Software", Platform::RegistryView::Default, software))
        return error;
    Platform::RegKey key = software;
    for (const char* name : {"Tarvo Group", "Kelp Material Library"}) {
        Platform::RegKey child;
        const uint32_t error = create ? registry->createKey(key, name, Platform::RegistryView::Default, child)
                                      : registry->openKey(key, name, Platform::RegistryView::Default, child);
        if (error)
            return error;
        key = child;
    }
    keyOut = key;
    return 0;
}

KUtils::ErrorRecord* getMTLLibDir(KUtils::ErrorRecord*& error, PString*& path) {
    constexpr const char* kSource = "getMTLLibDir";
    PString::release(path);
    Platform::RegKey key;
    std::shared_ptr<Platform::RegistryStore> registry;
    if (!openKeyWithRegistry(error, kSource, false, key, registry))
        return error;
    uint32_t type = 0;
    uint32_t size = 0;
    const uint32_t queried = registry->queryValue(key, kMtlLibValueName, &type, nullptr, &size);
    if (queried == kValueMissing) {
        type = 0;
        size = 0;
    } else if (queried != 0) {
        return pushSystemError(error, kSource, "Query Target Dir Size: %s", queried);
    }
    if (type != Platform::kRegSz || size > kMaximumValueBytes) {
        KUtils::pushError(error, kSource, -1, "Unexpected registry key (len=%i, type=%i)", int(size), int(type));
        return error;
    }
    std::vector<uint8_t> data(kMaximumValueBytes + 2, 0);
    uint32_t read = kMaximumValueBytes;
    if (const uint32_t failed = registry->queryValue(key, kMtlLibValueName, &type, data.data(), &read))
        return pushSystemError(error, kSource, "Query Target Dir: %s", failed);
    data.resize(read);
    PString::assign(path, Platform::registryStringText(data).c_str());
    return error;
}

KUtils::ErrorRecord* getPathToMTLLib(KUtils::ErrorRecord*& error, PString*& path, int32_t& source) {
    source = kMtlLibDirEnvironment;
    PString::release(path);
    KUtils::getEnvVariable(kMtlLibDirVariable, path);
    if (!PString::text(path) || !*PString::text(path)) {
        KUtils::ErrorRecord* ignored = nullptr;
        getMTLLibDir(ignored, path);
        KUtils::releaseError(ignored);
        source = kMtlLibDirRegistry;
    }
    if (PString::text(path) && *PString::text(path))
        return error;
    PString* documents = nullptr;
    if (KUtils::getShellFolderPath(KUtils::kCsidlPersonal, documents) != 0) {
        source = kMtlLibDirNone;
        KUtils::pushError(error, "getPathToMTLLib", -1, "SHGetSpecialFolderPathW() failed");
        return error;
    }
    PString::assign(path, PString::text(documents));
    PString::append(path, "\\Kelp Material Library");
    PString::release(documents);
    source = kMtlLibDirDocuments;
    return error;
}

KUtils::ErrorRecord* setPathToMTLLib(KUtils::ErrorRecord*& error, const char* path) {
    constexpr const char* kSource = "setPathToMTLLib";
    Platform::RegKey key;
    std::shared_ptr<Platform::RegistryStore> registry;
    if (!openKeyWithRegistry(error, kSource, true, key, registry))
        return error;
    // The stored text is the path's UTF-16 form without its terminating NUL.
    std::vector<uint8_t> data = Platform::registryString(path ? path : "");
    if (data.size() >= 2)
        data.resize(data.size() - 2);
    if (const uint32_t failed = registry->setValue(key, kMtlLibValueName, Platform::kRegSz, data))
        pushSystemError(error, kSource, "RegSetValueEx: %s", failed);
    return error;
}
