// The key tree of the registry store as rows of its database: the schema, the two hive roots, and the reads
// and changes of keys and values by key id. Every function runs inside the caller's transaction.
#pragma once

#include "platform/posix/RegistryDatabase.h"
#include "platform/Registry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The two hives that hold every key; the other roots are keys inside them.
enum class RegistryHive { LocalMachine, Users };

class RegistryTree {
public:
    explicit RegistryTree(RegistryDatabase& database) : database_(database) {}

    // Creates the tables when they are missing (part of the caller's write transaction).
    uint32_t createSchema();

    // The id of a hive's root key; with `create`, made when it is missing (`createdOut` tells).
    uint32_t hiveRoot(RegistryHive hive, bool create, int64_t& idOut, bool* createdOut = nullptr);

    // The id of the child named `name` (any case) of `parent`, or 0 when there is none.
    uint32_t findChild(int64_t parent, std::string_view name, int64_t& idOut);

    // The key at `components` below `start`, or 0 when one of them is missing.
    uint32_t findPath(int64_t start, const std::vector<std::string>& components, int64_t& idOut);

    uint32_t addChild(int64_t parent, std::string_view name, int64_t& idOut);

    // The key at `components` below `start`, made with every missing level; `createdOut` tells whether the
    // last one was made.
    uint32_t createPath(int64_t start, const std::vector<std::string>& components, int64_t& idOut,
                        bool& createdOut);

    uint32_t countChildren(int64_t key, uint32_t& countOut);
    uint32_t countValues(int64_t key, uint32_t& countOut);

    // The name of the child at `index` in folded-name order; `found` false past the last.
    uint32_t childAt(int64_t key, uint32_t index, std::string& nameOut, bool& found);

    // Removes a key and its values (its children must be gone).
    uint32_t removeKey(int64_t key);

    uint32_t findValue(int64_t key, std::string_view name, RegValue& valueOut, bool& found);
    uint32_t writeValue(int64_t key, std::string_view name, uint32_t type, std::span<const uint8_t> data);
    uint32_t removeValue(int64_t key, std::string_view name, bool& found);

    // The value at `index` in creation order; `found` false past the last.
    uint32_t valueAt(int64_t key, uint32_t index, std::string& nameOut, RegValue* valueOut, bool& found);

private:
    RegistryDatabase& database_;
};

} // namespace Platform
