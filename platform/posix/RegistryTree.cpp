#include "platform/posix/RegistryTree.h"

#include "platform/ErrorCodes.h"
#include "platform/RegistryNames.h"

namespace Platform {

namespace {

// Names are compared in their folded form, which is kept beside the name as given; hive roots have parent 0.
// Values are listed in the order of their rows, which a replaced value keeps.
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS registry_keys("
                                " id INTEGER PRIMARY KEY,"
                                " parent INTEGER NOT NULL,"
                                " name TEXT NOT NULL,"
                                " folded TEXT NOT NULL,"
                                " UNIQUE(parent, folded));"
                                "CREATE TABLE IF NOT EXISTS registry_values("
                                " key INTEGER NOT NULL,"
                                " name TEXT NOT NULL,"
                                " folded TEXT NOT NULL,"
                                " type INTEGER NOT NULL,"
                                " data BLOB NOT NULL,"
                                " UNIQUE(key, folded));";

const char* hiveName(RegistryHive hive) {
    return hive == RegistryHive::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_USERS";
}

uint32_t countRows(RegistryDatabase& database, const char* sql, int64_t key, uint32_t& countOut) {
    RegistryStatement count = database.statement(sql);
    count.bind(1, key);
    bool hasRow = false;
    uint32_t error = count.step(hasRow);
    countOut = hasRow ? static_cast<uint32_t>(count.integerAt(0)) : 0;
    return error;
}

} // namespace

uint32_t RegistryTree::createSchema() {
    if (uint32_t error = database_.beforeChange())
        return error;
    return database_.execute(kSchema);
}

uint32_t RegistryTree::hiveRoot(RegistryHive hive, bool create, int64_t& idOut, bool* createdOut) {
    if (createdOut)
        *createdOut = false;
    if (uint32_t error = findChild(0, hiveName(hive), idOut))
        return error;
    if (idOut || !create)
        return kErrorSuccess;
    if (createdOut)
        *createdOut = true;
    return addChild(0, hiveName(hive), idOut);
}

uint32_t RegistryTree::findChild(int64_t parent, std::string_view name, int64_t& idOut) {
    RegistryStatement find =
        database_.statement("SELECT id FROM registry_keys WHERE parent = ?1 AND folded = ?2");
    find.bind(1, parent).bind(2, RegistryNames::fold(name));
    bool hasRow = false;
    uint32_t error = find.step(hasRow);
    idOut = hasRow ? find.integerAt(0) : 0;
    return error;
}

uint32_t RegistryTree::findPath(int64_t start, const std::vector<std::string>& components, int64_t& idOut) {
    idOut = start;
    for (const std::string& component : components) {
        if (uint32_t error = findChild(idOut, component, idOut))
            return error;
        if (!idOut)
            break;
    }
    return kErrorSuccess;
}

uint32_t RegistryTree::addChild(int64_t parent, std::string_view name, int64_t& idOut) {
    idOut = 0;
    if (uint32_t error = database_.beforeChange())
        return error;
    RegistryStatement add =
        database_.statement("INSERT INTO registry_keys(parent, name, folded) VALUES(?1, ?2, ?3)");
    add.bind(1, parent).bind(2, name).bind(3, RegistryNames::fold(name));
    if (uint32_t error = add.run())
        return error;
    idOut = database_.lastInsertId();
    return kErrorSuccess;
}

uint32_t RegistryTree::createPath(int64_t start, const std::vector<std::string>& components, int64_t& idOut,
                                  bool& createdOut) {
    idOut = start;
    createdOut = false;
    for (const std::string& component : components) {
        int64_t parent = idOut;
        if (uint32_t error = findChild(parent, component, idOut))
            return error;
        createdOut = idOut == 0;
        if (createdOut)
            if (uint32_t error = addChild(parent, component, idOut))
                return error;
    }
    return kErrorSuccess;
}

uint32_t RegistryTree::countChildren(int64_t key, uint32_t& countOut) {
    return countRows(database_, "SELECT count(*) FROM registry_keys WHERE parent = ?1", key, countOut);
}

uint32_t RegistryTree::countValues(int64_t key, uint32_t& countOut) {
    return countRows(database_, "SELECT count(*) FROM registry_values WHERE key = ?1", key, countOut);
}

uint32_t RegistryTree::childAt(int64_t key, uint32_t index, std::string& nameOut, bool& found) {
    RegistryStatement child = database_.statement(
        "SELECT name FROM registry_keys WHERE parent = ?1 ORDER BY folded LIMIT 1 OFFSET ?2");
    child.bind(1, key).bind(2, static_cast<int64_t>(index));
    uint32_t error = child.step(found);
    if (found)
        nameOut = child.textAt(0);
    return error;
}

uint32_t RegistryTree::removeKey(int64_t key) {
    if (uint32_t error = database_.beforeChange())
        return error;
    RegistryStatement values = database_.statement("DELETE FROM registry_values WHERE key = ?1");
    if (uint32_t error = values.bind(1, key).run())
        return error;
    if (uint32_t error = database_.beforeChange())
        return error;
    RegistryStatement row = database_.statement("DELETE FROM registry_keys WHERE id = ?1");
    return row.bind(1, key).run();
}

uint32_t RegistryTree::findValue(int64_t key, std::string_view name, RegValue& valueOut, bool& found) {
    RegistryStatement find =
        database_.statement("SELECT type, data FROM registry_values WHERE key = ?1 AND folded = ?2");
    find.bind(1, key).bind(2, RegistryNames::fold(name));
    uint32_t error = find.step(found);
    if (found) {
        valueOut.type = static_cast<uint32_t>(find.integerAt(0));
        std::span<const uint8_t> data = find.blobAt(1);
        valueOut.data.assign(data.begin(), data.end());
    }
    return error;
}

uint32_t RegistryTree::writeValue(int64_t key, std::string_view name, uint32_t type,
                                  std::span<const uint8_t> data) {
    if (uint32_t error = database_.beforeChange())
        return error;
    RegistryStatement write = database_.statement(
        "INSERT INTO registry_values(key, name, folded, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
        " ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data");
    write.bind(1, key).bind(2, name).bind(3, RegistryNames::fold(name)).bind(4, static_cast<int64_t>(type));
    write.bindBlob(5, data);
    return write.run();
}

uint32_t RegistryTree::removeValue(int64_t key, std::string_view name, bool& found) {
    found = false;
    if (uint32_t error = database_.beforeChange())
        return error;
    RegistryStatement remove =
        database_.statement("DELETE FROM registry_values WHERE key = ?1 AND folded = ?2");
    remove.bind(1, key).bind(2, RegistryNames::fold(name));
    if (uint32_t error = remove.run())
        return error;
    found = database_.changes() > 0;
    return kErrorSuccess;
}

uint32_t RegistryTree::valueAt(int64_t key, uint32_t index, std::string& nameOut, RegValue* valueOut,
                               bool& found) {
    RegistryStatement value = database_.statement(
        "SELECT name, type, data FROM registry_values WHERE key = ?1 ORDER BY rowid LIMIT 1 OFFSET ?2");
    value.bind(1, key).bind(2, static_cast<int64_t>(index));
    uint32_t error = value.step(found);
    if (!found)
        return error;
    nameOut = value.textAt(0);
    if (valueOut) {
        valueOut->type = static_cast<uint32_t>(value.integerAt(1));
        std::span<const uint8_t> data = value.blobAt(2);
        valueOut->data.assign(data.begin(), data.end());
    }
    return error;
}

} // namespace Platform
