/*
 * Writes entries of an INI file through the installer and undoes them from the records it returns,
 * comparing the file byte for byte on the host side. A record holds the action, file, section, key
 * and a value, separated by tabs. For REPLACE that value is the old one, which the undo writes
 * back; for CREATE it is the new one, which the undo compares with the file to see whether the
 * user has changed the entry since. Undoing also clears away a section or a file left with nothing
 * in it. Most tests go through the fixture's set(), the rest call the overloads directly.
 */
#include "actions/windows/Wini.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/HostAccess.h"
#include "tests/actions/EnvironmentTestMachine.h"
#include "tests/support/HostSentinel.h"

class WiniIni : public EnvironmentTestMachine {
protected:
    // kFile and kHost name the same file, once as the installer sees it and once below the test
    // machine's folder on the host. They have to be changed together.
    static constexpr const char* kFile = "C:\\App\\app.ini";
    static constexpr const char* kHost = "drive_c/App/app.ini";

    // Writes one key of section "Paths" in mode 1. `record` is overwritten from the buffer whether
    // or not the call succeeds.
    bool set(const char* key, const char* value, std::string& record, bool skipIfListed = false) {
        char buffer[4096];
        const bool done = machineWide_.setIniValue(kFile, "Paths", key, value, 1, buffer, sizeof buffer, &ui_,
                                                   skipIfListed, nullptr);
        record = buffer;
        return done;
    }
};

TEST_F(WiniIni, AnEntryIsWrittenWithItsRecordAndUndone) {
    writeHostFile(kHost, "[Paths]\r\nData=D:\\Old\r\nEmpty=\r\n");
    std::string replaced, created, empty;
    ASSERT_TRUE(set("Data", "D:\\New", replaced));
    ASSERT_TRUE(set("Cache", "D:\\Cache", created));
    ASSERT_TRUE(set("Empty", "x", empty)); // an empty old value counts as new
    EXPECT_EQ(replaced, "REPLACE\tC:\\App\\app.ini\tPaths\tData\tD:\\Old");
    EXPECT_EQ(created, "CREATE\tC:\\App\\app.ini\tPaths\tCache\tD:\\Cache");
    EXPECT_EQ(empty, "CREATE\tC:\\App\\app.ini\tPaths\tEmpty\tx");
    // Changed keys keep their place, and a new key goes to the end of its section.
    EXPECT_EQ(readHostFile(kHost), "[Paths]\r\nData=D:\\New\r\nEmpty=x\r\nCache=D:\\Cache\r\n");

    EXPECT_TRUE(machineWide_.undoIniEntry(empty.c_str(), &ui_));
    EXPECT_TRUE(machineWide_.undoIniEntry(created.c_str(), &ui_));
    EXPECT_TRUE(machineWide_.undoIniEntry(replaced.c_str(), &ui_));
    // "Empty=" is not back. Its record says CREATE, so the undo deletes the key instead of
    // restoring the empty value it had.
    EXPECT_EQ(readHostFile(kHost), "[Paths]\r\nData=D:\\Old\r\n");
    EXPECT_EQ(ui_.runningText,
              (std::vector<std::string>{"Replace [Paths]/Data in C:\\App\\app.ini", "Create [Paths]/Cache in C:\\App\\app.ini",
                                        "Create [Paths]/Empty in C:\\App\\app.ini", "Remove [Paths]/Empty in C:\\App\\app.ini",
                                        "Remove [Paths]/Cache in C:\\App\\app.ini", "Restore [Paths]/Data in C:\\App\\app.ini"}));
    EXPECT_FALSE(machineWide_.undoIniEntry("NONE", &ui_));
}

TEST_F(WiniIni, UndoingTheLastCreatedEntriesRemovesTheirSectionAndTheFileTheyLeaveEmpty) {
    // The directory is made but not the file, so the first set() has to create it.
    std::filesystem::create_directories(host("drive_c/App"));
    std::string first, second;
    ASSERT_TRUE(set("Data", "D:\\Data", first));
    ASSERT_TRUE(set("Cache", "D:\\Cache", second));
    // Data is still in the section after this undo, so section and file stay. The next one takes
    // the last key, then the section, then the file.
    EXPECT_TRUE(machineWide_.undoIniEntry(second.c_str(), &ui_));
    EXPECT_EQ(readHostFile(kHost), "[Paths]\r\nData=D:\\Data\r\n");
    EXPECT_TRUE(machineWide_.undoIniEntry(first.c_str(), &ui_));
    EXPECT_FALSE(hostExists(kHost));

    // A file that holds more than the created entries keeps the rest.
    writeHostFile(kHost, "; the user's notes\r\n[Other]\r\nKeep=1\r\n");
    ASSERT_TRUE(set("Data", "D:\\Data", first));
    EXPECT_TRUE(machineWide_.undoIniEntry(first.c_str(), &ui_));
    EXPECT_EQ(readHostFile(kHost), "; the user's notes\r\n[Other]\r\nKeep=1\r\n");
}

