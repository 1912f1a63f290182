#include "actions/windows/Wini.h"

#include <gtest/gtest.h>

#include "tests/actions/EnvironmentTestMachine.h"

namespace {
// Set replaces the whole value, append and insert add one item at the end or the front of a
// semicolon list, and remove deletes the variable.
constexpr int32_t kSet = 1, kAppend = 2, kInsert = 3, kRemove = 4;
// These are bits and can be joined: kPath compares list items as directories, kExpandable asks for
// REG_EXPAND_SZ.
constexpr uint32_t kPath = 1, kExpandable = 2;
} // namespace

class WiniEnvironment : public EnvironmentTestMachine {};

TEST_F(WiniEnvironment, SettingRecordsTheOldValueOrTheCreationAndUndoRestoresIt) {
    setVariable("APP_HOME", "C:\\Old");
    PString* record = nullptr;
    ASSERT_TRUE(machineWide_.setEnvironmentVariable("APP_HOME", "C:\\New", kSet, &record, &ui_, 0));
    // The record carries the old value because the undo has no other place to take it from. A
    // created variable needs its name alone, as undoing it means deleting it.
    EXPECT_EQ(takeRecord(record), "REPLACE\tAPP_HOME\tC:\\Old");
    EXPECT_EQ(machineValue("APP_HOME"), "C:\\New");
    ASSERT_TRUE(machineWide_.setEnvironmentVariable("APP_DATA", "D:\\Data", kSet, &record, &ui_, 0));
    EXPECT_EQ(takeRecord(record), "CREATE\tAPP_DATA");
    EXPECT_EQ(machineValue("APP_DATA", false), "<absent>"); // the machine's, not the user's

    EXPECT_TRUE(machineWide_.undoEnvironmentVariable("REPLACE\tAPP_HOME\tC:\\Old", &ui_));
    EXPECT_TRUE(machineWide_.undoEnvironmentVariable("CREATE\tAPP_DATA", &ui_));
    EXPECT_EQ(machineValue("APP_HOME"), "C:\\Old");
    EXPECT_EQ(machineValue("APP_DATA"), "<absent>");
    EXPECT_EQ(ui_.runningText, (std::vector<std::string>{"Replace APP_HOME", "Create APP_DATA", "Restore APP_HOME",
                                                        "Remove APP_DATA"}));
}

TEST_F(WiniEnvironment, TheUsersEnvironmentIsUsedByAPerUserInstaller) {
    PString* record = nullptr;
    ASSERT_TRUE(perUser_.setEnvironmentVariable("TOOL", "1", kSet, &record, nullptr, 0));
    EXPECT_EQ(takeRecord(record), "CREATE\tTOOL");
    EXPECT_EQ(machineValue("TOOL", false), "1");
    EXPECT_EQ(machineValue("TOOL", true), "<absent>");
}

TEST_F(WiniEnvironment, TypesFollowTheTextTheExistingValueAndTheExpandableFlag) {
    PString* record = nullptr;
    // The %SystemRoot% reference in the text is enough to make the value expandable, with no flag
    // given.
    ASSERT_TRUE(machineWide_.setEnvironmentVariable("REF", "%SystemRoot%\\x", kSet, &record, nullptr, 0));
    EXPECT_EQ(machineType("REF"), Platform::kRegExpandSz);
    ASSERT_TRUE(machineWide_.setEnvironmentVariable("PLAIN", "x", kSet, &record, nullptr, 0));
    EXPECT_EQ(machineType("PLAIN"), Platform::kRegSz);
    // The flag wins over both the plain text "y" and the REG_SZ type that the call before gave
    // this variable.
    ASSERT_TRUE(machineWide_.setEnvironmentVariable("PLAIN", "y", kSet, &record, nullptr, kExpandable));
    EXPECT_EQ(machineType("PLAIN"), Platform::kRegExpandSz);
    // The caller owns the record it gets and has to release it.
    PString::release(record);
}

