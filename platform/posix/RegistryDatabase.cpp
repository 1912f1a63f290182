/*
 * Runs the registry store's SQL on one SQLite connection and turns SQLite's failures into Windows
 * error codes. `open` must succeed first; `statement` then hands out short-lived wrappers around
 * cached prepared statements, whose first error sticks through later binds and comes out of
 * `step`. A transaction groups such steps and rolls back unless committed. SQLite's own locking is
 * off for the connection, so callers must let only one thread use it at a time.
 */
#include "platform/posix/RegistryDatabase.h"
#include "platform/posix/ServiceFault.h"

#include "platform/DebugOutput.h"
#include "platform/ErrorCodes.h"

#include <sqlite3.h>

#include <chrono>
#include <limits>
#include <thread>

namespace Platform {

namespace {

constexpr int kBusyTimeoutMilliseconds = 5000;

// A zero-length blob must be bound from a non-null pointer, or SQLite stores NULL.
constexpr uint8_t kEmptyBlob[1] = {0};

} // namespace

uint32_t sqliteResultToWin32(int result) {
    // The low byte is the primary code, so extended codes fall in with their family: 517
    // (SQLITE_BUSY_SNAPSHOT) & 0xFF is 5, SQLITE_BUSY.
    switch (result & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return kErrorSuccess;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return kErrorBusy;
    case SQLITE_NOMEM:
    case SQLITE_TOOBIG:
        return kErrorNotEnoughMemory;
    case SQLITE_FULL:
        return kErrorDiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return kErrorAccessDenied;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
        return kErrorRegistryIoFailed;
    default:
        return kErrorBadDb;
    }
}

RegistryStatement::RegistryStatement(RegistryDatabase& database, sqlite3_stmt* statement,
                                     uint32_t prepareError)
    : database_(database), statement_(statement), error_(prepareError) {}

RegistryStatement::~RegistryStatement() {
    if (!statement_)
        return;
    // The sqlite3_stmt lives on in the database's cache. Wrappers for the same SQL share it, so
    // two of them must not be in use at once: ending one resets the other's rows and bindings.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

RegistryStatement& RegistryStatement::bind(int index, int64_t number) {
    if (statement_ && !error_) {
        int result = sqlite3_bind_int64(statement_, index, number);
        if (result != SQLITE_OK)
            error_ = database_.fail(result, "bind");
    }
    return *this;
}

RegistryStatement& RegistryStatement::bind(int index, std::string_view text) {
    if (statement_ && !error_) {
        if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
            error_ = kErrorInvalidParameter;
            return *this;
        }
        // SQLite binds a null pointer as NULL, and an empty string_view may hold one, hence the
        // literal. SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer need not
        // outlive the call.
        int result = sqlite3_bind_text(statement_, index, text.empty() ? "" : text.data(),
                                       static_cast<int>(text.size()), SQLITE_TRANSIENT);
        if (result != SQLITE_OK)
            error_ = database_.fail(result, "bind");
    }
    return *this;
}

RegistryStatement& RegistryStatement::bindBlob(int index, std::span<const uint8_t> bytes) {
    if (statement_ && !error_) {
        if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
            error_ = kErrorNotEnoughMemory;
            return *this;
        }
        const void* data = bytes.empty() ? kEmptyBlob : bytes.data();
        int result =
            sqlite3_bind_blob(statement_, index, data, static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        if (result != SQLITE_OK)
            error_ = database_.fail(result, "bind");
    }
    return *this;
}

uint32_t RegistryStatement::step(bool& hasRow) {
    hasRow = false;
    // A null `statement_` comes with an error from the preparation, so this return also keeps
    // sqlite3_step from a null statement.
    if (error_)
        return error_;
    int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) {
        hasRow = true;
        return kErrorSuccess;
    }
    if (result == SQLITE_DONE)
        return kErrorSuccess;
    error_ = database_.fail(result, sqlite3_sql(statement_));
    return error_;
}

uint32_t RegistryStatement::run() {
    bool hasRow = false;
    return step(hasRow);
}

int64_t RegistryStatement::integerAt(int column) {
    return sqlite3_column_int64(statement_, column);
}

std::string RegistryStatement::textAt(int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    int size = sqlite3_column_bytes(statement_, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// The span points into SQLite's memory and ends with the next step or with this wrapper, so copy
// what must last. NULL and a zero-length blob both give an empty span.
std::span<const uint8_t> RegistryStatement::blobAt(int column) {
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement_, column));
    int size = sqlite3_column_bytes(statement_, column);
    if (!bytes || size <= 0)
        return {};
    return {bytes, static_cast<size_t>(size)};
}

RegistryDatabase::~RegistryDatabase() {
    for (auto& entry : statements_)
        sqlite3_finalize(entry.second);
    if (connection_)
        sqlite3_close_v2(connection_);
}

