// The uninstallation on hand-written action logs: the order of the undos, the folders it removes, files
// that are gone or held, the backup's outcome per path, the progress and the result.
#include "actions/Uninstallation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "actions/BackupFile.h"
#include "actions/BackupFileChecksum.h"
#include "platform/Files.h"
#include "platform/HostAccess.h"
#include "tests/actions/ActionLogTestSupport.h"
#include "tests/support/HostSentinel.h"

namespace {

class UninstallationTest : public ActionLogMachine {
protected:
    void SetUp() override {
        ActionLogMachine::SetUp();
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(installer.getVariableManager()->init(error, "HostInstallation", &installer, &log), nullptr);
        installer.setLogSink(&log, 2);
        installer.setErrorList(&errors);
    }
    void TearDown() override {
        installer.setErrorList(nullptr);
        ActionLogMachine::TearDown();
    }

    // Writes an action log of these records (after the two path lines and no variables) and parses it.
    void parseLog(const std::string& records, const std::string& backup = "C:\\App\\backup.dat") {
        writeHostFile("drive_c/Temp/copy.log", "C:\\App\\install.xml\r\n" + backup + "\r\nNUMVARS\t0\r\n" + records);
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(installer.parseInstallationLog(error, "C:\\Temp\\copy.log"), nullptr);
    }

    bool shown(const std::string& line) const {
        return std::find(ui.runningText.begin(), ui.runningText.end(), line) != ui.runningText.end();
    }