TEST_F(WiniEnvironment, AppendAndInsertTidyTheListAndRecordTheAddedText) {
    // A null `old` means that the variable does not exist before the call.
    struct Case {
        const char* old;
        int32_t mode;
        const char* expected;
        const char* record;
    };
    // Empty items are dropped when the list is joined again: ";;C:\a;;" holds the one item C:\a,
    // so appending gives "C:\a;C:\b". For the same item an append records "C:\b" and an insert in
    // front of others "C:\b;", so the trailing semicolon tells the two apart.
    const Case cases[] = {
        {"C:\\a;", kAppend, "C:\\a;C:\\b", "ADD\tLIST\tC:\\b"},
        {";;C:\\a;;", kAppend, "C:\\a;C:\\b", "ADD\tLIST\tC:\\b"},
        {"C:\\a", kInsert, "C:\\b;C:\\a", "ADD\tLIST\tC:\\b;"},
        {nullptr, kAppend, "C:\\b", "ADD\tLIST\tC:\\b"},
    };
    for (const Case& c : cases) {
        KUtils::ErrorRecord* error = nullptr;
        // Each case starts without the variable. Otherwise the last one, which sets no old value,
        // would still find the list of the case before it.
        EnvironmentStore::remove(error, true, "LIST");
        if (c.old)
            setVariable("LIST", c.old);
        PString* record = nullptr;
        ASSERT_TRUE(machineWide_.setEnvironmentVariable("LIST", "C:\\b", c.mode, &record, nullptr, 0));
        EXPECT_EQ(machineValue("LIST"), c.expected) << (c.old ? c.old : "(none)");
        EXPECT_EQ(takeRecord(record), c.record) << (c.old ? c.old : "(none)");
    }
}

TEST_F(WiniEnvironment, UndoingAnAdditionCutsOnlyTheAddedItemAndKeepsWhatTheUserAddedSince) {
    setVariable("Path", "C:\\bin;C:\\a");
    PString* record = nullptr;
    ASSERT_TRUE(machineWide_.setEnvironmentVariable("Path", "C:\\b", kAppend, &record, nullptr, 0));
    const std::string appended = takeRecord(record);
    // Without kPath an item that is already listed is added again, so C:\b now stands at both ends
    // of the list.
    ASSERT_TRUE(machineWide_.setEnvironmentVariable("Path", "C:\\b", kInsert, &record, nullptr, 0));
    const std::string inserted = takeRecord(record);
    setVariable("Path", machineValue("Path") + ";C:\\User"); // the user's own change since
    EXPECT_EQ(machineValue("Path"), "C:\\b;C:\\bin;C:\\a;C:\\b;C:\\User");

    // Both records name the same item, so the two undos together have to take both copies and
    // nothing else. The appended copy is no longer the last item, since C:\User follows it.
    EXPECT_TRUE(machineWide_.undoEnvironmentVariable(inserted.c_str(), nullptr));
    EXPECT_TRUE(machineWide_.undoEnvironmentVariable(appended.c_str(), nullptr));
    // "C:\bin" begins with "C:\b" but is an item of its own: it stays.
    EXPECT_EQ(machineValue("Path"), "C:\\bin;C:\\a;C:\\User");
}

TEST_F(WiniEnvironment, UndoingAnAdditionKeepsTheOrderOfTheUsersList) {
    // The user had C:\b already: the undo takes the copy the installation added, not the user's.
    setVariable("Path", "C:\\b;C:\\a");
    PString* record = nullptr;
    ASSERT_TRUE(machineWide_.setEnvironmentVariable("Path", "C:\\b", kAppend, &record, nullptr, 0));
    // The list is "C:\b;C:\a;C:\b" here. Cutting the first match would leave "C:\a;C:\b", which
    // has the right items in the wrong order, so an append is undone from the end.
    EXPECT_TRUE(machineWide_.undoEnvironmentVariable(takeRecord(record).c_str(), nullptr));
    EXPECT_EQ(machineValue("Path"), "C:\\b;C:\\a");
    setVariable("Path", "C:\\a;C:\\b");
    ASSERT_TRUE(machineWide_.setEnvironmentVariable("Path", "C:\\b", kInsert, &record, nullptr, 0));
    // The list has the same shape again, but now the front copy is the added one: the semicolon in
    // the record "C:\b;" marks it as inserted.
    EXPECT_TRUE(machineWide_.undoEnvironmentVariable(takeRecord(record).c_str(), nullptr));
    EXPECT_EQ(machineValue("Path"), "C:\\a;C:\\b");
}

