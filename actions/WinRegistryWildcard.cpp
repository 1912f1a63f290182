// Value reads through key patterns with wildcards, and the search of subkeys by a value.
#include "actions/WinRegistryOperations.h"

#include <cstring>
#include <string>
#include <vector>

#include "actions/WinRegistryKeys.h"
#include "platform/ErrorCodes.h"
#include "platform/RegistryData.h"

namespace WinRegistryOperations {

namespace {

bool appendRecord(RegistryKeyRecordList& list, const std::string& path, size_t scanPosition) {
    if (path.size() > kMaxKeyPath || !list.setCount(list.count + 1))
        return false;
    RegistryKeyRecord& record = list[list.count - 1];
    record.set(path.c_str(), nullptr);
    record.scanPosition = static_cast<uint16_t>(scanPosition);
    return true;
}

// The position of the first wildcard at or after the record's scan position, or npos.
size_t nextWildcard(const RegistryKeyRecord& record, char wildcard) {
    const std::string_view path(record.path);
    if (record.scanPosition >= path.size())
        return std::string_view::npos;
    return path.find(wildcard, record.scanPosition);
}

bool anyWildcardLeft(const RegistryKeyRecordList& list, char wildcard) {
    for (const RegistryKeyRecord& record : list) {
        if (nextWildcard(record, wildcard) != std::string_view::npos)
            return true;
    }
    return false;
}

// One pass: every record present at its start is replaced by its expansion. A record is taken out by moving
// the last record into its place, which puts the last match of an expansion first. When no record of this
// pass was appended behind the ones still to expand, the moved record is one of those and is expanded next
// at the same position.
void expandPass(Platform::RegistryRoot root, RegistryKeyRecordList& list, char wildcard, bool view32) {
    int32_t pending = list.count;
    int32_t index = 0;
    while (index < pending) {
        const RegistryKeyRecord current = list[index];
        expandWinRegWildcard(root, current, list, wildcard, view32);
        const int32_t last = list.count - 1;
        if (last != index)
            list[index] = list[last];
        list.count = last;
        if (last >= pending) {
            ++index;
        } else {
            --pending;
        }
    }
}

} // namespace

void expandWinRegWildcard(Platform::RegistryRoot root, const RegistryKeyRecord& record,
                          RegistryKeyRecordList& list, char wildcard, bool view32) {
    const std::string path(record.path);
    const size_t position = nextWildcard(record, wildcard);
    if (position == std::string::npos) {
        appendRecord(list, path, path.size());
        return;
    }
    const std::string rest = path.substr(position + 1);
    const std::string before = path.substr(0, position);
    // The text before the wildcard in its component is a prefix of the names; with no separator before it
    // the names are those of the root's subkeys.
    const size_t separator = before.rfind('\\');
    const std::string parent =
        separator == std::string::npos ? std::string() : before.substr(0, separator + 1);
    const std::string prefix = separator == std::string::npos ? before : before.substr(separator + 1);

    std::shared_ptr<Platform::RegistryStore> store;
    Platform::RegKey parentKey;
    const std::string_view parentPath =
        parent.empty() ? std::string_view() : std::string_view(parent).substr(0, parent.size() - 1);
    if (openRegistryKey(root, parentPath, view32, store, parentKey) != Platform::kErrorSuccess)
        return;
    std::vector<std::string> names;
    if (listSubkeyNames(*store, parentKey, names) != Platform::kErrorSuccess)
        return;
    for (const std::string& name : names) {
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        appendRecord(list, parent + name + rest, parent.size() + name.size());
    }
}

int32_t getWinRegValue(const char* place, const char* keyPattern, const char* valueName, char* buffer,
                       int32_t size, const char* preferredKey, char wildcard, bool view32) {
    if (!place || !keyPattern || !valueName || !buffer || size < 1)
        return -1;
    int32_t result = 1;
    if (preferredKey && *preferredKey) {
        result = getWinRegStr(place, preferredKey, valueName, buffer, size, false);
        if (result == 0)
            return 0;
    }
    const std::optional<Platform::RegistryRoot> root = parseRegistryPlace(place);
    if (!root)
        return -1;
    std::string pattern;
    if (!normaliseKeyPath(keyPattern, pattern))
        return static_cast<int32_t>(Platform::kErrorBadPathname);

    RegistryKeyRecordList candidates(100);
    if (!appendRecord(candidates, pattern, 0))
        return static_cast<int32_t>(Platform::kErrorNotEnoughMemory);
    do {
        expandPass(*root, candidates, wildcard, view32);
    } while (anyWildcardLeft(candidates, wildcard));

    for (const RegistryKeyRecord& candidate : candidates) {
        result = readKeyValueAsText(*root, candidate.path, valueName, buffer, size, view32);
        if (result == 0)
            return 0;
    }
    return result;
}

int32_t findWinRegKeysByValue(PStringArray& keysOut, const char* place, const char* key,
                              const char* valueName, const char* expected, bool view32) {
    const std::optional<Platform::RegistryRoot> root = parseRegistryPlace(place);
    std::string path;
    if (!root || !key || !valueName || !expected || !normaliseKeyPath(key, path, true))
        return 0;
    std::shared_ptr<Platform::RegistryStore> store;
    Platform::RegKey parent;
    if (openRegistryKey(*root, path, view32, store, parent) != Platform::kErrorSuccess)
        return 0;
    std::vector<std::string> names;
    if (listSubkeyNames(*store, parent, names) != Platform::kErrorSuccess)
        return 0;

    const std::vector<uint8_t> wanted = Platform::registryString(expected);
    int32_t found = 0;
    for (const std::string& name : names) {
        const std::string subkeyPath = path.empty() ? name : path + "\\" + name;
        if (subkeyPath.size() > kMaxKeyPath)
            continue;
        Platform::RegKey subkey;
        Platform::RegValue value;
        if (store->openKey(parent, name, Platform::RegistryView::Default, subkey) !=
                Platform::kErrorSuccess ||
            store->queryValue(subkey, valueName, value) != Platform::kErrorSuccess)
            continue;
        if (value.type != Platform::kRegSz || value.data.empty())
            continue;
        // Compared as UTF-16 up to the stored text's NUL, exactly.
        const std::string text = Platform::registryStringText(value.data);
        if (Platform::registryString(text) != wanted)
            continue;
        PString* fullPath = nullptr;
        PString::fromText(fullPath, subkeyPath.c_str());
        if (!fullPath || !keysOut.setCount(keysOut.count + 1)) {
            PString::release(fullPath);
            break;
        }
        PString::moveAssign(keysOut[keysOut.count - 1], fullPath);
        ++found;
    }
    return found;
}

} // namespace WinRegistryOperations