uint32_t RegistryDatabase::open(const std::string& hostPath) {
    if (hostPath.empty())
        return kErrorInvalidParameter;
    // A relative name is given with "./" so that SQLite never reads it as a "file:" URI.
    std::string name = hostPath.front() == '/' ? hostPath : "./" + hostPath;
    // SQLite usually sets `connection_` even when opening fails; `fail` reads the message from it
    // and the destructor closes it.
    int result = sqlite3_open_v2(name.c_str(), &connection_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result != SQLITE_OK)
        return fail(result, "open");
    sqlite3_busy_timeout(connection_, kBusyTimeoutMilliseconds);

    if (uint32_t error = useWriteAheadLog())
        return error;
    // With the write-ahead log, NORMAL loses no committed write when a process dies, only at a power loss.
    return execute("PRAGMA synchronous=NORMAL");
}

uint32_t RegistryDatabase::useWriteAheadLog() {
    // When processes open a new database at once, switching it to the log may answer "busy" at once instead
    // of waiting through the busy handler; it is tried again until the busy timeout.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMilliseconds);
    int result = SQLITE_OK;
    while (true) {
        result = sqlite3_exec(connection_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if ((result & 0xFF) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (result != SQLITE_OK)
        return fail(result, "PRAGMA journal_mode=WAL");
    RegistryStatement journal = statement("PRAGMA journal_mode");
    bool hasRow = false;
    if (uint32_t error = journal.step(hasRow))
        return error;
    // SQLite can answer success and still keep another journal mode, so the mode is read back.
    // Another mode is only noted, and opening goes on.
    if (!hasRow || journal.textAt(0) != "wal")
        debugOutput("registry store: the database does not keep a write-ahead log\n");
    return kErrorSuccess;
}

RegistryStatement RegistryDatabase::statement(const char* sql) {
    // The cache is keyed by the SQL text, not the pointer, so equal text from two places shares
    // one statement. Entries stay until the connection ends: text built anew for each value would
    // keep growing the cache.
    auto found = statements_.find(std::string_view(sql));
    if (found != statements_.end())
        return RegistryStatement(*this, found->second, kErrorSuccess);
    sqlite3_stmt* prepared = nullptr;
    int result = sqlite3_prepare_v3(connection_, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    if (result != SQLITE_OK || !prepared) {
        sqlite3_finalize(prepared);
        // SQL with nothing to run prepares without error to a null statement; kErrorBadDb makes
        // the wrapper carry an error in that case too.
        return RegistryStatement(*this, nullptr, result != SQLITE_OK ? fail(result, sql) : kErrorBadDb);
    }
    statements_.emplace(sql, prepared);
    return RegistryStatement(*this, prepared, kErrorSuccess);
}

uint32_t RegistryDatabase::execute(const char* sql) {
    int result = sqlite3_exec(connection_, sql, nullptr, nullptr, nullptr);
    return result == SQLITE_OK ? kErrorSuccess : fail(result, sql);
}

// Steps count from 0 within a transaction, as RegistryTransaction's constructor resets the count.
// A hook that answers an error for step 2 thus fails the third change.
uint32_t RegistryDatabase::beforeChange() {
    unsigned step = changeCount_++;
    return faultHook_ ? faultHook_(step) : kErrorSuccess;
}

int64_t RegistryDatabase::lastInsertId() const {
    return sqlite3_last_insert_rowid(connection_);
}

int RegistryDatabase::changes() const {
    return sqlite3_changes(connection_);
}

void RegistryDatabase::rollback() {
    // SQLite may already have ended the transaction by itself after an error such as a full disk;
    // ROLLBACK would then fail, so the autocommit state is asked first.
    if (connection_ && !sqlite3_get_autocommit(connection_))
        execute("ROLLBACK");
}

// Call it right after the failing call, as the message and extended code come from the
// connection's latest one.
uint32_t RegistryDatabase::fail(int result, std::string_view during) {
    std::string line = "registry store: ";
    line += during;
    line += ": ";
    line += connection_ ? sqlite3_errmsg(connection_) : sqlite3_errstr(result);
    line += " (SQLite result " +
            std::to_string(connection_ ? sqlite3_extended_errcode(connection_) : result) + ")\n";
    debugOutput(line);
    return sqliteResultToWin32(result);
}

// BEGIN IMMEDIATE takes the write lock at the start, so a call that reads before it writes waits
// here rather than finding the database busy halfway. If the begin fails, `open_` stays false and
// the destructor does nothing.
RegistryTransaction::RegistryTransaction(RegistryDatabase& database, bool write)
    : database_(database), write_(write), beginResult_(database.execute(write ? "BEGIN IMMEDIATE" : "BEGIN")) {
    open_ = beginResult_ == kErrorSuccess;
    database_.startCall();
}

RegistryTransaction::~RegistryTransaction() {
    if (open_)
        database_.rollback();
}

uint32_t RegistryTransaction::commit() {
    if (write_)
        passChange();
    uint32_t result = database_.execute("COMMIT");
    // After a failed COMMIT `open_` stays true, so the destructor rolls back.
    if (result == kErrorSuccess)
        open_ = false;
    return result;
}

} // namespace Platform
