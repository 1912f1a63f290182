// Helpers of the registry store's tests: the root keys, a test user, a temporary folder, and readers of keys,
// values and the database's integrity.
#pragma once

#include "platform/ErrorCodes.h"
#include "platform/Registry.h"
#include "platform/RegistryData.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace RegistryTesting {

using namespace Platform;

inline const RegKey kLocalMachine = RegKey::rootKey(RegistryRoot::LocalMachine);
inline const RegKey kCurrentUser = RegKey::rootKey(RegistryRoot::CurrentUser);
inline const RegKey kClassesRoot = RegKey::rootKey(RegistryRoot::ClassesRoot);
inline const RegKey kUsers = RegKey::rootKey(RegistryRoot::Users);

inline const RegistryUser kUser{"S-1-5-21-1000-2000-3000-1001", "C:\\Users\\tester"};

// A folder of its own below the temporary folder, removed with everything in it at the end.
class TemporaryFolder {
public:
    TemporaryFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/registry-test-XXXXXX";
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline std::string integrityOf(const std::string& databasePath) {
    sqlite3* connection = nullptr;
    std::string answer = "cannot open";
    if (sqlite3_open_v2(databasePath.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(connection, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            answer = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        sqlite3_finalize(check);
    }
    sqlite3_close(connection);
    return answer;
}

inline std::vector<std::string> subkeysOf(RegistryStore& store, const RegKey& key) {
    std::vector<std::string> names;
    std::string name;
    uint32_t index = 0;
    while (store.enumKey(key, index++, name) == kErrorSuccess)
        names.push_back(name);
    return names;
}

inline std::string textOf(RegistryStore& store, const RegKey& key, std::string_view name) {
    RegValue value;
    if (store.queryValue(key, name, value) != kErrorSuccess)
        return "<missing>";
    return registryStringText(value.data);
}

} // namespace RegistryTesting
