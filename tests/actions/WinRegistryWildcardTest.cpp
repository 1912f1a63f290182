#include "actions/WinRegistryOperations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/actions/RegistryTestMachine.h"

using namespace WinRegistryOperations;

class RegistryWildcard : public RegistryTestMachine {
protected:
    void SetUp() override {
        RegistryTestMachine::SetUp();
        setString(Root::LocalMachine, "SOFTWARE\\Vendor\\Product1\\Settings", "Path", "one");
        setString(Root::LocalMachine, "SOFTWARE\\Vendor\\Product2\\Settings", "Path", "two");
        setString(Root::LocalMachine, "SOFTWARE\\Vendor\\Other\\Settings", "Path", "other");
    }

    int32_t read(const char* pattern, const char* preferred = nullptr, const char* value = "Path",
                 bool view32 = false) {
        text_[0] = '\0';
        return getWinRegValue("HKEY_LOCAL_MACHINE", pattern, value, text_, sizeof text_, preferred, '*',
                              view32);
    }

    char text_[128] = {};
};

TEST_F(RegistryWildcard, TriesTheLastMatchOfTheEnumerationFirst) {
    EXPECT_EQ(read("SOFTWARE\\Vendor\\Product*\\Settings"), 0);
    EXPECT_STREQ(text_, "two");
}

TEST_F(RegistryWildcard, GoesOnWithTheOtherMatchesWhenOneDoesNotRead) {
    ASSERT_EQ(
        store_->deleteValue(createKey(Root::LocalMachine, "SOFTWARE\\Vendor\\Product2\\Settings"), "Path"),
        Platform::kErrorSuccess);
    EXPECT_EQ(read("SOFTWARE/Vendor/Product*/Settings"), 0);
    EXPECT_STREQ(text_, "one");
    // Nothing reads: the last failure's code.
    EXPECT_EQ(read("SOFTWARE\\Vendor\\Product*\\Settings", nullptr, "Missing"), 2);
}

TEST_F(RegistryWildcard, APreferredKeyIsTriedFirstAndAPatternWithoutWildcardIsExact) {
    EXPECT_EQ(read("SOFTWARE\\Vendor\\Product*\\Settings", "SOFTWARE\\Vendor\\Other\\Settings"), 0);
    EXPECT_STREQ(text_, "other");
    EXPECT_EQ(read("SOFTWARE\\Vendor\\Product*\\Settings", "SOFTWARE\\Vendor\\Missing"), 0);
    EXPECT_STREQ(text_, "two");
    EXPECT_EQ(read("SOFTWARE\\Vendor\\Product1\\Settings"), 0);
    EXPECT_STREQ(text_, "one");
}

TEST_F(RegistryWildcard, NothingToTryGivesTheProvisionalResult) {
    EXPECT_EQ(read("SOFTWARE\\Nobody\\P*\\Settings"), 1);
    EXPECT_EQ(read("SOFTWARE\\Nobody\\P*\\Settings", "SOFTWARE\\Nobody"), 2);
    EXPECT_EQ(
        getWinRegValue("HKLM", "SOFTWARE\\Vendor\\P*", "Path", text_, sizeof text_, nullptr, '*', false), -1);
    EXPECT_EQ(getWinRegValue("HKEY_LOCAL_MACHINE", nullptr, "Path", text_, sizeof text_, nullptr, '*', false),
              -1);
    EXPECT_EQ(
        getWinRegValue("HKEY_LOCAL_MACHINE", "SOFTWARE", nullptr, text_, sizeof text_, nullptr, '*', false),
        -1);
}

TEST_F(RegistryWildcard, ExpandsSeveralWildcardsEvenWhenSomeBranchesHaveNoMatch) {
    // VA, VC and VD have no P subkeys; VB has the only one. Taking a branch without matches out of the list
    // must not skip the branch moved into its place.
    for (const char* empty : {"VA", "VC", "VD"})
        createKey(Root::LocalMachine, std::string("SOFTWARE\\Vendors\\") + empty + "\\Q1");
    setString(Root::LocalMachine, "SOFTWARE\\Vendors\\VB\\P1\\Settings", "Path", "found");
    EXPECT_EQ(read("SOFTWARE\\Vendors\\V*\\P*\\Settings"), 0);
    EXPECT_STREQ(text_, "found");
}

