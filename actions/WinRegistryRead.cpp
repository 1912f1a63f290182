// Registry places, the key record setter, one value read as text and the conversion of registry data to
// text.
#include "actions/WinRegistryOperations.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>

#include "actions/WinRegistryKeys.h"
#include "core/InstallerTexts.h"
#include "core/PString.h"
#include "core/RegistryKeyExpansion.h"
#include "platform/ErrorCodes.h"
#include "platform/RegistryData.h"

namespace WinRegistryOperations {

void RegistryKeyRecord::set(const char* pathText, const char* nameText) {
    copyStringN(path, pathText ? pathText : "", kPathSize);
    copyStringN(name, nameText ? nameText : "", kNameSize);
}

void copyTextToBuffer64(RegistryKeyRecord& record, const char* text, const char* name) {
    record.set(text, name);
}

std::optional<Platform::RegistryRoot> parseRegistryPlace(const char* place) {
    if (!place)
        return std::nullopt;
    if (std::strcmp(place, "HKEY_CLASSES_ROOT") == 0)
        return Platform::RegistryRoot::ClassesRoot;
    if (std::strcmp(place, "HKEY_CURRENT_USER") == 0)
        return Platform::RegistryRoot::CurrentUser;
    if (std::strcmp(place, "HKEY_LOCAL_MACHINE") == 0)
        return Platform::RegistryRoot::LocalMachine;
    if (std::strcmp(place, "HKEY_USERS") == 0)
        return Platform::RegistryRoot::Users;
    return std::nullopt;
}

namespace {

int32_t textToBuffer(char* buffer, int32_t size, const std::string& text) {
    copyTextCut(buffer, static_cast<size_t>(size), text);
    return 0;
}

uint32_t littleEndianDword(const uint8_t* data, int32_t dataSize) {
    uint32_t number = 0;
    for (int32_t i = (dataSize < 4 ? dataSize : 4) - 1; i >= 0; --i)
        number = (number << 8) | data[i];
    return number;
}

} // namespace

int32_t winRegDataToText(char* buffer, int32_t size, const uint8_t* data, int32_t dataSize, uint32_t type) {
    if (!buffer || !data || size < 1 || dataSize < 1)
        return -1;
    const std::span<const uint8_t> bytes(data, static_cast<size_t>(dataSize));
    switch (type) {
    case Platform::kRegSz:
        return textToBuffer(buffer, size, Platform::registryStringText(bytes));
    case Platform::kRegExpandSz: {
        PString* expanded = nullptr;
        if (!KUtils::expandEnvironmentReferences(Platform::registryStringText(bytes).c_str(), expanded)) {
            buffer[0] = '\0';
            return -1;
        }
        const char* text = PString::text(expanded);
        textToBuffer(buffer, size, text ? text : "");
        PString::release(expanded);
        return 0;
    }
    case Platform::kRegBinary:
        if (bytesToHex(buffer, size, data, dataSize) != 0) {
            buffer[0] = '\0';
            return -1;
        }
        return 0;
    case Platform::kRegDword: {
        char digits[9];
        std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(littleEndianDword(data, dataSize)));
        return textToBuffer(buffer, size, digits);
    }
    default:
        return -1;
    }
}

namespace {

// Reads one value of an opened key into a buffer of 2 x size bytes and converts it: 0, the registry's
// code, or -1 from the conversion.
int32_t readValueAsText(Platform::RegistryStore& store, const Platform::RegKey& key, const char* valueName,
                        char* buffer, int32_t size) {
    const size_t capacity = 2 * static_cast<size_t>(size);
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[capacity]);
    if (!data)
        return static_cast<int32_t>(Platform::kErrorNotEnoughMemory);
    uint32_t type = 0;
    uint32_t read = capacity > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(capacity);
    if (const uint32_t code = store.queryValue(key, valueName ? valueName : "", &type, data.get(), &read))
        return static_cast<int32_t>(code);
    return winRegDataToText(buffer, size, data.get(), static_cast<int32_t>(read), type);
}

} // namespace

int32_t readKeyValueAsText(Platform::RegistryRoot root, const std::string& key, const char* valueName,
                           char* buffer, int32_t size, bool view32) {
    std::shared_ptr<Platform::RegistryStore> store;
    Platform::RegKey opened;
    if (const uint32_t code = openRegistryKey(root, key, view32, store, opened))
        return static_cast<int32_t>(code);
    return readValueAsText(*store, opened, valueName, buffer, size);
}

int32_t getWinRegStr(const char* place, const char* key, const char* valueName, char* buffer, int32_t size,
                     bool view32) {
    const std::optional<Platform::RegistryRoot> root = parseRegistryPlace(place);
    if (!root || !key || !buffer || size < 1)
        return -1;
    std::string path;
    if (!normaliseKeyPath(key, path))
        return static_cast<int32_t>(Platform::kErrorBadPathname);
    return readKeyValueAsText(*root, path, valueName, buffer, size, view32);
}

} // namespace WinRegistryOperations
