#include "actions/WinRegistryOperations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Environment.h"
#include "tests/actions/RegistryTestMachine.h"

using namespace WinRegistryOperations;

TEST(RegistryPlace, OnlyTheFourRootNamesAreValid) {
    EXPECT_EQ(parseRegistryPlace("HKEY_CLASSES_ROOT"), Platform::RegistryRoot::ClassesRoot);
    EXPECT_EQ(parseRegistryPlace("HKEY_CURRENT_USER"), Platform::RegistryRoot::CurrentUser);
    EXPECT_EQ(parseRegistryPlace("HKEY_LOCAL_MACHINE"), Platform::RegistryRoot::LocalMachine);
    EXPECT_EQ(parseRegistryPlace("HKEY_USERS"), Platform::RegistryRoot::Users);
    for (const char* invalid : {"hkey_local_machine", "HKLM", "HKEY_LOCAL_MACHINE ", ""})
        EXPECT_FALSE(parseRegistryPlace(invalid)) << invalid;
    EXPECT_FALSE(parseRegistryPlace(nullptr));
}

TEST(RegistryKeyRecord, SetterCutsBothFieldsAndTerminatesThem) {
    RegistryKeyRecord record;
    const std::string longPath(600, 'p');
    const std::string longName(100, 'n');
    copyTextToBuffer64(record, longPath.c_str(), longName.c_str());
    EXPECT_EQ(std::strlen(record.path), 511u);
    EXPECT_EQ(std::strlen(record.name), 63u);
    record.set(nullptr, nullptr);
    EXPECT_STREQ(record.path, "");
    EXPECT_STREQ(record.name, "");
}

namespace {

struct DataCase {
    const char* label;
    uint32_t type;
    std::vector<uint8_t> data;
    int32_t size;
    int32_t result;
    const char* text;
};

} // namespace

TEST(RegistryDataToText, ConvertsEachTypeAsTheTableSays) {
    const DataCase cases[] = {
        {"string", Platform::kRegSz, Platform::registryString("C:\\Data"), 64, 0, "C:\\Data"},
        {"string up to its NUL", Platform::kRegSz, {'a', 0, 0, 0, 'b', 0}, 64, 0, "a"},
        {"string without NUL", Platform::kRegSz, {'a', 0, 'b', 0}, 64, 0, "ab"},
        {"string cut to the buffer", Platform::kRegSz, Platform::registryString("abcdef"), 4, 0, "abc"},
        // "x" and a two-byte character: three bytes do not fit a buffer of 3, the character is not split.
        {"cut at a character", Platform::kRegSz, Platform::registryString("x\xC3\xA9"), 3, 0, "x"},
        {"dword all bits", Platform::kRegDword, Platform::registryDword(0xFFFFFFFFu), 64, 0, "FFFFFFFF"},
        {"dword zero", Platform::kRegDword, Platform::registryDword(0), 64, 0, "0"},
        {"dword no leading zeros", Platform::kRegDword, Platform::registryDword(0x00AB0), 64, 0, "AB0"},
        {"binary", Platform::kRegBinary, {0x0A, 0xFF}, 64, 0, "0aff"},
        {"binary too big for the buffer", Platform::kRegBinary, {0x0A, 0xFF}, 4, -1, ""},
    };
    for (const DataCase& entry : cases) {
        char buffer[64];
        std::memset(buffer, 'z', sizeof buffer);
        EXPECT_EQ(winRegDataToText(buffer, entry.size, entry.data.data(),
                                   static_cast<int32_t>(entry.data.size()), entry.type),
                  entry.result)
            << entry.label;
        EXPECT_STREQ(buffer, entry.text) << entry.label;
    }
}

TEST(RegistryDataToText, RefusesOtherTypesAndEmptyArgumentsLeavingTheBuffer) {
    const std::vector<uint8_t> data = Platform::registryMultiString({"a", "b"});
    char buffer[16] = "untouched";
    EXPECT_EQ(winRegDataToText(buffer, sizeof buffer, data.data(), static_cast<int32_t>(data.size()),
                               Platform::kRegMultiSz),
              -1);
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_EQ(winRegDataToText(buffer, sizeof buffer, nullptr, 4, Platform::kRegSz), -1);
    EXPECT_EQ(winRegDataToText(buffer, sizeof buffer, data.data(), 0, Platform::kRegSz), -1);
    EXPECT_EQ(winRegDataToText(buffer, 0, data.data(), 4, Platform::kRegSz), -1);
    EXPECT_EQ(winRegDataToText(nullptr, 4, data.data(), 4, Platform::kRegSz), -1);
}

