#include "app/MtlLibDirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/RegistryKey.h"
#include "core/SystemDirectoriesShell.h"
#include "core/SystemUtilsEnvironment.h"
#include "platform/RegistryData.h"
#include "tests/support/TemporaryMachine.h"

namespace {

constexpr const char* kKey = "Software\\Tarvo Group\\Kelp Material Library";

class MtlLibDirectory : public TemporaryMachine {
protected:
    void TearDown() override {
        KUtils::setEnvVariable(kMtlLibDirVariable, nullptr);
        TemporaryMachine::TearDown();
    }

    void storeValue(uint32_t type, const std::vector<uint8_t>& data) {
        std::shared_ptr<Platform::RegistryStore> registry;
        ASSERT_EQ(KUtils::currentRegistry(registry), 0u);
        Platform::RegKey key;
        ASSERT_EQ(registry->createKey(Platform::RegKey::rootKey(Platform::RegistryRoot::CurrentUser), kKey,
                                      Platform::RegistryView::Default, key),
                  0u);
        ASSERT_EQ(registry->setValue(key, kMtlLibValueName, type, data), 0u);
    }

    // The stored directory, or the error's text.
    std::string stored() {
        KUtils::ErrorRecord* error = nullptr;
        PString* path = nullptr;
        getMTLLibDir(error, path);
        const std::string text = error ? KUtils::getErrorString(error) : PString::text(path);
        KUtils::releaseError(error);
        PString::release(path);
        return text;
    }

    std::string proposed(int32_t& source) {
        KUtils::ErrorRecord* error = nullptr;
        PString* path = nullptr;
        EXPECT_EQ(getPathToMTLLib(error, path, source), nullptr);
        const std::string text = PString::text(path) ? PString::text(path) : "<none>";
        PString::release(path);
        return text;
    }
};

TEST_F(MtlLibDirectory, AStoredDirectoryIsReadBack) {
    KUtils::ErrorRecord* error = nullptr;
    EXPECT_EQ(setPathToMTLLib(error, "C:\\Materials\\Kelp Ünïcode"), nullptr);
    EXPECT_EQ(stored(), "C:\\Materials\\Kelp Ünïcode");
    int32_t source = -1;
    EXPECT_EQ(proposed(source), "C:\\Materials\\Kelp Ünïcode");
    EXPECT_EQ(source, kMtlLibDirRegistry);
}

TEST_F(MtlLibDirectory, TheEnvironmentWinsOverTheRegistry) {
    KUtils::ErrorRecord* error = nullptr;
    setPathToMTLLib(error, "C:\\Stored");
    KUtils::setEnvVariable(kMtlLibDirVariable, "D:\\From Environment");
    int32_t source = -1;
    EXPECT_EQ(proposed(source), "D:\\From Environment");
    EXPECT_EQ(source, kMtlLibDirEnvironment);
}

TEST_F(MtlLibDirectory, WithoutAStoredValueTheDocumentsFolderIsProposed) {
    EXPECT_EQ(stored().rfind("[getMTLLibDir] -1: getRegKeyHandle: (2) ", 0), 0u) << stored();
    storeValue(Platform::kRegDword, {1, 0, 0, 0});
    std::shared_ptr<Platform::RegistryStore> registry;
    ASSERT_EQ(KUtils::currentRegistry(registry), 0u);
    Platform::RegKey key;
    ASSERT_EQ(openMtlLibRegKey(false, key), 0u);
    ASSERT_EQ(registry->deleteValue(key, kMtlLibValueName), 0u);
    EXPECT_EQ(stored(), "[getMTLLibDir] -1: Unexpected registry key (len=0, type=0)");
    PString* documents = nullptr;
    ASSERT_EQ(KUtils::getShellFolderPath(KUtils::kCsidlPersonal, documents), 0u);
    int32_t source = -1;
    EXPECT_EQ(proposed(source), std::string(PString::text(documents)) + "\\Kelp Material Library");
    EXPECT_EQ(source, kMtlLibDirDocuments);
    PString::release(documents);
}

TEST_F(MtlLibDirectory, AValueOfAnotherTypeOrTooLongIsRefused) {
    const std::vector<uint8_t> expandable = Platform::registryString("%TEMP%\\Kelp");
    storeValue(Platform::kRegExpandSz, expandable);
    EXPECT_EQ(stored(), "[getMTLLibDir] -1: Unexpected registry key (len=" + std::to_string(expandable.size()) +
                            ", type=2)");
    const std::vector<uint8_t> longText = Platform::registryString(std::string(2100, 'a'));
    storeValue(Platform::kRegSz, longText);
    EXPECT_EQ(stored(), "[getMTLLibDir] -1: Unexpected registry key (len=4202, type=1)");
}

} // namespace
