// Helpers of the registry key, proxy and system directory tests: a temporary machine with writers of its
// registry, and readers of error chains and texts that release what they read.
#pragma once

#include "core/ErrorChain.h"
#include "core/PString.h"
#include "platform/ErrorCodes.h"
#include "platform/Registry.h"
#include "platform/RegistryData.h"
#include "tests/support/TemporaryMachine.h"

#include <memory>
#include <span>
#include <string>

namespace RegistryKeyTesting {

// The text of a chain; the chain is released.
inline std::string takeErrorText(KUtils::ErrorRecord*& error) {
    PString* text = KUtils::getErrorText(error);
    std::string result = PString::text(text) ? PString::text(text) : "";
    PString::release(text);
    KUtils::releaseError(error);
    return result;
}

// The text of a handle ("<null>" for none); the handle is released.
inline std::string takeText(PString*& handle) {
    std::string result = PString::text(handle) ? PString::text(handle) : "<null>";
    PString::release(handle);
    return result;
}

class RegistryMachine : public TemporaryMachine {
protected:
    void SetUp() override {
        TemporaryMachine::SetUp();
        ASSERT_EQ(machine_->registry(store_), Platform::kErrorSuccess);
    }
    void TearDown() override {
        store_.reset();
        TemporaryMachine::TearDown();
    }

    Platform::RegKey createKey(Platform::RegistryRoot root, const std::string& path,
                               Platform::RegistryView view = Platform::RegistryView::Default) {
        Platform::RegKey key;
        EXPECT_EQ(store_->createKey(Platform::RegKey::rootKey(root), path, view, key),
                  Platform::kErrorSuccess)
            << path;
        return key;
    }
    void setValue(Platform::RegistryRoot root, const std::string& path, const std::string& name,
                  uint32_t type, std::span<const uint8_t> data) {
        EXPECT_EQ(store_->setValue(createKey(root, path), name, type, data), Platform::kErrorSuccess) << name;
    }
    void setUserValue(const std::string& path, const std::string& name, uint32_t type,
                      std::span<const uint8_t> data) {
        setValue(Platform::RegistryRoot::CurrentUser, path, name, type, data);
    }

    std::shared_ptr<Platform::RegistryStore> store_;
};

} // namespace RegistryKeyTesting
