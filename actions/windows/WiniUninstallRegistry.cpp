// The queries of the uninstall registration: whether a product has an Uninstall entry, the entries of one
// publisher, a product's uninstall string and the action-log path that string names.
#include "actions/windows/Wini.h"

#include <cstring>
#include <span>
#include <string>

#include "actions/WinRegistryKeys.h"
#include "actions/WinRegistryOperations.h"
#include "core/RegistryKey.h"
#include "platform/ErrorCodes.h"
#include "platform/RegistryData.h"

namespace {

constexpr int32_t kProductNameSize = 512;

// The entry's key below the root; the name is a key name, so a '/' in it stays a character of the name.
std::string entryPath(const char* name) {
    return std::string(Wini::kUninstallKey) + "\\" + name;
}

// The last component of a key path.
const char* lastComponent(const char* path) {
    const char* separator = std::strrchr(path, '\\');
    return separator ? separator + 1 : path;
}

// Reads the REG_SZ UninstallString of the entry below one root: true when read.
bool readUninstallString(Platform::RegistryRoot root, const std::string& entry, bool use32BitView,
                         char* buffer, int32_t size, bool& entryMissing) {
    std::shared_ptr<Platform::RegistryStore> store;
    Platform::RegKey key;
    const uint32_t opened = WinRegistryOperations::openRegistryKey(root, entry, use32BitView, store, key);
    entryMissing = opened == Platform::kErrorFileNotFound;
    if (opened != Platform::kErrorSuccess)
        return false;
    Platform::RegValue value;
    if (store->queryValue(key, "UninstallString", value) != Platform::kErrorSuccess ||
        value.type != Platform::kRegSz)
        return false;
    WinRegistryOperations::copyTextCut(buffer, static_cast<size_t>(size),
                                       Platform::registryStringText(value.data));
    return true;
}

// Where the action-log argument of an uninstall command starts and the quote that ends it; null when the
// command has no -uninstall= followed by a quote.
const char* findLogArgument(const char* command, char& quote) {
    static constexpr char kArgument[] = "-uninstall=";
    for (const char* found = std::strstr(command, kArgument); found;
         found = std::strstr(found + 1, kArgument)) {
        const char next = found[sizeof kArgument - 1];
        if (next == '"' || next == '\'') {
            quote = next;
            return found + sizeof kArgument;
        }
    }
    return nullptr;
}

} // namespace

bool Wini::hasUninstallEntry(const char* name, bool use32BitView) {
    char productName[kProductNameSize];
    if (!name) {
        if (getProductName(productName, sizeof productName) != 0)
            return false;
        name = productName;
    }
    // An empty name would reach the Uninstall key itself.
    if (!*name)
        return false;
    std::shared_ptr<Platform::RegistryStore> store;
    Platform::RegKey key;
    return WinRegistryOperations::openRegistryKey(productRoot(), entryPath(name), use32BitView, store, key) ==
           Platform::kErrorSuccess;
}

int32_t Wini::findRegisteredApplications(PStringArray* names, const char* filter, const char* publisher,
                                         uint32_t flags) {
    if (!publisher)
        return 0;
    PStringArray keys(16);
    WinRegistryOperations::findWinRegKeysByValue(keys, productRootPlace(), kUninstallKey, "Publisher",
                                                 publisher, (flags & kView32Flag) != 0);
    int32_t count = 0;
    for (PString* key : keys) {
        const char* name = lastComponent(PString::text(key));
        if (filter && *filter && !std::strstr(name, filter))
            continue;
        ++count;
        if (!names || !names->setCount(names->count + 1))
            continue;
        PString::fromText((*names)[names->count - 1], name);
    }
    return count;
}

int32_t Wini::countPublisherApplications() {
    return findRegisteredApplications(nullptr, nullptr, kPublisher, 0);
}

bool Wini::getUninstallString(const char* name, char* buffer, int32_t size, bool use32BitView) {
    if (!buffer || size < 1)
        return false;
    buffer[0] = '\0';
    char productName[kProductNameSize];
    if (!name) {
        if (getProductName(productName, sizeof productName) != 0)
            return false;
        name = productName;
    }
    if (!*name)
        return false;
    const std::string entry = entryPath(name);
    bool entryMissing = false;
    if (!isMachineWide())
        return readUninstallString(Platform::RegistryRoot::CurrentUser, entry, use32BitView, buffer, size,
                                   entryMissing);
    if (readUninstallString(Platform::RegistryRoot::LocalMachine, entry, use32BitView, buffer, size,
                            entryMissing))
        return true;
    return entryMissing && readUninstallString(Platform::RegistryRoot::CurrentUser, entry, use32BitView,
                                               buffer, size, entryMissing);
}

bool Wini::getUninstallCommandLine(const char* name, char* buffer, int32_t size) {
    if (!name || !buffer || size < 1)
        return false;
    buffer[0] = '\0';
    char command[kUninstallStringSize];
    if (!getUninstallString(name, command, sizeof command, false))
        return false;
    char quote = '"';
    const char* start = findLogArgument(command, quote);
    if (!start)
        return false;
    const char* end = std::strchr(start, quote);
    const size_t length = end ? static_cast<size_t>(end - start) : std::strlen(start);
    WinRegistryOperations::copyTextCut(buffer, static_cast<size_t>(size), std::string_view(start, length));
    return true;
}