    LineSink log;
    RecordingUI ui;
    ErrorTextList errors{16};
};

TEST_F(UninstallationTest, FilesGoBeforeFoldersEachKindFromItsLastRecordAndOnlyCreatedFoldersAreRemoved) {
    writeHostFile("drive_c/Program Files/Kept.txt", "the user's");
    writeHostFile("drive_c/Program Files/Vendor/App/bin/a.exe", "a");
    writeHostFile("drive_c/Program Files/Vendor/App/b.txt", "b");
    parseLog("DIR\t2\tC:\\Program Files\\Vendor\\App\\\r\n"
             "FILE\tCREATE\tC:\\Program Files\\Vendor\\App\\b.txt\r\n"
             "DIR\t1\tC:\\Program Files\\Vendor\\App\\bin\\\r\n"
             "FILE\tCREATE\tC:\\Program Files\\Vendor\\App\\bin\\a.exe\r\n"
             "FILE\tCREATE\tC:\\Program Files\\Vendor\\App\\gone.txt\r\n");
    EXPECT_EQ(installer.uninstall(&ui, false), 0);
    const std::vector<std::string> expected = {
        "Missing C:\\Program Files\\Vendor\\App\\gone.txt", "Delete C:\\Program Files\\Vendor\\App\\bin\\a.exe",
        "Delete C:\\Program Files\\Vendor\\App\\b.txt",     "Remove C:\\Program Files\\Vendor\\App\\bin",
        "Remove C:\\Program Files\\Vendor\\App",             "Remove C:\\Program Files\\Vendor",
    };
    EXPECT_EQ(ui.runningText, expected);
    EXPECT_FALSE(hostExists("drive_c/Program Files/Vendor"));
    EXPECT_EQ(readHostFile("drive_c/Program Files/Kept.txt"), "the user's");
    EXPECT_EQ(ui.progress.back(), 100u);
}

TEST_F(UninstallationTest, ManyFilesAreReportedInTheOrderOfTheirRecordsWhateverTheirOutcome) {
    // Enough files that several are deleted at once; among them one held by a program, one already gone,
    // one named twice (in another case the second time) and a record of no known kind.
    std::string records;
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "App\\d" + std::to_string(i / 50) + "\\f" + std::to_string(i) + ".txt";
        const std::string path = "C:\\" + name;
        if (i != 150)
            writeHostFile("drive_c/App/d" + std::to_string(i / 50) + "/f" + std::to_string(i) + ".txt", "x");
        records += "FILE\tCREATE\t" + path + "\r\n";
        std::string shownLine = (i == 150 ? "Missing " : "Delete ") + path;
        if (i == 100) {
            ASSERT_EQ(machine_->lockPath(path), 0u);
            shownLine = "FAILED to delete " + path;
        }
        expected.push_back(shownLine);
        if (i == 200) {
            records += "FILE\tLATER\t" + path + "\r\n";
            records += "FILE\tCREATE\tC:\\APP\\D4\\F200.TXT\r\n";
            expected.push_back("Delete C:\\APP\\D4\\F200.TXT");
            expected[200] = "Missing " + path;
        }
    }
    parseLog(records);
    EXPECT_EQ(installer.uninstall(&ui, false), -1);
    std::reverse(expected.begin(), expected.end());
    ASSERT_EQ(ui.runningText.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(ui.runningText[i].rfind(expected[i], 0), 0u) << i << ": " << ui.runningText[i];
    ASSERT_EQ(errors.count, 1);
    EXPECT_EQ(std::string(errors[0].text).rfind("FAILED to delete C:\\App\\d2\\f100.txt (32 - ", 0), 0u);
    // One step for each record, never back, then the end.
    ASSERT_EQ(ui.progress.size(), 303u);
    EXPECT_TRUE(std::is_sorted(ui.progress.begin(), ui.progress.end()));
    EXPECT_EQ(ui.progress.back(), 100u);
    EXPECT_TRUE(hostExists("drive_c/App/d2/f100.txt"));
    EXPECT_FALSE(hostExists("drive_c/App/d4/f200.txt"));
    EXPECT_FALSE(hostExists("drive_c/App/d5/f299.txt"));
}

TEST_F(UninstallationTest, AnInterfaceThatFailsWhileFilesAreDeletedLeavesNoDeletionRunning) {
    struct FailingUI : RecordingUI {
        int32_t appendRunningText(const char* text, bool post) override {
            if (text && std::string(text).rfind("Delete ", 0) == 0)
                throw std::runtime_error("the window is gone");
            return RecordingUI::appendRunningText(text, post);
        }
    } failing;
    std::string records;
    for (int i = 0; i < 2000; ++i) {
        writeHostFile("drive_c/App/f" + std::to_string(i) + ".txt", "x");
        records += "FILE\tCREATE\tC:\\App\\f" + std::to_string(i) + ".txt\r\n";
    }
    parseLog(records);
    EXPECT_THROW(installer.uninstall(&failing, false), std::runtime_error);
}

TEST_F(UninstallationTest, AnEmptyFolderThatWasThereBeforeIsNotRemoved) {
    // C:\ProgramData is empty on a new machine; the installation created only what lies below it.
    writeHostFile("drive_c/ProgramData/Vendor/App/a.txt", "a");
    parseLog("DIR\t2\tC:\\ProgramData\\Vendor\\App\\\r\nFILE\tCREATE\tC:\\ProgramData\\Vendor\\App\\a.txt\r\n");
    EXPECT_EQ(installer.uninstall(&ui, false), 0);
    EXPECT_FALSE(hostExists("drive_c/ProgramData/Vendor"));
    EXPECT_TRUE(hostExists("drive_c/ProgramData"));
}

TEST_F(UninstallationTest, AFileThatCannotBeDeletedIsReportedListedAndFailsTheUninstallation) {
    writeHostFile("drive_c/App/held.dll", "held");
    ASSERT_EQ(machine_->lockPath("C:\\App\\held.dll"), 0u);
    parseLog("DIR\t1\tC:\\App\\\r\nFILE\tCREATE\tC:\\App\\held.dll\r\n");
    EXPECT_EQ(installer.uninstall(&ui, false), -1);
    ASSERT_GE(errors.count, 2);
    EXPECT_EQ(std::string(errors[0].text).rfind("FAILED to delete C:\\App\\held.dll (32 - ", 0), 0u) << errors[0].text;
    EXPECT_STREQ(errors[1].text, "FAILED to remove C:\\App");
}

TEST_F(UninstallationTest, AReplacedFileStaysWhenTheBackupOpensAndGoesWhenThereIsNone) {
    // kept.txt was unchanged at the installation, so it is not in the backup.
    writeHostFile("drive_c/App/kept.txt", "installed");
    writeHostFile("drive_c/App/restored.txt", "the user's");
    {
        BackupFile backup;
        ASSERT_EQ(backup.create("C:\\App\\backup.dat"), 0);
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(backup.addFile(error, "C:\\App\\restored.txt", 1560, BackupFileChecksum::of("installed", 9), true),
                  nullptr);
        ASSERT_EQ(backup.close(), 0);
    }
    writeHostFile("drive_c/App/restored.txt", "installed");
    parseLog("FILE\tOVER\tC:\\App\\kept.txt\r\nFILE\tOVER\tC:\\App\\restored.txt\r\n");
    EXPECT_EQ(installer.uninstall(&ui, false), 0);
    EXPECT_EQ(readHostFile("drive_c/App/restored.txt"), "the user's");
    EXPECT_EQ(readHostFile("drive_c/App/kept.txt"), "installed");

    Wini second(true);
    second.setLogSink(&log, 2);
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(second.parseInstallationLog(error, "C:\\Temp\\copy.log"), nullptr);
    Platform::deleteFile("C:\\App\\backup.dat");
    EXPECT_EQ(second.uninstall(nullptr, false), 0);
    EXPECT_FALSE(hostExists("drive_c/App/kept.txt"));
}

TEST_F(UninstallationTest, AFileTheBackupCannotWriteBackIsReportedAndKept) {
    writeHostFile("drive_c/App/a.txt", "the user's");
    BackupFile backup;
    ASSERT_EQ(backup.create("C:\\App\\backup.dat"), 0);
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(backup.addFile(error, "C:\\App\\a.txt", 1560, 0, false), nullptr);
    ASSERT_EQ(backup.close(), 0);
    // The file stands as it was saved, but a program holds it.
    ASSERT_EQ(machine_->lockPath("C:\\App\\a.txt"), 0u);
    // The installation lists its backup as a file of its own, which the uninstallation removes.
    parseLog("FILE\tOVER\tC:\\App\\a.txt\r\nFILE\tCREATE\tC:\\App\\backup.dat\r\n");
    EXPECT_EQ(installer.uninstall(&ui, false), -1);
    EXPECT_TRUE(shown("FAILED to restore C:\\App\\a.txt"));
    ASSERT_GE(errors.count, 1);
    EXPECT_STREQ(errors[0].text, "FAILED to restore the files saved in C:\\App\\backup.dat; it is kept, with the "
                                 "files that were not put back");
    // ... but not while it holds what could not be put back.
    EXPECT_TRUE(shown("Keep C:\\App\\backup.dat"));
    EXPECT_TRUE(hostExists("drive_c/App/backup.dat"));
}

TEST_F(UninstallationTest, AfterAnUninstallBackupTheProgressRunsOnTheSecondHalf) {
    parseLog("FILE\tCREATE\tC:\\App\\a.txt\r\nFILE\tCREATE\tC:\\App\\b.txt\r\n");
    EXPECT_EQ(installer.uninstall(&ui, true), 0);
    ASSERT_EQ(ui.progress.size(), 3u);
    EXPECT_EQ(ui.progress[0], 75u);
    EXPECT_EQ(ui.progress[1], 100u);
    EXPECT_EQ(ui.progress[2], 100u);
}

TEST_F(UninstallationTest, MalformedRecordsArePassedOverWithAWarning) {
    parseLog("REGVAL\tHKEY_LOCAL_MACHINE\r\nREGKEY\t1\tHKEY_LOCAL_MACHINE\r\nDIR\tmany\tC:\\App\\\r\n");
    EXPECT_EQ(installer.uninstall(&ui, false), 0);
    EXPECT_NE(log.text.find("WARNING: Wrong number of tokens in the installation log for removing registry value: "
                            "HKEY_LOCAL_MACHINE"),
              std::string::npos);
    EXPECT_NE(log.text.find("WARNING: Wrong number of tokens in the installation log for removing registry key: "),
              std::string::npos);
}

TEST(RemoveDirectoryLevels, RemovesExactlyTheLevelsFromTheDeepestUp) {
    struct Case {
        const char* path;
        int32_t levels;
        std::vector<std::string> removed;
    };
    const Case cases[] = {
        {"C:\\A\\B\\C\\", 2, {"Remove C:\\A\\B\\C", "Remove C:\\A\\B"}},
        {"C:\\A\\B\\C", 1, {"Remove C:\\A\\B\\C", "Remove C:\\A\\B"}},
        {"C:\\A\\", 0, {}},
        {"", 3, {}},
    };
    for (const Case& item : cases) {
        Wini installer(true);
        RecordingUI ui;
        EXPECT_FALSE(removeDirectoryLevels(installer, item.path, item.levels, nullptr, &ui)) << item.path;
        EXPECT_EQ(ui.runningText, item.removed) << item.path;
    }
}

} // namespace

