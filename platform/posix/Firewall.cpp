#include "platform/Firewall.h"

#include "platform/ErrorCodes.h"
#include "platform/Machine.h"
#include "platform/Paths.h"
#include "platform/posix/RegistryDatabase.h"

#include <memory>

namespace Platform {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS firewall_applications ("
    " path TEXT PRIMARY KEY COLLATE NOCASE, name TEXT NOT NULL, enabled INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS firewall_ports ("
    " port INTEGER NOT NULL, protocol INTEGER NOT NULL, name TEXT NOT NULL, enabled INTEGER NOT NULL,"
    " PRIMARY KEY (port, protocol));"
    "CREATE TABLE IF NOT EXISTS firewall_service (id INTEGER PRIMARY KEY CHECK (id = 1), running INTEGER NOT "
    "NULL);"
    "INSERT OR IGNORE INTO firewall_service (id, running) VALUES (1, 1);";

bool isKnownProtocol(FirewallProtocol protocol) {
    return protocol == FirewallProtocol::Tcp || protocol == FirewallProtocol::Udp ||
           protocol == FirewallProtocol::Any;
}

bool isValidPort(int32_t port) {
    return port >= 1 && port <= 65535;
}

// One call on the firewall: the database of the current machine opened, its tables made, a transaction.
class FirewallCall {
public:
    // `needsService`: the call fails while the service is off.
    uint32_t begin(bool needsService) {
        std::shared_ptr<Machine> machine = Machine::current();
        if (!machine)
            return kErrorNotReady;
        if (needsService && machine->settings().flag(MachineSetting::kFirewallOff))
            return kErrorServiceNotActive;
        if (uint32_t error = database_.open(machine->databasePath()))
            return error;
        // Every call writes (the tables are made on first use), so it takes the write lock at once: a read
        // that had to upgrade its lock later could not wait for it.
        transaction_ = std::make_unique<RegistryTransaction>(database_, true);
        if (uint32_t error = transaction_->beginResult())
            return error;
        if (uint32_t error = database_.execute(kSchema))
            return error;
        if (!needsService)
            return kErrorSuccess;
        bool running = false;
        if (uint32_t error = serviceRunning(running))
            return error;
        return running ? kErrorSuccess : kErrorServiceNotActive;
    }

    uint32_t serviceRunning(bool& runningOut) {
        RegistryStatement query = database_.statement("SELECT running FROM firewall_service WHERE id = 1");
        bool hasRow = false;
        if (uint32_t error = query.step(hasRow))
            return error;
        runningOut = hasRow && query.integerAt(0) != 0;
        return kErrorSuccess;
    }

    RegistryDatabase& database() { return database_; }
    uint32_t commit() { return transaction_->commit(); }

private:
    // Declared first, so that the transaction ends before the connection closes.
    RegistryDatabase database_;
    std::unique_ptr<RegistryTransaction> transaction_;
};

uint32_t fullApplicationPath(std::string_view imagePath, std::string& fullOut) {
    if (imagePath.empty())
        return kErrorInvalidParameter;
    return fullWindowsPath(imagePath, fullOut);
}

uint32_t queryFlag(const char* sql, std::string_view text, int64_t first, int64_t second, bool useText,
                   bool& flagOut) {
    FirewallCall call;
    if (uint32_t error = call.begin(true))
        return error;
    RegistryStatement query = call.database().statement(sql);
    if (useText)
        query.bind(1, text);
    else
        query.bind(1, first).bind(2, second);
    bool hasRow = false;
    if (uint32_t error = query.step(hasRow))
        return error;
    flagOut = hasRow && query.integerAt(0) != 0;
    return kErrorSuccess;
}

} // namespace

uint32_t addFirewallApplication(std::string_view imagePath, std::string_view name) {
    std::string path;
    if (uint32_t error = fullApplicationPath(imagePath, path))
        return error;
    if (name.empty())
        return kErrorInvalidParameter;
    FirewallCall call;
    if (uint32_t error = call.begin(true))
        return error;
    RegistryStatement insert = call.database().statement(
        "INSERT INTO firewall_applications (path, name, enabled) VALUES (?1, ?2, 1)"
        " ON CONFLICT (path) DO UPDATE SET name = excluded.name, enabled = 1 WHERE enabled = 0");
    if (uint32_t error = insert.bind(1, std::string_view(path)).bind(2, name).run())
        return error;
    return call.commit();
}

uint32_t removeFirewallApplication(std::string_view imagePath) {
    std::string path;
    if (uint32_t error = fullApplicationPath(imagePath, path))
        return error;
    FirewallCall call;
    if (uint32_t error = call.begin(true))
        return error;
    RegistryStatement remove = call.database().statement("DELETE FROM firewall_applications WHERE path = ?1");
    if (uint32_t error = remove.bind(1, std::string_view(path)).run())
        return error;
    return call.commit();
}

uint32_t isFirewallApplicationEnabled(std::string_view imagePath, bool& enabledOut) {
    std::string path;
    if (uint32_t error = fullApplicationPath(imagePath, path))
        return error;
    return queryFlag("SELECT enabled FROM firewall_applications WHERE path = ?1", path, 0, 0, true,
                     enabledOut);
}

uint32_t addFirewallPort(int32_t port, FirewallProtocol protocol, std::string_view name) {
    if (!isValidPort(port) || !isKnownProtocol(protocol) || name.empty())
        return kErrorInvalidParameter;
    FirewallCall call;
    if (uint32_t error = call.begin(true))
        return error;
    RegistryStatement insert = call.database().statement(
        "INSERT INTO firewall_ports (port, protocol, name, enabled) VALUES (?1, ?2, ?3, 1)"
        " ON CONFLICT (port, protocol) DO UPDATE SET name = excluded.name, enabled = 1 WHERE enabled = 0");
    insert.bind(1, static_cast<int64_t>(port)).bind(2, static_cast<int64_t>(protocol)).bind(3, name);
    if (uint32_t error = insert.run())
        return error;
    return call.commit();
}

uint32_t removeFirewallPort(int32_t port, FirewallProtocol protocol) {
    if (!isValidPort(port) || !isKnownProtocol(protocol))
        return kErrorInvalidParameter;
    FirewallCall call;
    if (uint32_t error = call.begin(true))
        return error;
    RegistryStatement remove =
        call.database().statement("DELETE FROM firewall_ports WHERE port = ?1 AND protocol = ?2");
    if (uint32_t error =
            remove.bind(1, static_cast<int64_t>(port)).bind(2, static_cast<int64_t>(protocol)).run())
        return error;
    return call.commit();
}

uint32_t isFirewallPortOpen(int32_t port, FirewallProtocol protocol, bool& openOut) {
    if (!isValidPort(port) || !isKnownProtocol(protocol))
        return kErrorInvalidParameter;
    return queryFlag("SELECT enabled FROM firewall_ports WHERE port = ?1 AND protocol = ?2", {}, port,
                     static_cast<int64_t>(protocol), false, openOut);
}

uint32_t setFirewallServiceOn(bool on) {
    FirewallCall call;
    if (uint32_t error = call.begin(false))
        return error;
    RegistryStatement update =
        call.database().statement("UPDATE firewall_service SET running = ?1 WHERE id = 1");
    if (uint32_t error = update.bind(1, static_cast<int64_t>(on ? 1 : 0)).run())
        return error;
    return call.commit();
}

uint32_t isFirewallServiceOn(bool& onOut) {
    std::shared_ptr<Machine> machine = Machine::current();
    if (!machine)
        return kErrorNotReady;
    if (machine->settings().flag(MachineSetting::kFirewallOff)) {
        onOut = false;
        return kErrorSuccess;
    }
    FirewallCall call;
    if (uint32_t error = call.begin(false))
        return error;
    return call.serviceRunning(onOut);
}

} // namespace Platform
