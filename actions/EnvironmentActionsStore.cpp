#include "actions/EnvironmentActionsStore.h"

#include <memory>

#include "core/RegistryKey.h"
#include "platform/ErrorCodes.h"
#include "platform/Registry.h"
#include "platform/RegistryData.h"

namespace EnvironmentStore {

namespace {

Platform::RegistryRoot rootOf(bool machineWide) {
    return machineWide ? Platform::RegistryRoot::LocalMachine : Platform::RegistryRoot::CurrentUser;
}

const char* keyOf(bool machineWide) {
    return machineWide ? kMachineKey : kUserKey;
}

const char* scopeName(bool machineWide) {
    return machineWide ? "machine" : "user";
}

} // namespace

Variable read(bool machineWide, const char* name) {
    Variable variable;
    std::shared_ptr<Platform::RegistryStore> store;
    Platform::RegKey key;
    if (!name || KUtils::currentRegistry(store) != Platform::kErrorSuccess ||
        store->openKey(Platform::RegKey::rootKey(rootOf(machineWide)), keyOf(machineWide),
                       Platform::RegistryView::Default, key) != Platform::kErrorSuccess)
        return variable;
    Platform::RegValue value;
    if (store->queryValue(key, name, value) != Platform::kErrorSuccess ||
        (value.type != Platform::kRegSz && value.type != Platform::kRegExpandSz))
        return variable;
    variable.exists = true;
    variable.type = value.type;
    variable.text = Platform::registryStringText(value.data);
    return variable;
}

uint32_t typeFor(const std::string& text, bool expandable) {
    if (expandable)
        return Platform::kRegExpandSz;
    if (text.empty())
        return Platform::kRegNone;
    return text.find('%') != std::string::npos ? Platform::kRegExpandSz : Platform::kRegSz;
}

KUtils::ErrorRecord* write(KUtils::ErrorRecord*& error, bool machineWide, const char* name, const std::string& text,
                           uint32_t type) {
    std::shared_ptr<Platform::RegistryStore> store;
    Platform::RegKey key;
    uint32_t code = name ? KUtils::currentRegistry(store) : Platform::kErrorInvalidParameter;
    if (code == Platform::kErrorSuccess)
        code = store->createKey(Platform::RegKey::rootKey(rootOf(machineWide)), keyOf(machineWide),
                                Platform::RegistryView::Default, key);
    if (code == Platform::kErrorSuccess)
        code = store->setValue(key, name, type, Platform::registryString(text));
    if (code != Platform::kErrorSuccess)
        return KUtils::makeError(error, "EnvironmentStore::write", static_cast<int32_t>(code),
                                 "cannot set the %s environment variable %s: %s", scopeName(machineWide),
                                 name ? name : "(null)", Platform::errorText(code));
    return error;
}

KUtils::ErrorRecord* remove(KUtils::ErrorRecord*& error, bool machineWide, const char* name) {
    std::shared_ptr<Platform::RegistryStore> store;
    Platform::RegKey key;
    uint32_t code = name ? KUtils::currentRegistry(store) : Platform::kErrorInvalidParameter;
    if (code == Platform::kErrorSuccess)
        code = store->openKey(Platform::RegKey::rootKey(rootOf(machineWide)), keyOf(machineWide),
                              Platform::RegistryView::Default, key);
    if (code == Platform::kErrorSuccess)
        code = store->deleteValue(key, name);
    if (code == Platform::kErrorFileNotFound)
        code = Platform::kErrorSuccess;
    if (code != Platform::kErrorSuccess)
        return KUtils::makeError(error, "EnvironmentStore::remove", static_cast<int32_t>(code),
                                 "cannot remove the %s environment variable %s: %s", scopeName(machineWide),
                                 name ? name : "(null)", Platform::errorText(code));
    return error;
}

} // namespace EnvironmentStore
