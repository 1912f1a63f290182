// The registry of the machine: keys with case-insensitive names that keep their case, and typed values held
// as raw bytes, under the roots HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_USER and HKEY_CLASSES_ROOT.
// Every call is one transaction and returns a Windows error code; a key is a small value (root, path, view),
// not a handle that must be closed. Value data is built and read with platform/RegistryData.h.
//
//   std::unique_ptr<Platform::RegistryStore> store;
//   Platform::RegistryStore::open(databasePath, {sid, "C:\\Users\\alice"}, store);
//   Platform::RegKey key;
//   store->createKey(Platform::RegKey::rootKey(Platform::RegistryRoot::CurrentUser), "Software\\Tarvo Group",
//                    Platform::RegistryView::Default, key);
//   store->setValue(key, "Download Path", Platform::kRegSz, Platform::registryString("C:\\Data"));
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Value types, with their Windows numbers.
inline constexpr uint32_t kRegNone = 0;
inline constexpr uint32_t kRegSz = 1;
inline constexpr uint32_t kRegExpandSz = 2;
inline constexpr uint32_t kRegBinary = 3;
inline constexpr uint32_t kRegDword = 4;
inline constexpr uint32_t kRegMultiSz = 7;
inline constexpr uint32_t kRegQword = 11;

// The predefined root keys. HKEY_CURRENT_USER is HKEY_USERS\<SID of the current user>; HKEY_CLASSES_ROOT is
// HKEY_LOCAL_MACHINE\SOFTWARE\Classes.
enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users };

// The registry view of a call. The 32-bit view sees HKEY_LOCAL_MACHINE\SOFTWARE\... at
// HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\... (SOFTWARE\Classes is shared by both views).
enum class RegistryView { Default, Wow32 };

// An opened key: its root, its path below the root ('\'-separated, empty for the root itself, already
// redirected when it was opened in the 32-bit view) and the view it was opened in. Keys opened below a key of
// the 32-bit view stay in that view.
struct RegKey {
    RegistryRoot root = RegistryRoot::LocalMachine;
    std::string path;
    RegistryView view = RegistryView::Default;

    static RegKey rootKey(RegistryRoot root) { return RegKey{root, {}, RegistryView::Default}; }
};

// One value: its type and its bytes as stored (REG_SZ: UTF-16LE with its NUL, as the writer gave it).
struct RegValue {
    uint32_t type = kRegNone;
    std::vector<uint8_t> data;
};

// The counts that RegQueryInfoKey reports of a key.
struct RegKeyInfo {
    uint32_t subKeyCount = 0;
    uint32_t valueCount = 0;
};

// The user whose hive is HKEY_CURRENT_USER.
struct RegistryUser {
    std::string sid;           // "S-1-5-21-..."
    std::string profileFolder; // Windows form, "C:\Users\alice": the seed of the user's TEMP and TMP
};

// Called before each change that a write makes inside its transaction, with the number of the change
// (0, 1, ... within the call). A non-zero answer fails the call with that code and rolls it back.
using RegistryFaultHook = std::function<uint32_t(unsigned step)>;

// The registry store of one machine. Two processes may use one store at once; each sees the other's
// committed writes. The object itself may be shared by threads (calls are serialised).
class RegistryStore {
public:
    // Opens the store kept in the database at `databaseHostPath` (a host path), creating and seeding it with
    // the keys and values a Windows machine has when it is new; a user seen for the first time gets a seeded
    // hive. 87 for an empty SID, one holding '\' or an empty profile folder.
    static uint32_t open(const std::string& databaseHostPath, const RegistryUser& user,
                         std::unique_ptr<RegistryStore>& storeOut);
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // Opens `subKey` (a path; empty: `base` itself) below `base`. 2 when it does not exist, 161 for a path
    // with an empty component or a leading '\' (one trailing '\' is allowed).
    uint32_t openKey(const RegKey& base, std::string_view subKey, RegistryView view, RegKey& keyOut);

    // Opens `subKey` below `base`, creating it and every missing parent; `createdOut` (optional) tells
    // whether the key itself was created. New keys directly below HKEY_LOCAL_MACHINE or HKEY_USERS: 5.
    uint32_t createKey(const RegKey& base, std::string_view subKey, RegistryView view, RegKey& keyOut,
                       bool* createdOut = nullptr);

    // True when `subKey` below `base` exists.
    bool keyExists(const RegKey& base, std::string_view subKey, RegistryView view);

    // Reads the value `name` (empty: the default value). 2 when the value is missing.
    uint32_t queryValue(const RegKey& key, std::string_view name, RegValue& valueOut);

    // Reads the value `name` as RegQueryValueEx does: `typeOut` may be null; with `data` null only the size
    // is reported in `*sizeInOut`; a buffer smaller than the value gives 234 with the size needed in
    // `*sizeInOut` and the buffer untouched. `data` without `sizeInOut`: 87.
    uint32_t queryValue(const RegKey& key, std::string_view name, uint32_t* typeOut, uint8_t* data,
                        uint32_t* sizeInOut);

    // Writes the value `name` (empty: the default value), replacing one of any type; a replaced value keeps
    // the case of its name and its place in the value order. Data of more than 4 GiB - 1: 87.
    uint32_t setValue(const RegKey& key, std::string_view name, uint32_t type, std::span<const uint8_t> data);
    uint32_t setValue(const RegKey& key, std::string_view name, const RegValue& value) {
        return setValue(key, name, value.type, value.data);
    }

    // Deletes the value `name`. 2 when it is missing.
    uint32_t deleteValue(const RegKey& key, std::string_view name);

    // The subkey at `index` in case-insensitive name order; 259 past the last one.
    uint32_t enumKey(const RegKey& key, uint32_t index, std::string& nameOut);

    // The value at `index` in the order the values were created; 259 past the last one. `valueOut` may be
    // null.
    uint32_t enumValue(const RegKey& key, uint32_t index, std::string& nameOut, RegValue* valueOut = nullptr);

    // The numbers of subkeys and values of a key.
    uint32_t queryInfoKey(const RegKey& key, RegKeyInfo& infoOut);

    // Deletes `subKey` below `base` (empty: `base` itself) with its values, as RegDeleteKeyEx does: 2 when it
    // does not exist, 5 when it has subkeys or is a root key or a key directly below HKEY_LOCAL_MACHINE or
    // HKEY_USERS (which includes the hive of HKEY_CURRENT_USER).
    uint32_t deleteKey(const RegKey& base, std::string_view subKey, RegistryView view);

    // For tests: fail or stop a write at a chosen change. An empty hook removes it.
    void setFaultHook(RegistryFaultHook hook);

    // Operations on a key whose path no longer exists give 1018 (the key was deleted); a faulty database
    // 1009, a failed read or write of it 1016, a store held busy by another process beyond the timeout 170.

private:
    struct Impl;
    explicit RegistryStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The registry of the system the process runs on, shared by every caller: on the emulation the current
// machine's (Machine::registry; ERROR_NOT_READY when there is none), on Windows the system's own.
uint32_t currentRegistry(std::shared_ptr<RegistryStore>& storeOut);

} // namespace Platform
