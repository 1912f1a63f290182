#include "actions/WinRegistryOperations.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Environment.h"
#include "tests/actions/RegistryTestMachine.h"

using namespace WinRegistryOperations;

class RegistryMatch : public RegistryTestMachine {
protected:
    void SetUp() override {
        RegistryTestMachine::SetUp();
        // Enumerated in name order: Product 1, Product 10, Product 2, Product 3, ProductX.
        setString(Root::LocalMachine, "SOFTWARE\\Vendor\\Product 1", "Path", "C:\\One");
        setString(Root::LocalMachine, "SOFTWARE\\Vendor\\Product 10", "Path", "C:\\Ten");
        setString(Root::LocalMachine, "SOFTWARE\\Vendor\\Product 10", "Edition", "");
        setString(Root::LocalMachine, "SOFTWARE\\Vendor\\Product 2", "Path", "C:\\Two");
        setString(Root::LocalMachine, "SOFTWARE\\Vendor\\Product 2", "Edition", "Standard");
        setString(Root::LocalMachine, "SOFTWARE\\Vendor\\Product 3", "Path", "C:\\Three");
        setString(Root::LocalMachine, "SOFTWARE\\Vendor\\Product 3", "Edition", "Professional");
        setValue(Root::LocalMachine, "SOFTWARE\\Vendor\\Product 3", "Level", Platform::kRegDword,
                 Platform::registryDword(3));
        setValue(Root::LocalMachine, "SOFTWARE\\Vendor\\ProductX", "Path", Platform::kRegExpandSz,
                 Platform::registryString("%TARVO_MATCH_ROOT%\\X"));
        createKey(Root::LocalMachine, "SOFTWARE\\Empty");
    }

    // The text read, or the error chain's text.
    std::string match(const char* key, const char* matchKey, const char* value,
                      const char* matchValueName = nullptr, const char* matchValue = nullptr,
                      const char* place = "HKEY_LOCAL_MACHINE") {
        KUtils::ErrorRecord* error = nullptr;
        PString* result = nullptr;
        KUtils::ErrorRecord* returned =
            getWinRegStrMatch(error, result, place, key, matchKey, value, matchValueName, matchValue);
        EXPECT_EQ(returned, error);
        code_ = KUtils::getErrorCode(error);
        if (error) {
            EXPECT_EQ(result, nullptr);
            return takeErrorText(error);
        }
        std::string text = PString::text(result);
        PString::release(result);
        return text;
    }

    int32_t code_ = 0;
};

TEST_F(RegistryMatch, TheWholeNameMustMatchAndTheFirstInOrderIsTaken) {
    EXPECT_EQ(match("SOFTWARE\\Vendor", "Product [0-9]+", "Path"), "C:\\One");
    EXPECT_EQ(match("SOFTWARE/Vendor/", "Product [23]", "Path"), "C:\\Two");
    // A match of the start of the name only does not count.
    EXPECT_EQ(match("SOFTWARE\\Vendor", "Product", "Path"),
              "[WinRegistryOperations::getWinRegStrMatch] 2: Matching key does not exist");
    // Case-sensitive.
    EXPECT_EQ(match("SOFTWARE\\Vendor", "product 2", "Path"),
              "[WinRegistryOperations::getWinRegStrMatch] 2: Matching key does not exist");
}

TEST_F(RegistryMatch, TheValueTestPassesOverCandidatesWithoutAMatchingValue) {
    // Product 1 has no Edition, Product 10's is empty, Product 2's does not match.
    EXPECT_EQ(match("SOFTWARE\\Vendor", "Product.*", "Path", "Edition", "Pro.*"), "C:\\Three");
    EXPECT_EQ(match("SOFTWARE\\Vendor", "Product.*", "Path", "Edition", ".+"), "C:\\Two");
    EXPECT_EQ(match("SOFTWARE\\Vendor", "Product.*", "Path", "Edition", "Enterprise"),
              "[WinRegistryOperations::getWinRegStrMatch] 2: Matching key does not exist");
    // With only the value name the test is off: the first name match.
    EXPECT_EQ(match("SOFTWARE\\Vendor", "Product.*", "Path", "Edition", ""), "C:\\One");
    EXPECT_EQ(match("SOFTWARE\\Vendor", "Product.*", "Path", "Edition", nullptr), "C:\\One");
}