TEST_F(WiniIni, ACreatedEntryTheUserChangedSinceIsLeft) {
    writeHostFile(kHost, "");
    std::string created;
    ASSERT_TRUE(set("Cache", "D:\\Cache", created));
    writeHostFile(kHost, "[Paths]\r\nCache=E:\\Mine\r\n");
    // The record says D:\Cache and the file says E:\Mine, so the entry is the user's now. Leaving
    // it counts as success and shows a "Left" line.
    EXPECT_TRUE(machineWide_.undoIniEntry(created.c_str(), &ui_));
    EXPECT_EQ(readHostFile(kHost), "[Paths]\r\nCache=E:\\Mine\r\n");
    EXPECT_EQ(ui_.runningText.back(), "Left [Paths]/Cache in C:\\App\\app.ini");
}

TEST_F(WiniIni, UndoingTheEntriesOfACreatedFileRemovesItUnlessItHoldsMore) {
    struct Case {
        const char* before; // null: no file
        const char* userAdds;
        const char* after; // null: no file
    };
    // A file is deleted if nothing at all is left in it. Even a lone line break counts as content,
    // so the last case ends with the same two bytes it began with.
    const Case cases[] = {
        {nullptr, "", nullptr},
        {nullptr, "[Other]\r\nMine=1\r\n", "[Other]\r\nMine=1\r\n"},
        {"; the user's comment\r\n", "", "; the user's comment\r\n"},
        {"\r\n", "", "\r\n"},
    };
    // Keeps the App directory in place for the cases that start without an INI file.
    writeHostFile("drive_c/App/.keep", "");
    for (const Case& entry : cases) {
        // filesystem::remove returns false for a missing file and does not throw, so a file
        // deleted by the case before is no problem.
        std::filesystem::remove(host(kHost));
        if (entry.before)
            writeHostFile(kHost, entry.before);
        std::string first, second;
        ASSERT_TRUE(set("Data", "D:\\Data", first));
        ASSERT_TRUE(set("Cache", "D:\\Cache", second));
        // Puts the user's text after the installation's section, as if it had been added between
        // installing and uninstalling.
        writeHostFile(kHost, readHostFile(kHost) + entry.userAdds);
        // Emptied so that the last line checked below belongs to this case.
        ui_.runningText.clear();
        EXPECT_TRUE(machineWide_.undoIniEntry(second.c_str(), &ui_));
        EXPECT_TRUE(machineWide_.undoIniEntry(first.c_str(), &ui_));
        if (entry.after) {
            EXPECT_EQ(readHostFile(kHost), entry.after);
        } else {
            EXPECT_FALSE(hostExists(kHost));
            EXPECT_EQ(ui_.runningText.back(), "Delete C:\\App\\app.ini");
        }
    }
    // A file that is gone already is not made again.
    std::string created;
    ASSERT_TRUE(set("Data", "D:\\Data", created));
    std::filesystem::remove(host(kHost));
    EXPECT_TRUE(machineWide_.undoIniEntry(created.c_str(), &ui_));
    EXPECT_FALSE(hostExists(kHost));
}

TEST_F(WiniIni, ADirectoryListedUnderAnotherKeyIsSkipped) {
    writeHostFile("drive_c/Data/keep", "");
    // The listed directory differs from the one set below in case and by its trailing backslash.
    writeHostFile(kHost, "[Paths]\r\nOne=C:\\data\\\r\n");
    std::string record;
    // The match is looked for under the other keys too: One already names the directory, so Two is
    // not written and the call succeeds with "NONE".
    ASSERT_TRUE(set("Two", "C:\\Data", record, true));
    EXPECT_EQ(record, "NONE");
    EXPECT_EQ(readHostFile(kHost), "[Paths]\r\nOne=C:\\data\\\r\n");
}