TEST_F(WiniEnvironment, UndoingAnAdditionThatCreatedTheVariableRemovesIt) {
    // The second pass relies on the first undo having removed the variable, as it expects to
    // create TOOLS anew.
    for (const int32_t mode : {kAppend, kInsert}) {
        PString* record = nullptr;
        ASSERT_TRUE(machineWide_.setEnvironmentVariable("TOOLS", "C:\\t", mode, &record, nullptr, 0));
        const std::string added = takeRecord(record);
        // With no list to join, an insert records no semicolon either, so both modes give the same
        // record.
        EXPECT_EQ(added, "ADD\tTOOLS\tC:\\t");
        EXPECT_TRUE(machineWide_.undoEnvironmentVariable(added.c_str(), &ui_));
        // Cutting the sole item deletes the variable instead of leaving an empty value behind.
        EXPECT_EQ(machineValue("TOOLS"), "<absent>") << mode;
    }
    EXPECT_EQ(ui_.runningText, (std::vector<std::string>{"Erase from TOOLS", "Erase from TOOLS"}));
}

TEST_F(WiniEnvironment, UndoingAnAdditionTheUserRemovedSinceFailsAndChangesNothing) {
    setVariable("Path", "C:\\bin;C:\\a");
    // A plain text search would find "C:\b" at the start of "C:\bin" and leave "in;C:\a". Items
    // are compared whole, so this undo finds nothing to cut and fails.
    EXPECT_FALSE(machineWide_.undoEnvironmentVariable("ADD\tPath\tC:\\b", &ui_));
    EXPECT_EQ(machineValue("Path"), "C:\\bin;C:\\a");
    EXPECT_EQ(ui_.runningText, std::vector<std::string>{"FAILED to erase from Path"});
    // Asserted, not just expected, because the next line reads the first element.
    ASSERT_EQ(machineWide_.getErrorList()->count, 1);
    EXPECT_STREQ((*machineWide_.getErrorList())[0].text, "FAILED to erase from Path");
    EXPECT_FALSE(machineWide_.undoEnvironmentVariable("ADD\tMissing\tC:\\b", nullptr));
}

TEST_F(WiniEnvironment, AListedDirectoryInAnotherFormIsNotAddedTwice) {
    // The comparison works with a probe file, so C:\Tools\Bin has to exist as a real directory.
    writeHostFile("drive_c/Tools/Bin/keep", "");
    setVariable("Path", "C:\\Windows;\"C:\\Tools\\Bin\"");
    PString* record = nullptr;
    // The listed item has quotes and the new one differs from it in case and by a trailing
    // backslash. As text the two are unequal; kPath makes them count as one directory.
    ASSERT_TRUE(machineWide_.setEnvironmentVariable("Path", "c:\\tools\\bin\\", kAppend, &record, &ui_, kPath));
    // The call succeeds, and "NONE" records that nothing was added. undoEnvironmentVariable
    // answers such a record with false.
    EXPECT_EQ(takeRecord(record), "NONE");
    EXPECT_EQ(machineValue("Path"), "C:\\Windows;\"C:\\Tools\\Bin\"");
    EXPECT_FALSE(hostExists("drive_c/Tools/Bin/test$$$$.$$$file")); // the probe is gone again
    EXPECT_TRUE(ui_.runningText.empty());
    // Under the expandable flag a listed directory still turns the value into REG_EXPAND_SZ.
    ASSERT_TRUE(machineWide_.setEnvironmentVariable("Path", "C:\\Tools\\Bin", kAppend, &record, nullptr,
                                                    kPath | kExpandable));
    // The value's type changes while its list does not, and this path gives no record at all,
    // unlike the "NONE" of the call before.
    EXPECT_EQ(takeRecord(record), "<none>");
    EXPECT_EQ(machineType("Path"), Platform::kRegExpandSz);
}

