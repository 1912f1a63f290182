// The registry store on the system's own registry (RegXxxW). A key stays a value (root, path, view): each
// call opens the key by its path with the view's access flag (KEY_WOW64_64KEY or KEY_WOW64_32KEY) and
// closes it again, so that nothing has to be closed by the caller.
#include "platform/Registry.h"

#include "platform/ErrorCodes.h"
#include "platform/RegistryNames.h"
#include "platform/win32/Text.h"

#include <windows.h>

#include <mutex>

namespace Platform {

struct RegistryStore::Impl {
    std::mutex lock;
    RegistryFaultHook faultHook;
    unsigned writes = 0;
};

namespace {

using Win32::narrow;
using Win32::widen;

HKEY rootHandle(RegistryRoot root) {
    switch (root) {
    case RegistryRoot::ClassesRoot:
        return HKEY_CLASSES_ROOT;
    case RegistryRoot::CurrentUser:
        return HKEY_CURRENT_USER;
    case RegistryRoot::LocalMachine:
        return HKEY_LOCAL_MACHINE;
    case RegistryRoot::Users:
        return HKEY_USERS;
    }
    return HKEY_LOCAL_MACHINE;
}

REGSAM viewFlag(RegistryView view) {
    return view == RegistryView::Wow32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
}

// The path of `subKey` below `base`: 161 for an empty component or a leading '\' (one trailing '\' is
// allowed).
uint32_t joinedPath(const RegKey& base, std::string_view subKey, std::string& pathOut) {
    std::vector<std::string> components;
    if (!subKey.empty()) {
        if (subKey.front() == '\\')
            return kErrorBadPathname;
        if (subKey.back() == '\\')
            subKey.remove_suffix(1);
        if (uint32_t error = RegistryNames::splitPath(subKey, components))
            return error;
    }
    std::string path = base.path;
    for (const std::string& component : components) {
        if (component.empty())
            return kErrorBadPathname;
        if (!path.empty())
            path += '\\';
        path += component;
    }
    pathOut = std::move(path);
    return kErrorSuccess;
}

// An open key, closed when it goes.
class OpenKey {
public:
    OpenKey() = default;
    ~OpenKey() {
        if (handle_ && !isRoot_)
            ::RegCloseKey(handle_);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    // Opens the key itself; a key whose path is gone gives 1018, as a handle of a deleted key does.
    uint32_t open(const RegKey& key, REGSAM access) {
        if (key.path.empty()) {
            handle_ = rootHandle(key.root);
            isRoot_ = true;
            return kErrorSuccess;
        }
        const LONG result = ::RegOpenKeyExW(rootHandle(key.root), widen(key.path).c_str(), 0,
                                            access | viewFlag(key.view), &handle_);
        if (result == ERROR_FILE_NOT_FOUND)
            return kErrorKeyDeleted;
        return static_cast<uint32_t>(result);
    }

    HKEY handle() const { return handle_; }

private:
    HKEY handle_ = nullptr;
    bool isRoot_ = false;
};

bool isProtectedLevel(const RegKey& key) {
    return key.root == RegistryRoot::LocalMachine || key.root == RegistryRoot::Users;
}

size_t componentCount(const std::string& path) {
    if (path.empty())
        return 0;
    size_t count = 1;
    for (char c : path)
        count += c == '\\';
    return count;
}

} // namespace

RegistryStore::RegistryStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

RegistryStore::~RegistryStore() = default;

uint32_t RegistryStore::open(const std::string&, const RegistryUser& user, std::unique_ptr<RegistryStore>& storeOut) {
    if (!user.sid.empty() && user.sid.find('\\') != std::string::npos)
        return kErrorInvalidParameter;
    storeOut.reset(new RegistryStore(std::make_unique<Impl>()));
    return kErrorSuccess;
}

uint32_t RegistryStore::openKey(const RegKey& base, std::string_view subKey, RegistryView view, RegKey& keyOut) {
    RegKey key{base.root, {}, view};
    if (uint32_t error = joinedPath(base, subKey, key.path))
        return error;
    OpenKey opened;
    if (uint32_t error = opened.open(key, KEY_READ))
        return error == kErrorKeyDeleted ? kErrorFileNotFound : error;
    keyOut = std::move(key);
    return kErrorSuccess;
}

uint32_t RegistryStore::createKey(const RegKey& base, std::string_view subKey, RegistryView view, RegKey& keyOut,
                                  bool* createdOut) {
    if (createdOut)
        *createdOut = false;
    RegKey key{base.root, {}, view};
    if (uint32_t error = joinedPath(base, subKey, key.path))
        return error;
    if (key.path.empty()) {
        keyOut = std::move(key);
        return kErrorSuccess;
    }
    std::lock_guard guard(impl_->lock);
    if (impl_->faultHook)
        if (uint32_t error = impl_->faultHook(impl_->writes++))
            return error;
    // A new key directly below HKEY_LOCAL_MACHINE or HKEY_USERS is a hive, which no program creates.
    if (isProtectedLevel(key) && componentCount(key.path) == 1 && !keyExists(key, {}, view))
        return kErrorAccessDenied;
    HKEY handle = nullptr;
    DWORD disposition = 0;
    const LONG result = ::RegCreateKeyExW(rootHandle(key.root), widen(key.path).c_str(), 0, nullptr, 0,
                                          KEY_READ | KEY_WRITE | viewFlag(view), nullptr, &handle, &disposition);
    if (result != ERROR_SUCCESS)
        return static_cast<uint32_t>(result);
    ::RegCloseKey(handle);
    if (createdOut)
        *createdOut = disposition == REG_CREATED_NEW_KEY;
    keyOut = std::move(key);
    return kErrorSuccess;
}

bool RegistryStore::keyExists(const RegKey& base, std::string_view subKey, RegistryView view) {
    RegKey key;
    return openKey(base, subKey, view, key) == kErrorSuccess;
}

uint32_t RegistryStore::queryValue(const RegKey& key, std::string_view name, RegValue& valueOut) {
    OpenKey opened;
    if (uint32_t error = opened.open(key, KEY_QUERY_VALUE))
        return error;
    const std::wstring wideName = widen(name);
    for (;;) {
        DWORD type = 0, size = 0;
        LONG result = ::RegQueryValueExW(opened.handle(), wideName.c_str(), nullptr, &type, nullptr, &size);
        if (result != ERROR_SUCCESS)
            return static_cast<uint32_t>(result);
        std::vector<uint8_t> data(size);
        result = ::RegQueryValueExW(opened.handle(), wideName.c_str(), nullptr, &type, data.data(), &size);
        if (result == ERROR_MORE_DATA)
            continue; // it grew in between
        if (result != ERROR_SUCCESS)
            return static_cast<uint32_t>(result);
        data.resize(size);
        valueOut.type = type;
        valueOut.data = std::move(data);
        return kErrorSuccess;
    }
}

uint32_t RegistryStore::queryValue(const RegKey& key, std::string_view name, uint32_t* typeOut, uint8_t* data,
                                   uint32_t* sizeInOut) {
    if (data && !sizeInOut)
        return kErrorInvalidParameter;
    RegValue value;
    if (uint32_t error = queryValue(key, name, value))
        return error;
    if (typeOut)
        *typeOut = value.type;
    if (!sizeInOut)
        return kErrorSuccess;
    const uint32_t needed = static_cast<uint32_t>(value.data.size());
    if (data && *sizeInOut < needed) {
        *sizeInOut = needed;
        return kErrorMoreData;
    }
    if (data && needed)
        std::copy(value.data.begin(), value.data.end(), data);
    *sizeInOut = needed;
    return kErrorSuccess;
}

uint32_t RegistryStore::setValue(const RegKey& key, std::string_view name, uint32_t type,
                                 std::span<const uint8_t> data) {
    if (data.size() > 0xFFFFFFFEull)
        return kErrorInvalidParameter;
    std::lock_guard guard(impl_->lock);
    if (impl_->faultHook)
        if (uint32_t error = impl_->faultHook(impl_->writes++))
            return error;
    OpenKey opened;
    if (uint32_t error = opened.open(key, KEY_SET_VALUE))
        return error;
    return static_cast<uint32_t>(::RegSetValueExW(opened.handle(), widen(name).c_str(), 0, type, data.data(),
                                                  static_cast<DWORD>(data.size())));
}

uint32_t RegistryStore::deleteValue(const RegKey& key, std::string_view name) {
    std::lock_guard guard(impl_->lock);
    if (impl_->faultHook)
        if (uint32_t error = impl_->faultHook(impl_->writes++))
            return error;
    OpenKey opened;
    if (uint32_t error = opened.open(key, KEY_SET_VALUE))
        return error;
    return static_cast<uint32_t>(::RegDeleteValueW(opened.handle(), widen(name).c_str()));
}

uint32_t RegistryStore::enumKey(const RegKey& key, uint32_t index, std::string& nameOut) {
    OpenKey opened;
    if (uint32_t error = opened.open(key, KEY_ENUMERATE_SUB_KEYS))
        return error;
    wchar_t name[256];
    DWORD length = 256;
    const LONG result = ::RegEnumKeyExW(opened.handle(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result != ERROR_SUCCESS)
        return static_cast<uint32_t>(result);
    nameOut = narrow(std::wstring_view(name, length));
    return kErrorSuccess;
}

uint32_t RegistryStore::enumValue(const RegKey& key, uint32_t index, std::string& nameOut, RegValue* valueOut) {
    OpenKey opened;
    if (uint32_t error = opened.open(key, KEY_QUERY_VALUE))
        return error;
    DWORD longestName = 0, longestData = 0;
    LONG result = ::RegQueryInfoKeyW(opened.handle(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     &longestName, &longestData, nullptr, nullptr);
    if (result != ERROR_SUCCESS)
        return static_cast<uint32_t>(result);
    std::wstring name(longestName + 1, L'\0');
    std::vector<uint8_t> data(longestData);
    DWORD nameLength = longestName + 1, type = 0, size = longestData;
    result = ::RegEnumValueW(opened.handle(), index, name.data(), &nameLength, nullptr, &type,
                             valueOut ? data.data() : nullptr, valueOut ? &size : nullptr);
    if (result != ERROR_SUCCESS)
        return static_cast<uint32_t>(result);
    nameOut = narrow(std::wstring_view(name.data(), nameLength));
    if (valueOut) {
        data.resize(size);
        valueOut->type = type;
        valueOut->data = std::move(data);
    }
    return kErrorSuccess;
}

uint32_t RegistryStore::queryInfoKey(const RegKey& key, RegKeyInfo& infoOut) {
    OpenKey opened;
    if (uint32_t error = opened.open(key, KEY_QUERY_VALUE))
        return error;
    DWORD subKeys = 0, values = 0;
    const LONG result = ::RegQueryInfoKeyW(opened.handle(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr,
                                           &values, nullptr, nullptr, nullptr, nullptr);
    if (result != ERROR_SUCCESS)
        return static_cast<uint32_t>(result);
    infoOut.subKeyCount = subKeys;
    infoOut.valueCount = values;
    return kErrorSuccess;
}

uint32_t RegistryStore::deleteKey(const RegKey& base, std::string_view subKey, RegistryView view) {
    RegKey key{base.root, {}, view};
    if (uint32_t error = joinedPath(base, subKey, key.path))
        return error;
    if (key.path.empty() || (isProtectedLevel(key) && componentCount(key.path) == 1))
        return kErrorAccessDenied;
    std::lock_guard guard(impl_->lock);
    if (impl_->faultHook)
        if (uint32_t error = impl_->faultHook(impl_->writes++))
            return error;
    RegKeyInfo info;
    if (uint32_t error = queryInfoKey(key, info))
        return error == kErrorKeyDeleted ? kErrorFileNotFound : error;
    if (info.subKeyCount > 0)
        return kErrorAccessDenied;
    return static_cast<uint32_t>(
        ::RegDeleteKeyExW(rootHandle(key.root), widen(key.path).c_str(), viewFlag(view), 0));
}

void RegistryStore::setFaultHook(RegistryFaultHook hook) {
    std::lock_guard guard(impl_->lock);
    impl_->faultHook = std::move(hook);
    impl_->writes = 0;
}

} // namespace Platform
