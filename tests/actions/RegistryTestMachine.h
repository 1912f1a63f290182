// Helpers of the registry look-up and Wini tests: a temporary machine with writers of its registry.
#pragma once

#include "core/ErrorChain.h"
#include "core/PString.h"
#include "platform/ErrorCodes.h"
#include "platform/Registry.h"
#include "platform/RegistryData.h"
#include "tests/support/TemporaryMachine.h"

#include <memory>
#include <string>
#include <vector>

// Gives a test direct access to the temporary machine's registry. SetUp fetches store_ from the
// machine; the writers build on each other, setString calling setValue, which calls createKey, so
// a test can write a value without creating its key first.
class RegistryTestMachine : public TemporaryMachine {
protected:
    using Root = Platform::RegistryRoot;
    using View = Platform::RegistryView;

    void SetUp() override {
        TemporaryMachine::SetUp();
        // The base set-up has to run first, because it provides machine_. A fatal failure here
        // makes the test body be skipped, so tests can use store_ unchecked.
        ASSERT_EQ(machine_->registry(store_), Platform::kErrorSuccess);
    }
    void TearDown() override {
        // The store is let go before the base class takes the machine down.
        store_.reset();
        TemporaryMachine::TearDown();
    }

    Platform::RegKey createKey(Root root, const std::string& path, View view = View::Default) {
        Platform::RegKey key;
        // EXPECT is used because ASSERT cannot return from a function with a result; after a
        // failure the test goes on with the key as it stands.
        EXPECT_EQ(store_->createKey(Platform::RegKey::rootKey(root), path, view, key),
                  Platform::kErrorSuccess)
            << path;
        return key;
    }
    void setValue(Root root, const std::string& path, const std::string& name, uint32_t type,
                  const std::vector<uint8_t>& data, View view = View::Default) {
        EXPECT_EQ(store_->setValue(createKey(root, path, view), name, type, data), Platform::kErrorSuccess)
            << path << " " << name;
    }
    void setString(Root root, const std::string& path, const std::string& name, const std::string& text,
                   View view = View::Default) {
        setValue(root, path, name, Platform::kRegSz, Platform::registryString(text), view);
    }

    // The text of a chain ("No error" for none); the chain is released.
    static std::string takeErrorText(KUtils::ErrorRecord*& error) {
        PString* text = KUtils::getErrorText(error);
        // The characters are copied before the text is released; a null text becomes an empty
        // string.
        std::string result = PString::text(text) ? PString::text(text) : "";
        PString::release(text);
        KUtils::releaseError(error);
        return result;
    }

    std::shared_ptr<Platform::RegistryStore> store_;
};