TEST_F(WiniEnvironment, RemovingDeletesTheVariableWithoutARecord) {
    setVariable("GONE", "x");
    PString* record = nullptr;
    EXPECT_TRUE(machineWide_.setEnvironmentVariable("GONE", "x", kRemove, &record, &ui_, 0));
    // Removing a missing variable succeeds and shows the same line, since the wanted state is
    // already reached.
    EXPECT_TRUE(machineWide_.setEnvironmentVariable("GONE", "x", kRemove, &record, &ui_, 0)); // already gone
    EXPECT_EQ(takeRecord(record), "<none>");
    EXPECT_EQ(machineValue("GONE"), "<absent>");
    EXPECT_EQ(ui_.runningText, (std::vector<std::string>{"Removed GONE", "Removed GONE"}));
}

TEST_F(WiniEnvironment, AFailedWriteIsReportedAndListed) {
    setVariable("OLD", "x");
    // From here on the store answers with access denied, which makes both the write and the
    // removal fail.
    store_->setFaultHook([](unsigned) { return Platform::kErrorAccessDenied; });
    PString* record = nullptr;
    EXPECT_FALSE(machineWide_.setEnvironmentVariable("NEW", "x", kSet, &record, &ui_, 0));
    EXPECT_FALSE(machineWide_.setEnvironmentVariable("OLD", "x", kRemove, &record, &ui_, 0));
    // Cleared before the values are read back, so that none of the reads below can meet the fault.
    store_->setFaultHook({});
    EXPECT_EQ(takeRecord(record), "<none>");
    EXPECT_EQ(ui_.runningText, (std::vector<std::string>{"FAILED to create NEW", "FAILED to remove OLD"}));
    ASSERT_EQ(machineWide_.getErrorList()->count, 1); // the removal's line is not listed
    EXPECT_EQ(machineValue("NEW"), "<absent>");
    EXPECT_EQ(machineValue("OLD"), "x");
    // A null name is refused even though the store works again.
    EXPECT_FALSE(machineWide_.setEnvironmentVariable(nullptr, "x", kSet, &record, nullptr, 0));
}

TEST_F(WiniEnvironment, AReplacementWhoseOldValueTheLogCannotCarryIsRefused) {
    const std::string longPath(3000, 'p');
    setVariable("Path", longPath);
    PString* record = nullptr;
    // The refusal comes before the write. Had the value been replaced without a complete record,
    // an undo could not bring the 3000 characters back.
    EXPECT_FALSE(machineWide_.setEnvironmentVariable("Path", "C:\\x", kSet, &record, nullptr, 0));
    EXPECT_EQ(machineValue("Path"), longPath);
    // Without a record to keep, nothing stands in the way.
    EXPECT_TRUE(machineWide_.setEnvironmentVariable("Path", "C:\\x", kSet, nullptr, nullptr, 0));
    // Still null after both calls: the refused one gave no record and the other was passed no
    // place for one.
    EXPECT_EQ(takeRecord(record), "<none>");
}

TEST_F(WiniEnvironment, UndoOfOtherRecordsDoesNothing) {
    setVariable("X", "1");
    // False means here that there was nothing to undo. No FAILED line is shown for it.
    EXPECT_FALSE(machineWide_.undoEnvironmentVariable("NONE", &ui_));
    EXPECT_FALSE(machineWide_.undoEnvironmentVariable("", &ui_));
    EXPECT_EQ(machineValue("X"), "1");
    EXPECT_TRUE(ui_.runningText.empty());
}