TEST_F(RegistryMatch, AnExpandableValueIsExpanded) {
    Platform::setEnvironmentVariable("TARVO_MATCH_ROOT", "D:\\Tools");
    EXPECT_EQ(match("SOFTWARE\\Vendor", "ProductX", "Path"), "D:\\Tools\\X");
    Platform::setEnvironmentVariable("TARVO_MATCH_ROOT", "");
}

TEST_F(RegistryMatch, FailuresCarryTheirCodesAndMessages) {
    struct Case {
        const char* place;
        const char* key;
        const char* matchKey;
        const char* value;
        int32_t code;
        const char* text;
    };
    const Case cases[] = {
        {"HKEY_LOCAL_MACHINE", "", "P.*", "Path", -1,
         "[WinRegistryOperations::getWinRegStrMatch] -1: Registry place and key name are requried"},
        {"", "SOFTWARE\\Vendor", "P.*", "Path", -1,
         "[WinRegistryOperations::getWinRegStrMatch] -1: Registry place and key name are requried"},
        {"HKEY_LOCAL_MACHINE", "SOFTWARE\\Vendor", nullptr, "Path", -1,
         "[WinRegistryOperations::getWinRegStrMatch] -1: Registry place and key name are requried"},
        {"HKLM", "SOFTWARE\\Vendor", "P.*", "Path", -2,
         "[WinRegistryOperations::getWinRegStrMatch] -2: Invalid registry place specified (HKLM)"},
        {"HKEY_LOCAL_MACHINE", "SOFTWARE\\Empty", ".*", "Path", 2,
         "[WinRegistryOperations::getWinRegStrMatch] 2: Matching key does not exist"},
        {"HKEY_LOCAL_MACHINE", "SOFTWARE\\Vendor", "Product 3", "Level", 1,
         "[WinRegistryOperations::getWinRegStrMatch] 1: Could not read string from value: Level"},
        {"HKEY_LOCAL_MACHINE", "SOFTWARE\\Nobody", ".*", "Path", 2,
         "[KUtils::RegistryKey::open] 2: Failed to open registry sub key: SOFTWARE\\Nobody"},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(match(entry.key, entry.matchKey, entry.value, nullptr, nullptr, entry.place), entry.text);
        EXPECT_EQ(code_, entry.code) << entry.text;
    }
    // A missing value of the chosen subkey comes back as its reader reported it.
    EXPECT_EQ(match("SOFTWARE\\Vendor", "Product 2", "Missing").rfind("[KUtils::readRegistryValue] 2:", 0),
              0u);
}

TEST_F(RegistryMatch, AnExpressionThatDoesNotCompileIsAnErrorNotACrash) {
    EXPECT_EQ(
        match("SOFTWARE\\Vendor", "Product (", "Path")
            .rfind(
                "[WinRegistryOperations::getWinRegStrMatch] -3: Invalid regular expression for the key name",
                0),
        0u);
    EXPECT_EQ(
        match("SOFTWARE\\Vendor", "Product.*", "Path", "Edition", "[")
            .rfind("[WinRegistryOperations::getWinRegStrMatch] -3: Invalid regular expression for the value",
                   0),
        0u);
}

TEST_F(RegistryMatch, AValueOfAnyLengthIsMatchedWithoutExhaustingTheStack) {
    const std::string longValue(4 << 20, 'a');
    setString(Root::LocalMachine, "SOFTWARE\\Vendor\\Product 1", "Edition", (longValue + "b").c_str());
    EXPECT_EQ(match("SOFTWARE\\Vendor", "Product.*", "Path", "Edition", "(a|c)*b"), "C:\\One");
    EXPECT_EQ(match("SOFTWARE\\Vendor", "Product.*", "Path", "Edition", "a*(ab)?b"), "C:\\One");
    EXPECT_EQ(match("SOFTWARE\\Vendor", "Product 1", "Path", "Edition", "(a+)+c"),
              "[WinRegistryOperations::getWinRegStrMatch] 2: Matching key does not exist");
}
