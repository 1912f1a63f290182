#include "actions/WinRegistryKeys.h"

#include <cstring>

#include "core/RegistryKey.h"
#include "core/Utf.h"
#include "platform/ErrorCodes.h"

namespace WinRegistryOperations {

bool normaliseKeyPath(const char* path, std::string& out, bool trimEnds) {
    out.clear();
    if (!path)
        return false;
    out.reserve(std::strlen(path));
    for (const char* next = path; *next; ++next) {
        const bool separator = *next == '/' || *next == '\\';
        if (separator && !out.empty() && out.back() == '\\')
            continue;
        out.push_back(separator ? '\\' : *next);
    }
    if (trimEnds) {
        if (!out.empty() && out.back() == '\\')
            out.pop_back();
        if (!out.empty() && out.front() == '\\')
            out.erase(0, 1);
    }
    return out.size() <= kMaxKeyPath;
}

uint32_t openRegistryKey(Platform::RegistryRoot root, std::string_view path, bool view32,
                         std::shared_ptr<Platform::RegistryStore>& storeOut, Platform::RegKey& keyOut) {
    if (const uint32_t code = KUtils::currentRegistry(storeOut))
        return code;
    const Platform::RegistryView view =
        view32 ? Platform::RegistryView::Wow32 : Platform::RegistryView::Default;
    return storeOut->openKey(Platform::RegKey::rootKey(root), path, view, keyOut);
}

uint32_t listSubkeyNames(Platform::RegistryStore& store, const Platform::RegKey& key,
                         std::vector<std::string>& namesOut) {
    namesOut.clear();
    Platform::RegKeyInfo info;
    if (const uint32_t code = store.queryInfoKey(key, info))
        return code;
    namesOut.reserve(info.subKeyCount);
    std::string name;
    for (uint32_t index = 0; index < info.subKeyCount; ++index) {
        if (store.enumKey(key, index, name) != Platform::kErrorSuccess)
            continue;
        if (KUtils::utf8ToWide(name.c_str(), nullptr, 0) > kMaxSubkeyName)
            continue;
        namesOut.push_back(name);
    }
    return Platform::kErrorSuccess;
}

void copyTextCut(char* buffer, size_t size, std::string_view text) {
    if (!buffer || size == 0)
        return;
    size_t length = text.size() < size - 1 ? text.size() : size - 1;
    // Back off to the start of a sequence that the cut would split.
    if (length < text.size()) {
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

} // namespace WinRegistryOperations