TEST(RegistryDataToText, ExpandsTheReferencesOfAnExpandableString) {
    Platform::setEnvironmentVariable("TARVO_WINREG_FOLDER", "C:\\Tools");
    const std::vector<uint8_t> data =
        Platform::registryString("%TARVO_WINREG_FOLDER%\\bin;%TARVO_WINREG_UNSET%");
    char buffer[128];
    EXPECT_EQ(winRegDataToText(buffer, sizeof buffer, data.data(), static_cast<int32_t>(data.size()),
                               Platform::kRegExpandSz),
              0);
    EXPECT_STREQ(buffer, "C:\\Tools\\bin;%TARVO_WINREG_UNSET%");
    Platform::setEnvironmentVariable("TARVO_WINREG_FOLDER", "");
}

class RegistryRead : public RegistryTestMachine {
protected:
    void SetUp() override {
        RegistryTestMachine::SetUp();
        setString(Root::LocalMachine, "SOFTWARE\\Vendor\\Product", "Path", "C:\\Program Files\\Product");
        setString(Root::LocalMachine, "SOFTWARE\\Vendor\\Product", "", "default text");
        setValue(Root::LocalMachine, "SOFTWARE\\Vendor\\Product", "Level", Platform::kRegDword,
                 Platform::registryDword(255));
        setString(Root::LocalMachine, "SOFTWARE\\Vendor\\Product", "Long", std::string(100, 'x'));
        setString(Root::LocalMachine, "SOFTWARE\\Vendor\\Old", "Path", "C:\\Old (x86)", View::Wow32);
        setString(Root::CurrentUser, "Software\\Vendor", "User", "alice");
    }

    int32_t read(const char* place, const char* key, const char* value, int32_t size = 64,
                 bool view32 = false) {
        text_[0] = '\0';
        return getWinRegStr(place, key, value, text_, size, view32);
    }

    char text_[256] = {};
};

TEST_F(RegistryRead, ReadsOneValueAsTextByPlaceKeyAndName) {
    struct Case {
        const char* place;
        const char* key;
        const char* value;
        int32_t result;
        const char* text;
    };
    const Case cases[] = {
        {"HKEY_LOCAL_MACHINE", "SOFTWARE\\Vendor\\Product", "Path", 0, "C:\\Program Files\\Product"},
        {"HKEY_LOCAL_MACHINE", "SOFTWARE/Vendor//Product/", "Path", 0, "C:\\Program Files\\Product"},
        {"HKEY_LOCAL_MACHINE", "software\\VENDOR\\product", "Level", 0, "FF"},
        {"HKEY_LOCAL_MACHINE", "SOFTWARE\\Vendor\\Product", "", 0, "default text"},
        {"HKEY_LOCAL_MACHINE", "SOFTWARE\\Vendor\\Product", nullptr, 0, "default text"},
        {"HKEY_CURRENT_USER", "Software\\Vendor", "User", 0, "alice"},
        {"HKEY_LOCAL_MACHINE", "SOFTWARE\\Vendor\\Missing", "Path", 2, ""},
        {"HKEY_LOCAL_MACHINE", "SOFTWARE\\Vendor\\Product", "Missing", 2, ""},
        {"HKEY_LOCAL_MACHINE", "SOFTWARE\\Vendor\\Old", "Path", 2, ""}, // only in the 32-bit view
        {"HKEY_LOCAL_MACHINE", "SOFTWARE\\Vendor\\Product", "Long", 234, ""},
        {"HKLM", "SOFTWARE\\Vendor\\Product", "Path", -1, ""},
        {nullptr, "SOFTWARE\\Vendor\\Product", "Path", -1, ""},
        {"HKEY_LOCAL_MACHINE", nullptr, "Path", -1, ""},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(read(entry.place, entry.key, entry.value), entry.result)
            << (entry.key ? entry.key : "(null)") << " " << (entry.value ? entry.value : "(null)");
        EXPECT_STREQ(text_, entry.text) << (entry.key ? entry.key : "(null)");
    }
}

TEST_F(RegistryRead, TheThirtyTwoBitViewReadsTheRedirectedKey) {
    EXPECT_EQ(read("HKEY_LOCAL_MACHINE", "SOFTWARE\\Vendor\\Old", "Path", 64, true), 0);
    EXPECT_STREQ(text_, "C:\\Old (x86)");
    EXPECT_EQ(read("HKEY_LOCAL_MACHINE", "SOFTWARE\\Vendor\\Product", "Path", 64, true), 2);
}

TEST_F(RegistryRead, AKeyPathTooLongIsRefusedRatherThanCut) {
    const std::string longKey = "SOFTWARE\\" + std::string(600, 'k');
    EXPECT_EQ(read("HKEY_LOCAL_MACHINE", longKey.c_str(), "Path"),
              static_cast<int32_t>(Platform::kErrorBadPathname));
}
