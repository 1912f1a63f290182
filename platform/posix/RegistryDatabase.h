// The SQLite connection behind the registry store: opening in WAL mode with a busy timeout, prepared
// statements kept for reuse with bound parameters only, transactions, the fault hook of the writes, and the
// translation of SQLite's result codes to Windows error codes.
#pragma once

#include "platform/Registry.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform {

uint32_t sqliteResultToWin32(int result);

class RegistryDatabase;

// One step through a prepared statement. It is reset and its bindings cleared when the object ends, so a
// statement never holds its read position (or a lock) beyond its use.
class RegistryStatement {
public:
    // `prepareError` is the failure of preparing `statement` (then null), reported by the first step.
    RegistryStatement(RegistryDatabase& database, sqlite3_stmt* statement, uint32_t prepareError);
    ~RegistryStatement();
    RegistryStatement(const RegistryStatement&) = delete;
    RegistryStatement& operator=(const RegistryStatement&) = delete;

    RegistryStatement& bind(int index, int64_t number);
    RegistryStatement& bind(int index, std::string_view text);
    RegistryStatement& bindBlob(int index, std::span<const uint8_t> bytes);

    // Runs to the next row: ERROR_SUCCESS with `hasRow` telling whether there is one, or the error.
    uint32_t step(bool& hasRow);
    // Runs a statement that gives no rows.
    uint32_t run();

    int64_t integerAt(int column);
    std::string textAt(int column);
    std::span<const uint8_t> blobAt(int column);

private:
    RegistryDatabase& database_;
    sqlite3_stmt* statement_;
    uint32_t error_;
};

class RegistryDatabase {
public:
    RegistryDatabase() = default;
    ~RegistryDatabase();
    RegistryDatabase(const RegistryDatabase&) = delete;
    RegistryDatabase& operator=(const RegistryDatabase&) = delete;

    uint32_t open(const std::string& hostPath);

    // The statement for `sql`, prepared once per connection. A failed preparation is reported by the
    // statement's first step.
    RegistryStatement statement(const char* sql);
    uint32_t execute(const char* sql);

    // Asks the fault hook before a change; a non-zero answer fails the change.
    uint32_t beforeChange();
    void setFaultHook(RegistryFaultHook hook) { faultHook_ = std::move(hook); }
    void startCall() { changeCount_ = 0; }

    int64_t lastInsertId() const;
    int changes() const;
    // Ends an open transaction without its changes; nothing when none is open.
    void rollback();

    // Notes a failure of SQLite with its message in the debug output; returns its Windows code.
    uint32_t fail(int result, std::string_view during);

private:
    uint32_t useWriteAheadLog();

    sqlite3* connection_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
    RegistryFaultHook faultHook_;
    unsigned changeCount_ = 0;
};

// A transaction of one call: BEGIN IMMEDIATE for a write, a deferred BEGIN (one snapshot) for a read.
// Rolled back when it ends uncommitted.
class RegistryTransaction {
public:
    RegistryTransaction(RegistryDatabase& database, bool write);
    ~RegistryTransaction();
    RegistryTransaction(const RegistryTransaction&) = delete;
    RegistryTransaction& operator=(const RegistryTransaction&) = delete;

    uint32_t beginResult() const { return beginResult_; }
    uint32_t commit();

private:
    RegistryDatabase& database_;
    bool write_;
    uint32_t beginResult_;
    bool open_ = false;
};

} // namespace Platform