TEST_F(RegistryWildcard, AWildcardInTheFirstComponentMatchesNamesBelowTheRoot) {
    EXPECT_EQ(read("SOFT*\\Vendor\\Product1\\Settings"), 0);
    EXPECT_STREQ(text_, "one");
}

TEST_F(RegistryWildcard, ExpansionReplacesTheFirstWildcardFromTheScanPosition) {
    RegistryKeyRecord record;
    record.set("SOFTWARE\\Vendor\\Product*\\Settings", nullptr);
    RegistryKeyRecordList list(100);
    expandWinRegWildcard(Root::LocalMachine, record, list, '*', false);
    ASSERT_EQ(list.count, 2);
    EXPECT_STREQ(list[0].path, "SOFTWARE\\Vendor\\Product1\\Settings");
    EXPECT_EQ(list[0].scanPosition, std::string("SOFTWARE\\Vendor\\Product1").size());
    EXPECT_STREQ(list[1].path, "SOFTWARE\\Vendor\\Product2\\Settings");

    // Past its last wildcard a record comes back unchanged, its scan position at the end.
    RegistryKeyRecordList again(100);
    expandWinRegWildcard(Root::LocalMachine, list[0], again, '*', false);
    ASSERT_EQ(again.count, 1);
    EXPECT_STREQ(again[0].path, list[0].path);
    EXPECT_EQ(again[0].scanPosition, std::string(list[0].path).size());

    // A parent that does not open gives nothing.
    record.set("SOFTWARE\\Nobody\\P*", nullptr);
    RegistryKeyRecordList none(100);
    expandWinRegWildcard(Root::LocalMachine, record, none, '*', false);
    EXPECT_EQ(none.count, 0);
}

class SubkeySearch : public RegistryTestMachine {
protected:
    void SetUp() override {
        RegistryTestMachine::SetUp();
        const std::string base = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
        setString(Root::LocalMachine, base + "Alpha", "Publisher", "Maker");
        setString(Root::LocalMachine, base + "Beta", "Publisher", "maker");
        setString(Root::LocalMachine, base + "Delta", "Publisher", "Maker");
        setValue(Root::LocalMachine, base + "Gamma", "Publisher", Platform::kRegExpandSz,
                 Platform::registryString("Maker"));
        setString(Root::LocalMachine, base + "Epsilon", "Publisher", "");
        createKey(Root::LocalMachine, base + "Zeta");
        setValue(Root::LocalMachine, base + "Eta", "Publisher", Platform::kRegSz, {});
        setString(Root::LocalMachine, base + "Old", "Publisher", "Maker", View::Wow32);
    }

    std::vector<std::string> find(const char* key, const char* expected, bool view32 = false) {
        PStringArray keys(16);
        const int32_t count =
            findWinRegKeysByValue(keys, "HKEY_LOCAL_MACHINE", key, "Publisher", expected, view32);
        std::vector<std::string> result;
        for (PString* found : keys)
            result.push_back(PString::text(found));
        EXPECT_EQ(count, static_cast<int32_t>(result.size()));
        return result;
    }
};

TEST_F(SubkeySearch, FindsTheDirectSubkeysWhoseStringValueIsEqual) {
    const std::string base = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    EXPECT_EQ(find(base.c_str(), "Maker"), (std::vector<std::string>{base + "\\Alpha", base + "\\Delta"}));
    EXPECT_EQ(find("/Software/Microsoft/Windows/CurrentVersion/Uninstall/", "Maker"),
              (std::vector<std::string>{base + "\\Alpha", base + "\\Delta"}));
    EXPECT_EQ(find(base.c_str(), "Maker", true), (std::vector<std::string>{base + "\\Old"}));
    // A text of no characters still has its NUL; only a value without data is passed over.
    EXPECT_EQ(find(base.c_str(), ""), (std::vector<std::string>{base + "\\Epsilon"}));
    EXPECT_TRUE(find("Software\\Nobody", "Maker").empty());
    PStringArray keys(4);
    EXPECT_EQ(findSubkeysByValue(keys, "HKLM", base.c_str(), "Publisher", "Maker", false), 0);
    EXPECT_EQ(findSubkeysByValue(keys, "HKEY_LOCAL_MACHINE", base.c_str(), "Publisher", nullptr, false), 0);
}
