#include "core/RegistryKey.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Environment.h"
#include "tests/core/RegistryKeyTestSupport.h"

namespace {

using namespace RegistryKeyTesting;
using KUtils::ErrorRecord;
using KUtils::RegistryKey;
using KUtils::RegistryValue;
using Platform::RegistryRoot;

using RegistryKeyObjects = RegistryMachine;
using RegistryValues = RegistryMachine;

constexpr const char* kTestKey = "Software\\Tarvo Test";

TEST_F(RegistryKeyObjects, OpeningNeedsASubKeyPathAndAnOpenOrPredefinedBase) {
    const RegistryKey empty;
    const RegistryKey currentUser(RegistryRoot::CurrentUser);
    struct Case {
        const RegistryKey* base;
        const char* subKey;
        std::string expected;
    } cases[] = {
        {&empty, nullptr, "[KUtils::RegistryKey::open] -1: Can not key with empty sub key path"},
        {&empty, "", "[KUtils::RegistryKey::open] -1: Can not key with empty sub key path"},
        {&currentUser, "", "[KUtils::RegistryKey::open] -1: Can not key with empty sub key path"},
        {&empty, "Environment",
         "[KUtils::RegistryKey::open] -2: Can not open a key with invalid base key (not opened or is not "
         "predefined)"},
        {&currentUser, "Software\\Missing",
         "[KUtils::RegistryKey::open] 2: Failed to open registry sub key: Software\\Missing"},
    };
    for (const Case& test : cases) {
        RegistryKey key;
        ErrorRecord* error = nullptr;
        EXPECT_EQ(key.open(error, *test.base, test.subKey, RegistryKey::kRead), error);
        EXPECT_EQ(takeErrorText(error), test.expected) << (test.subKey ? test.subKey : "(null)");
        EXPECT_FALSE(key.isOpen());
    }
}

TEST_F(RegistryKeyObjects, AnOpenedKeyServesAsBaseAndClosesWithoutTouchingItsRoot) {
    createKey(RegistryRoot::CurrentUser, std::string(kTestKey) + "\\Inner");
    const RegistryKey currentUser(RegistryRoot::CurrentUser);
    EXPECT_TRUE(currentUser.isPredefined());
    EXPECT_EQ(currentUser.openMode(), 0u);

    RegistryKey outer;
    ErrorRecord* error = nullptr;
    ASSERT_EQ(outer.open(error, currentUser, kTestKey, RegistryKey::kRead | RegistryKey::kWrite), nullptr);
    EXPECT_EQ(outer.openMode(), RegistryKey::kRead | RegistryKey::kWrite);
    EXPECT_FALSE(outer.isPredefined());
    RegistryKey inner;
    ASSERT_EQ(inner.open(error, outer, "Inner", RegistryKey::kRead), nullptr);
    EXPECT_EQ(inner.handle().root, RegistryRoot::CurrentUser);
    EXPECT_EQ(inner.handle().path, "Software\\Tarvo Test\\Inner");

    // A key may open a subkey of itself; the key it had is given up.
    ASSERT_EQ(outer.open(error, outer, "Inner", RegistryKey::kRead), nullptr);
    EXPECT_EQ(outer.handle().path, inner.handle().path);

    outer.close();
    EXPECT_EQ(outer.openMode(), 0u);
    EXPECT_EQ(outer.open(error, outer, "Inner", RegistryKey::kRead), error);
    EXPECT_EQ(KUtils::getErrorCode(error), -2);
    KUtils::releaseError(error);
}

TEST_F(RegistryKeyObjects, TheView32BitOpensTheRedirectedKey) {
    setValue(RegistryRoot::LocalMachine, "SOFTWARE\\WOW6432Node\\Tarvo", "Where", Platform::kRegSz,
             Platform::registryString("32-bit"));
    setValue(RegistryRoot::LocalMachine, "SOFTWARE\\Tarvo", "Where", Platform::kRegSz,
             Platform::registryString("64-bit"));
    const RegistryKey localMachine(RegistryRoot::LocalMachine);
    for (uint32_t view : {0u, RegistryKey::kView32}) {
        RegistryKey key;
        RegistryValue value;
        PString* text = nullptr;
        ErrorRecord* error = nullptr;
        ASSERT_EQ(key.open(error, localMachine, "SOFTWARE\\Tarvo", RegistryKey::kRead | view), nullptr);
        ASSERT_EQ(KUtils::readRegistryValue(error, key, "Where", value), nullptr);
        ASSERT_EQ(KUtils::getRegistryString(value, text), 0);
        EXPECT_EQ(takeText(text), view ? "32-bit" : "64-bit");
    }
}

// Reads `name` of the test key into `value`; the chain's text, empty on success.
std::string readTestValue(const char* name, RegistryValue& value, uint32_t mode = RegistryKey::kRead) {
    const RegistryKey currentUser(RegistryRoot::CurrentUser);
    RegistryKey key;
    ErrorRecord* error = nullptr;
    if (key.open(error, currentUser, kTestKey, mode))
        return takeErrorText(error);
    if (KUtils::readRegistryValue(error, key, name, value))
        return takeErrorText(error);
    return "";
}

TEST_F(RegistryValues, EveryTypeIsReadWithItsSizeAndData) {
    const std::vector<uint8_t> binary = {0, 1, 2, 0xfe, 0xff};
    const std::vector<uint8_t> multi = Platform::registryMultiString({"one", "two"});
    setUserValue(kTestKey, "Text", Platform::kRegSz, Platform::registryString("C:\\Data \xc3\xa9t\xc3\xa9"));
    setUserValue(kTestKey, "Binary", Platform::kRegBinary, binary);
    setUserValue(kTestKey, "Dword", Platform::kRegDword, Platform::registryDword(0x12345678));
    setUserValue(kTestKey, "Qword", Platform::kRegQword, Platform::registryQword(0x1122334455667788ULL));
    setUserValue(kTestKey, "Multi", Platform::kRegMultiSz, multi);
    setUserValue(kTestKey, "None", Platform::kRegNone, {});
    setUserValue(kTestKey, "", Platform::kRegSz, Platform::registryString("default"));

    RegistryValue value;
    ASSERT_EQ(readTestValue("Text", value), "");
    EXPECT_EQ(value.type, Platform::kRegSz);
    EXPECT_EQ(value.size, Platform::registryString("C:\\Data \xc3\xa9t\xc3\xa9").size());
    PString* text = nullptr;
    ASSERT_EQ(KUtils::getRegistryString(value, text), 0);
    EXPECT_EQ(takeText(text), "C:\\Data \xc3\xa9t\xc3\xa9");
    uint32_t number = 7;
    EXPECT_EQ(KUtils::getRegistryDword(value, number), 1);
    EXPECT_EQ(number, 7u);

    // Each read replaces what the value held before.
    ASSERT_EQ(readTestValue("Binary", value), "");
    EXPECT_EQ(value.type, Platform::kRegBinary);
    ASSERT_EQ(value.size, binary.size());
    EXPECT_EQ(std::vector<uint8_t>(value.data, value.data + value.size), binary);
    EXPECT_EQ(KUtils::getRegistryString(value, text), 1);
    EXPECT_EQ(text, nullptr);

    ASSERT_EQ(readTestValue("Dword", value), "");
    EXPECT_EQ(value.type, Platform::kRegDword);
    EXPECT_EQ(value.size, 4u);
    EXPECT_EQ(value.data, nullptr);
    EXPECT_EQ(KUtils::getRegistryDword(value, number), 0);
    EXPECT_EQ(number, 0x12345678u);

    ASSERT_EQ(readTestValue("Qword", value), "");
    EXPECT_EQ(value.type, Platform::kRegQword);
    EXPECT_EQ(value.size, 8u);
    EXPECT_EQ(value.inlineValue, 0x1122334455667788ULL);
    EXPECT_EQ(KUtils::getRegistryDword(value, number), 1);

    ASSERT_EQ(readTestValue("Multi", value), "");
    EXPECT_EQ(value.type, Platform::kRegMultiSz);
    ASSERT_EQ(value.size, multi.size());
    EXPECT_EQ(std::vector<uint8_t>(value.data, value.data + value.size), multi);

    ASSERT_EQ(readTestValue("None", value), "");
    EXPECT_EQ(value.type, Platform::kRegNone);
    EXPECT_EQ(value.size, 0u);
    EXPECT_EQ(value.data, nullptr);

    for (const char* defaultName : {"", static_cast<const char*>(nullptr)}) {
        ASSERT_EQ(readTestValue(defaultName, value), "");
        ASSERT_EQ(KUtils::getRegistryString(value, text), 0);
        EXPECT_EQ(takeText(text), "default");
    }
}

TEST_F(RegistryValues, AStringStoredWithoutItsNulStillEndsInOne) {
    const uint8_t unterminated[] = {'a', 0, 'b', 0};
    setUserValue(kTestKey, "Bare", Platform::kRegSz, unterminated);
    setUserValue(kTestKey, "Empty", Platform::kRegSz, {});
    RegistryValue value;
    ASSERT_EQ(readTestValue("Bare", value), "");
    ASSERT_EQ(value.size, 4u);
    ASSERT_NE(value.data, nullptr);
    EXPECT_EQ(value.data[4], 0);
    EXPECT_EQ(value.data[5], 0);
    PString* text = nullptr;
    ASSERT_EQ(KUtils::getRegistryString(value, text), 0);
    EXPECT_EQ(takeText(text), "ab");

    ASSERT_EQ(readTestValue("Empty", value), "");
    EXPECT_EQ(value.size, 0u);
    ASSERT_EQ(KUtils::getRegistryString(value, text), 0);
    EXPECT_EQ(takeText(text), "");
}

TEST_F(RegistryValues, AnExpandableStringHasItsReferencesExpanded) {
    ASSERT_EQ(Platform::setEnvironmentVariable("TARVO_REGISTRY_TEST_DIR", "C:\\Tools"), 0u);
    setUserValue(kTestKey, "Expand", Platform::kRegExpandSz,
                 Platform::registryString("%TARVO_REGISTRY_TEST_DIR%\\bin;%TARVO_REGISTRY_UNSET%"));
    setUserValue(kTestKey, "Plain", Platform::kRegSz, Platform::registryString("%TARVO_REGISTRY_TEST_DIR%"));
    RegistryValue value;
    PString* text = nullptr;
    ASSERT_EQ(readTestValue("Expand", value), "");
    ASSERT_EQ(KUtils::getRegistryString(value, text), 0);
    EXPECT_EQ(takeText(text), "C:\\Tools\\bin;%TARVO_REGISTRY_UNSET%");
    ASSERT_EQ(KUtils::expandEnvironmentStrings(value, text), 0);
    EXPECT_EQ(takeText(text), "C:\\Tools\\bin;%TARVO_REGISTRY_UNSET%");

    ASSERT_EQ(readTestValue("Plain", value), "");
    ASSERT_EQ(KUtils::expandEnvironmentStrings(value, text), 0);
    EXPECT_EQ(takeText(text), "%TARVO_REGISTRY_TEST_DIR%");
    Platform::setEnvironmentVariable("TARVO_REGISTRY_TEST_DIR", "");
}

TEST_F(RegistryValues, AFailedReadNamesTheValueAndLeavesTheOldOne) {
    setUserValue(kTestKey, "Kept", Platform::kRegSz, Platform::registryString("kept"));
    // A number stored with more bytes than a QWORD would overrun the inline field.
    setUserValue(kTestKey, "Oversized", Platform::kRegDword, std::vector<uint8_t>(12, 1));
    RegistryValue value;
    ASSERT_EQ(readTestValue("Kept", value), "");

    EXPECT_EQ(
        readTestValue("Missing", value),
        "[KUtils::readRegistryValue] 2: Error in registry value query of Missing ((2) The system cannot "
        "find the file specified.)");
    EXPECT_EQ(
        readTestValue("Oversized", value),
        "[KUtils::readRegistryValue] 234: Error in registry value read of Oversized ((234) More data is "
        "available.)");
    EXPECT_EQ(readTestValue("Kept", value, RegistryKey::kWrite),
              "[KUtils::readRegistryValue] -1: Invalid registry key");
    EXPECT_EQ(value.type, Platform::kRegSz);
    PString* text = nullptr;
    ASSERT_EQ(KUtils::getRegistryString(value, text), 0);
    EXPECT_EQ(takeText(text), "kept");

    // A predefined root was never opened by its object, so it cannot be read.
    const RegistryKey currentUser(RegistryRoot::CurrentUser);
    ErrorRecord* error = nullptr;
    EXPECT_EQ(KUtils::readRegistryValue(error, currentUser, "Kept", value), error);
    EXPECT_EQ(KUtils::getErrorCode(error), -1);
    KUtils::releaseError(error);
}

TEST(RegistryValueText, AStringTypeWithoutDataHasNoText) {
    RegistryValue value;
    value.type = Platform::kRegExpandSz;
    PString* text = nullptr;
    EXPECT_EQ(KUtils::getRegistryString(value, text), 2);
    EXPECT_EQ(text, nullptr);
    value.type = Platform::kRegDword;
    EXPECT_EQ(KUtils::getRegistryString(value, text), 1);
}

} // namespace