namespace {

TEST_F(UninstallationTest, RecordsNamingTheHostAreRefusedAndReportedEvenWhereTheHostMayBeWritten) {
    HostSentinel sentinel(folder_ + "/sentinel");
    const std::string onHost = onDriveZ(sentinel.folder());
    // The person may have named this folder on the command line: an action log still may not name it.
    ASSERT_EQ(Platform::allowHostFolder(onHost), 0u);
    writeHostFile("drive_c/App/a.txt", "a");
    parseLog("DIR\t1\t" + onHost + "\\sub\\\r\nFILE\tCREATE\t" + onHost + "\\victim.txt\r\n"
             "FILE\tCREATE\t" + onHost + "\\sub\\inner.txt\r\nFILE\tCREATE\tC:\\App\\a.txt\r\n");
    EXPECT_EQ(installer.uninstall(&ui, false), -1);
    Platform::withdrawHostAllowances();
    EXPECT_EQ(sentinel.snapshot(), sentinel.before());
    EXPECT_FALSE(hostExists("drive_c/App/a.txt"));
    EXPECT_TRUE(shown("FAILED to delete " + onHost + "\\victim.txt: the path is not on a drive of the machine"));
    EXPECT_TRUE(shown("FAILED to remove " + onHost + "\\sub: the path is not on a drive of the machine"));
}

} // namespace
