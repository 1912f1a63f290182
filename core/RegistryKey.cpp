#include "core/RegistryKey.h"

#include <cstring>
#include <span>
#include <string>

#include "core/Memory.h"
#include "core/RegistryKeyExpansion.h"
#include "platform/ErrorCodes.h"
#include "platform/RegistryData.h"

namespace KUtils {

namespace {

constexpr const char* kOpenSource = "KUtils::RegistryKey::open";
constexpr const char* kReadSource = "KUtils::readRegistryValue";

bool holdsText(uint32_t type) {
    return type == Platform::kRegSz || type == Platform::kRegExpandSz;
}

bool holdsNumber(uint32_t type) {
    return type == Platform::kRegDword || type == Platform::kRegQword;
}

// A failed registry call of readRegistryValue: `format` takes the value name and the system's text.
ErrorRecord* registryFailure(ErrorRecord*& errorOut, uint32_t code, const char* format, const char* name) {
    PString* reason = getWin32ErrorText(code);
    makeError(errorOut, kReadSource, static_cast<int32_t>(code), format, name,
              PString::text(reason) ? PString::text(reason) : "");
    PString::release(reason);
    return errorOut;
}

uint64_t littleEndian(const uint8_t* bytes, uint32_t count) {
    uint64_t number = 0;
    for (uint32_t i = count; i > 0; --i)
        number = (number << 8) | bytes[i - 1];
    return number;
}

void replaceData(RegistryValue& value, uint8_t* data) {
    memFree(value.data);
    value.data = data;
}

} // namespace

RegistryKey::RegistryKey(Platform::RegistryRoot root)
    : predefined_(1), key_(Platform::RegKey::rootKey(root)) {}

RegistryKey::~RegistryKey() {
    close();
}

void RegistryKey::close() {
    if (mode_ == 0)
        return;
    mode_ = 0;
    // A key of the store is a value; "closing" it means forgetting it. A predefined object that opened a
    // subkey goes back to being its root.
    key_ = predefined_ ? Platform::RegKey::rootKey(key_.root) : Platform::RegKey{};
}

uint32_t currentRegistry(std::shared_ptr<Platform::RegistryStore>& storeOut) {
    return Platform::currentRegistry(storeOut);
}

ErrorRecord* RegistryKey::open(ErrorRecord*& errorOut, const RegistryKey& base, const char* subKey,
                               uint32_t mode) {
    if (!subKey || !*subKey)
        return makeError(errorOut, kOpenSource, -1, "Can not key with empty sub key path");
    if (!base.isPredefined() && !base.isOpen())
        return makeError(errorOut, kOpenSource, -2,
                         "Can not open a key with invalid base key (not opened or is not predefined)");
    // Taken before closing, so that a key may open a subkey of itself.
    const Platform::RegKey baseKey = base.key_;
    close();
    std::shared_ptr<Platform::RegistryStore> store;
    Platform::RegKey opened;
    uint32_t code = KUtils::currentRegistry(store);
    if (code == Platform::kErrorSuccess) {
        const Platform::RegistryView view =
            (mode & kView32) ? Platform::RegistryView::Wow32 : Platform::RegistryView::Default;
        code = store->openKey(baseKey, subKey, view, opened);
    }
    if (code != Platform::kErrorSuccess)
        return makeError(errorOut, kOpenSource, static_cast<int32_t>(code),
                         "Failed to open registry sub key: %s", subKey);
    key_ = std::move(opened);
    mode_ = mode;
    return nullptr;
}

RegistryValue::~RegistryValue() {
    clear();
}

void RegistryValue::clear() {
    replaceData(*this, nullptr);
    type = size = 0;
    inlineValue = 0;
}

ErrorRecord* readRegistryValue(ErrorRecord*& errorOut, const RegistryKey& key, const char* name,
                               RegistryValue& value) {
    if (!(key.openMode() & RegistryKey::kRead))
        return makeError(errorOut, kReadSource, -1, "Invalid registry key");
    const char* valueName = name ? name : "";
    std::shared_ptr<Platform::RegistryStore> store;
    uint32_t type = 0;
    uint32_t size = 0;
    uint32_t code = KUtils::currentRegistry(store);
    if (code == Platform::kErrorSuccess)
        code = store->queryValue(key.handle(), valueName, &type, nullptr, &size);
    if (code != Platform::kErrorSuccess)
        return registryFailure(errorOut, code, "Error in registry value query of %s (%s)", valueName);

    if (holdsNumber(type)) {
        // The read is bounded by the inline field: a number stored with more than 8 bytes fails with 234.
        uint8_t bytes[sizeof value.inlineValue] = {};
        uint32_t read = sizeof bytes;
        code = store->queryValue(key.handle(), valueName, nullptr, bytes, &read);
        if (code != Platform::kErrorSuccess)
            return registryFailure(errorOut, code, "Error in registry value read of %s (%s)", valueName);
        replaceData(value, nullptr);
        value.inlineValue = littleEndian(bytes, read);
        value.type = type;
        value.size = read;
        return nullptr;
    }

    // Texts get two zero bytes more, so that they end in a UTF-16 NUL even when stored without one.
    const size_t capacity = size_t{size} + (holdsText(type) ? 2 : 0);
    uint8_t* buffer = nullptr;
    if (capacity > 0) {
        buffer = static_cast<uint8_t*>(memAlloc(capacity));
        if (!buffer)
            return makeError(errorOut, kReadSource, -3,
                             "Failed to allocate memory for registry value %s (%u bytes)", valueName, size);
        std::memset(buffer, 0, capacity);
    }
    uint32_t read = size;
    code = store->queryValue(key.handle(), valueName, nullptr, buffer, &read);
    if (code != Platform::kErrorSuccess) {
        memFree(buffer);
        return registryFailure(errorOut, code, "Error in registry value read of %s (%s)", valueName);
    }
    replaceData(value, buffer);
    value.inlineValue = 0;
    value.type = type;
    value.size = read;
    return nullptr;
}

int32_t getRegistryString(const RegistryValue& value, PString*& textOut) {
    if (!holdsText(value.type))
        return 1;
    if (!value.data)
        return 2;
    const std::string text = Platform::registryStringText(std::span(value.data, size_t{value.size} + 2));
    if (value.type == Platform::kRegExpandSz)
        return expandEnvironmentReferences(text.c_str(), textOut) ? 0 : 3;
    PString* result = nullptr;
    PString::fromBytes(result, text.data(), text.size());
    if (!result || !result->buffer) {
        PString::release(result);
        return 3;
    }
    PString::moveAssign(textOut, result);
    return 0;
}

int32_t expandEnvironmentStrings(const RegistryValue& value, PString*& textOut) {
    return getRegistryString(value, textOut);
}

int32_t getRegistryDword(const RegistryValue& value, uint32_t& out) {
    if (value.type != Platform::kRegDword)
        return 1;
    out = static_cast<uint32_t>(value.inlineValue);
    return 0;
}

} // namespace KUtils