TEST_F(WiniIni, AFailedWriteIsReportedAndListed) {
    writeHostFile(kHost, "[Paths]\r\n");
    machine_->lockPath(kFile);
    std::string record;
    EXPECT_FALSE(set("Data", "x", record));
    // Unlocked before the last call, so that its failure comes from its arguments and not from the
    // lock.
    machine_->unlockPath(kFile);
    EXPECT_EQ(ui_.runningText, std::vector<std::string>{"FAILED to create [Paths]/Data in C:\\App\\app.ini"});
    EXPECT_EQ(machineWide_.getErrorList()->count, 1);
    EXPECT_FALSE(machineWide_.setIniValue(kFile, "Paths", "Data", "x", 2, nullptr, 0, nullptr, false, nullptr));
}

TEST_F(WiniIni, TheUnloggedWriteActsByMode) {
    writeHostFile(kHost, "");
    EXPECT_TRUE(machineWide_.setIniValue(kFile, "S", "A", "1", 1));
    // Mode 2 puts the entry in front of the key given last: B goes before A.
    EXPECT_TRUE(machineWide_.writeIniEntry(kFile, "S", "B", "2", 2, "A"));
    EXPECT_EQ(readHostFile(kHost), "[S]\r\nB=2\r\nA=1\r\n");
    // Mode 3 deletes the key and needs no value.
    EXPECT_TRUE(machineWide_.writeIniEntry(kFile, "S", "A", nullptr, 3, nullptr));
    // Mode 0 is refused, so B keeps the value 2, which the record below then gives as the old one.
    EXPECT_FALSE(machineWide_.writeIniEntry(kFile, "S", "B", "3", 0, nullptr));
    EXPECT_EQ(readHostFile(kHost), "[S]\r\nB=2\r\n");
    // This overload returns the record itself, and the caller has to release it.
    PString* record = machineWide_.writeIniEntry(kFile, "S", "B", "4", 1);
    EXPECT_STREQ(PString::text(record), "REPLACE\tC:\\App\\app.ini\tS\tB\t2");
    PString::release(record);
}

TEST_F(WiniIni, AReplacedValueIsRecordedWholeOrTheEntryIsLeftAlone) {
    // Long, but still short enough for the log to carry whole. The 3000 characters further down
    // are not.
    const std::string longOld(1500, 'o');
    writeHostFile(kHost, "[Paths]\r\nData=" + longOld + "\r\n");
    std::string replaced;
    ASSERT_TRUE(set("Data", "D:\\New", replaced));
    EXPECT_EQ(replaced, "REPLACE\tC:\\App\\app.ini\tPaths\tData\t" + longOld);
    EXPECT_TRUE(machineWide_.undoIniEntry(replaced.c_str(), &ui_));
    EXPECT_EQ(readHostFile(kHost), "[Paths]\r\nData=" + longOld + "\r\n");

    // An old value the log cannot carry whole: the entry is not changed, so nothing is lost.
    const std::string tooLong = "[Paths]\r\nData=" + std::string(3000, 'o') + "\r\n";
    writeHostFile(kHost, tooLong);
    EXPECT_FALSE(set("Data", "D:\\New", replaced));
    EXPECT_EQ(readHostFile(kHost), tooLong);
}

TEST_F(WiniIni, ARecordNamingTheHostIsRefusedEvenWhereTheHostMayBeWritten) {
    HostSentinel sentinel(folder_ + "/sentinel", {"app.ini"});
    const std::string file = onDriveZ(sentinel.folder()) + "\\app.ini";
    // The file is allowed explicitly, so the refusals below come from the record naming the host
    // and not from a missing allowance.
    ASSERT_EQ(Platform::allowHostFile(file), 0u);
    // Undoing a REPLACE would write to the file and undoing a CREATE would delete from it, so both
    // ways are tried.
    EXPECT_FALSE(machineWide_.undoIniEntry(("REPLACE\t" + file + "\tPaths\tData\tplanted").c_str(), &ui_));
    EXPECT_FALSE(machineWide_.undoIniEntry(("CREATE\t" + file + "\tPaths\tData\tx").c_str(), &ui_));
    // Withdrawn at once, so that the allowance does not reach beyond these two calls.
    Platform::withdrawHostAllowances();
    EXPECT_EQ(sentinel.snapshot(), sentinel.before());
    EXPECT_EQ(ui_.runningText.back(), "FAILED to remove [Paths]/Data in " + file);
}
