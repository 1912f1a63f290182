/*
 * Fills a new registry store with its first keys and values through RegistryTree. Fixed tables
 * list them, and a value is written by making its key path below a given root and then setting it
 * there. Nothing here begins or commits a transaction: the first error ends the work, and undoing
 * what was already written is left to the caller's transaction.
 */
#include "platform/posix/RegistrySeed.h"

#include "platform/ErrorCodes.h"
#include "platform/RegistryNames.h"
#include "platform/RegistryData.h"

namespace Platform {

namespace {

struct SeedValue {
    const char* path;
    const char* name;
    uint32_t type;
    const char* text; // null for a kRegDword
    uint32_t number;
};

constexpr const char* kSessionEnvironment =
    "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

// Keys that must exist even when no value is written to them; the environment key also gets the
// entries of kMachineValues.
constexpr const char* kMachineKeys[] = {
    "SOFTWARE\\Classes",
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
    "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
    kSessionEnvironment,
};

constexpr SeedValue kMachineValues[] = {
    {kSessionEnvironment, "ComSpec", kRegExpandSz, "C:\\Windows\\system32\\cmd.exe", 0},
    {kSessionEnvironment, "OS", kRegSz, "Windows_NT", 0},
    {kSessionEnvironment, "Path", kRegExpandSz,
     "C:\\Windows\\system32;C:\\Windows;C:\\Windows\\System32\\Wbem;"
     "C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\",
     0},
    {kSessionEnvironment, "PATHEXT", kRegSz, ".COM;.EXE;.BAT;.CMD;.VBS;.VBE;.JS;.JSE;.WSF;.WSH;.MSC", 0},
    {kSessionEnvironment, "PROCESSOR_ARCHITECTURE", kRegSz, "AMD64", 0},
    {kSessionEnvironment, "TEMP", kRegExpandSz, "C:\\Windows\\TEMP", 0},
    {kSessionEnvironment, "TMP", kRegExpandSz, "C:\\Windows\\TEMP", 0},
    {kSessionEnvironment, "USERNAME", kRegSz, "SYSTEM", 0},
    {kSessionEnvironment, "windir", kRegExpandSz, "C:\\Windows", 0},
};

constexpr const char* kInternetSettings = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

constexpr SeedValue kUserValues[] = {
    {kInternetSettings, "ProxyEnable", kRegDword, nullptr, 0},
};

uint32_t writeSeedValue(RegistryTree& tree, int64_t start, const char* path, const char* name, uint32_t type,
                        std::span<const uint8_t> data) {
    std::vector<std::string> components;
    if (uint32_t error = RegistryNames::splitPath(path, components))
        return error;
    int64_t key = 0;
    bool created = false;
    // Values that share a path, such as the nine of the environment key, each come through here,
    // so createPath must accept a key that is already there.
    if (uint32_t error = tree.createPath(start, components, key, created))
        return error;
    return tree.writeValue(key, name, type, data);
}

uint32_t writeSeedValues(RegistryTree& tree, int64_t start, std::span<const SeedValue> values) {
    for (const SeedValue& value : values) {
        // A null `text`, not `type`, selects the number, so an entry's `type` must agree with
        // which of the two it fills.
        std::vector<uint8_t> data = value.text ? registryString(value.text) : registryDword(value.number);
        if (uint32_t error = writeSeedValue(tree, start, value.path, value.name, value.type, data))
            return error;
    }
    return kErrorSuccess;
}

} // namespace

uint32_t seedMachine(RegistryTree& tree, int64_t localMachineRoot) {
    for (const char* path : kMachineKeys) {
        std::vector<std::string> components;
        if (uint32_t error = RegistryNames::splitPath(path, components))
            return error;
        int64_t id = 0;
        bool created = false;
        if (uint32_t error = tree.createPath(localMachineRoot, components, id, created))
            return error;
    }
    return writeSeedValues(tree, localMachineRoot, kMachineValues);
}

uint32_t seedUser(RegistryTree& tree, int64_t usersRoot, const RegistryUser& user) {
    int64_t hive = 0;
    // The SID becomes one key name directly below the users root, and everything after this is
    // written relative to the new hive's id.
    if (uint32_t error = tree.addChild(usersRoot, user.sid, hive))
        return error;
    std::string temporary = user.profileFolder;
    // A separator is added only where it is missing: `D:\Home` and `D:\Home\` both give
    // `D:\Home\AppData\Local\Temp`. The test for empty must come first, as back() needs a
    // character.
    if (!temporary.empty() && temporary.back() != '\\')
        temporary += '\\';
    temporary += "AppData\\Local\\Temp";
    std::vector<uint8_t> temporaryData = registryString(temporary);
    for (const char* name : {"TEMP", "TMP"})
        if (uint32_t error = writeSeedValue(tree, hive, "Environment", name, kRegExpandSz, temporaryData))
            return error;
    return writeSeedValues(tree, hive, kUserValues);
}

} // namespace Platform
