// Registry writes of the installation actions: keys created with a count of the levels made, values
// encoded by their type name and written, values deleted, and keys deleted level by level.
#include "actions/WinRegistryOperations.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "actions/WinRegistryKeys.h"
#include "core/RegistryKey.h"
#include "platform/ErrorCodes.h"
#include "platform/RegistryData.h"

namespace WinRegistryOperations {

namespace {

std::vector<std::string> keyComponents(const std::string& path) {
    std::vector<std::string> components;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

std::string joinComponents(const std::vector<std::string>& components, size_t count) {
    std::string path;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            path += '\\';
        path += components[i];
    }
    return path;
}

// Creates the key with its missing parents in one transaction (all or nothing) and counts the levels
// that were missing. Since a new key has no subkeys, the missing levels are always the deepest ones.
uint32_t createKeyLevels(Platform::RegistryStore& store, Platform::RegistryRoot root, const std::string& path,
                         int32_t& createdOut, Platform::RegKey& keyOut) {
    createdOut = 0;
    const Platform::RegKey rootKey = Platform::RegKey::rootKey(root);
    const std::vector<std::string> components = keyComponents(path);
    if (components.empty())
        return Platform::kErrorBadPathname;
    size_t existing = components.size();
    while (existing > 0 &&
           !store.keyExists(rootKey, joinComponents(components, existing), Platform::RegistryView::Default))
        --existing;
    if (const uint32_t code = store.createKey(rootKey, path, Platform::RegistryView::Default, keyOut))
        return code;
    createdOut = static_cast<int32_t>(components.size() - existing);
    return Platform::kErrorSuccess;
}

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Leading and trailing blanks and a "0x" prefix allowed; at most 32 bits.
bool parseDword(const char* text, uint32_t& number) {
    const char* end = text + std::strlen(text);
    while (text < end && isBlank(*text))
        ++text;
    while (end > text && isBlank(end[-1]))
        --end;
    if (end - text > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text += 2;
    const std::from_chars_result read = std::from_chars(text, end, number, 16);
    return read.ec == std::errc() && read.ptr == end && text != end;
}

bool parseBinary(const std::string& text, std::vector<uint8_t>& bytes) {
    if (text.size() % 2 != 0)
        return false;
    bytes.clear();
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        uint8_t byte = 0;
        const char* pair = text.data() + i;
        // from_chars takes a sign; a byte is two digits only.
        const std::from_chars_result read = std::from_chars(pair, pair + 2, byte, 16);
        if (read.ec != std::errc() || read.ptr != pair + 2 || pair[0] == '-' || pair[0] == '+')
            return false;
        bytes.push_back(byte);
    }
    return true;
}

// The root, the normalised path and the registry of a write; the registry's code (161 for a path it
// cannot take), or -1 for a null argument or an invalid place.
struct WriteTarget {
    Platform::RegistryRoot root = Platform::RegistryRoot::LocalMachine;
    std::string path;
    std::shared_ptr<Platform::RegistryStore> store;
};

int32_t prepareWrite(const char* place, const char* path, WriteTarget& target) {
    const std::optional<Platform::RegistryRoot> root = parseRegistryPlace(place);
    if (!root || !path)
        return -1;
    target.root = *root;
    if (!normaliseKeyPath(path, target.path, true))
        return static_cast<int32_t>(Platform::kErrorBadPathname);
    return static_cast<int32_t>(KUtils::currentRegistry(target.store));
}

} // namespace

bool encodeWinRegData(const char* type, const char* data, uint32_t& typeOut, std::vector<uint8_t>& bytesOut) {
    if (!data)
        return false;
    const std::string name = type ? type : "REG_SZ";
    if (name == "REG_SZ") {
        typeOut = Platform::kRegSz;
        bytesOut = Platform::registryString(data);
        return true;
    }
    if (name == "REG_DWORD") {
        uint32_t number = 0;
        if (!parseDword(data, number))
            return false;
        typeOut = Platform::kRegDword;
        bytesOut = Platform::registryDword(number);
        return true;
    }
    if (name == "REG_BINARY") {
        typeOut = Platform::kRegBinary;
        return parseBinary(data, bytesOut);
    }
    return false;
}

int32_t createWinRegKey(const char* place, const char* path) {
    WriteTarget target;
    if (prepareWrite(place, path, target) != 0 || target.path.empty())
        return 0;
    if (target.store->keyExists(Platform::RegKey::rootKey(target.root), target.path, Platform::RegistryView::Default))
        return 0;
    int32_t created = 0;
    Platform::RegKey key;
    return createKeyLevels(*target.store, target.root, target.path, created, key) == Platform::kErrorSuccess
               ? created
               : 0;
}

int32_t setWinRegValue(const char* place, const char* path, const char* type, const char* valueName,
                       const char* data, int32_t& createdOut) {
    createdOut = 0;
    if (!parseRegistryPlace(place) || !path || !valueName || !data)
        return -1;
    uint32_t valueType = 0;
    std::vector<uint8_t> bytes;
    if (!encodeWinRegData(type, data, valueType, bytes))
        return static_cast<int32_t>(Platform::kErrorInvalidData);
    WriteTarget target;
    if (const int32_t code = prepareWrite(place, path, target))
        return code;
    Platform::RegKey key;
    uint32_t code = target.store->openKey(Platform::RegKey::rootKey(target.root), target.path,
                                          Platform::RegistryView::Default, key);
    if (code == Platform::kErrorFileNotFound)
        code = createKeyLevels(*target.store, target.root, target.path, createdOut, key);
    if (code != Platform::kErrorSuccess)
        return static_cast<int32_t>(code);
    code = target.store->setValue(key, valueName, valueType, bytes);
    if (code != Platform::kErrorSuccess && createdOut > 0) {
        // Keys made only to hold the value go again with it.
        deleteWinRegKey(place, target.path.c_str(), static_cast<uint32_t>(createdOut));
        createdOut = 0;
    }
    return static_cast<int32_t>(code);
}

int32_t deleteWinRegValue(const char* place, const char* path, const char* valueName) {
    WriteTarget target;
    if (!valueName)
        return -1;
    if (const int32_t code = prepareWrite(place, path, target))
        return code;
    Platform::RegKey key;
    uint32_t code = target.store->openKey(Platform::RegKey::rootKey(target.root), target.path,
                                          Platform::RegistryView::Default, key);
    if (code == Platform::kErrorSuccess)
        code = target.store->deleteValue(key, valueName);
    return static_cast<int32_t>(code);
}

int32_t deleteWinRegKey(const char* place, const char* path, uint32_t count) {
    WriteTarget target;
    const int32_t prepared = prepareWrite(place, path, target);
    if (prepared == -1 || count == 0)
        return -1;
    if (prepared != 0)
        return 0;
    const std::vector<std::string> components = keyComponents(target.path);
    if (components.size() < count)
        return 0;
    int32_t deleted = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const std::string key = joinComponents(components, components.size() - i);
        if (target.store->deleteKey(Platform::RegKey::rootKey(target.root), key, Platform::RegistryView::Default) ==
            Platform::kErrorSuccess)
            ++deleted;
    }
    return deleted;
}

} // namespace WinRegistryOperations
