// Registry key and value objects of the utility layer, over the current machine's registry
// (platform/Registry.h): a key that is either a predefined root, which it never closes, or a key it opened
// itself; one value of any type read with an error chain; and that value as UTF-8 text (a REG_EXPAND_SZ
// with its %NAME% references expanded) or as a number. The proxy settings reader and the registry search of
// the installer's Windows operations use them.
//
//   KUtils::RegistryKey currentUser(Platform::RegistryRoot::CurrentUser);
//   KUtils::RegistryKey key;
//   KUtils::RegistryValue value;
//   KUtils::ErrorRecord* error = nullptr;
//   if (!key.open(error, currentUser, "Environment", KUtils::RegistryKey::kRead) &&
//       !KUtils::readRegistryValue(error, key, "TEMP", value) && KUtils::getRegistryString(value, text) == 0)
//       use(PString::text(text));   // "C:\Users\alice\AppData\Local\Temp"
#pragma once

#include <cstdint>
#include <memory>

#include "core/ErrorChain.h"
#include "core/PString.h"
#include "platform/Registry.h"

namespace KUtils {

class RegistryKey {
public:
    // Bits of the open mode.
    static constexpr uint32_t kRead = 1;
    static constexpr uint32_t kWrite = 2;
    static constexpr uint32_t kView32 = 4; // the 32-bit registry view

    // An empty key: neither opened nor predefined.
    RegistryKey() = default;
    // A predefined root (HKEY_CURRENT_USER and the like).
    explicit RegistryKey(Platform::RegistryRoot root);
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Opens `subKey` below `base`, which must be open or predefined (it may be this object itself); a key
    // this object had open is closed first. The chain, also left in `errorOut` (which should be empty),
    // source "KUtils::RegistryKey::open": -1 "Can not key with empty sub key path" for a null or empty
    // path (tested first); -2 "Can not open a key with invalid base key (not opened or is not predefined)";
    // the registry's code with "Failed to open registry sub key: %s". Null on success, the mode stored.
    ErrorRecord* open(ErrorRecord*& errorOut, const RegistryKey& base, const char* subKey, uint32_t mode);

    // Closes a key this object opened (the mode becomes 0); a predefined root stays as it is.
    void close();

    bool isPredefined() const { return predefined_ != 0; }
    // 0 while nothing is opened by this object, else the mode it was opened with.
    uint32_t openMode() const { return mode_; }
    bool isOpen() const { return mode_ != 0; }
    // The key in the machine's registry (the root itself for a predefined key); with currentRegistry(), the
    // way to the registry calls these objects do not wrap (counting and listing subkeys).
    const Platform::RegKey& handle() const { return key_; }

private:
    uint32_t predefined_ = 0;
    uint32_t mode_ = 0;
    Platform::RegKey key_;
};

// One value read from the registry. The data buffer is owned; a REG_SZ or REG_EXPAND_SZ buffer holds two
// more bytes than `size`, a UTF-16 NUL, so that its text always ends.
struct RegistryValue {
    uint32_t type = 0;        // Platform::kRegSz, kRegDword, ...
    uint32_t size = 0;        // bytes of the value as stored
    uint64_t inlineValue = 0; // a kRegDword or kRegQword
    uint8_t* data = nullptr;  // every other type; null when there is none

    RegistryValue() = default;
    ~RegistryValue();
    RegistryValue(const RegistryValue&) = delete;
    RegistryValue& operator=(const RegistryValue&) = delete;

    // Frees the data; everything back to 0.
    void clear();
};

// The registry store of the current machine, or a Windows error code (21 when there is no machine).
uint32_t currentRegistry(std::shared_ptr<Platform::RegistryStore>& storeOut);

// Reads the value `name` (null or empty: the key's default value) of a key opened for reading into `value`.
// The chain, also left in `errorOut`, source "KUtils::readRegistryValue": -1 "Invalid registry key" for a
// key not opened for reading; the registry's code with "Error in registry value query of %s (%s)" or
// "Error in registry value read of %s (%s)" (the name and the system's text for the code); -3 when the
// buffer cannot be allocated. Null on success; on failure `value` is left as it was.
ErrorRecord* readRegistryValue(ErrorRecord*& errorOut, const RegistryKey& key, const char* name,
                               RegistryValue& value);

// The value as UTF-8 text in `textOut` (what it held is released): 0 on success; 1 when the type is
// neither REG_SZ nor REG_EXPAND_SZ; 2 when there is no data; 3 when the expansion of a REG_EXPAND_SZ
// (its %NAME% references, expandEnvironmentReferences in RegistryKeyExpansion.h) fails, or the text cannot
// be made for want of memory. On a non-zero result `textOut` is untouched.
int32_t getRegistryString(const RegistryValue& value, PString*& textOut);
// A second name of getRegistryString, as the installer's Windows operations call it.
int32_t expandEnvironmentStrings(const RegistryValue& value, PString*& textOut);

// 0 and the number for a REG_DWORD; 1 (and `out` untouched) for any other type.
int32_t getRegistryDword(const RegistryValue& value, uint32_t& out);

} // namespace KUtils
