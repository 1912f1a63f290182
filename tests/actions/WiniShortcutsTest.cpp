/*
 * Makes shortcuts of several kinds through createShortcut and deletes them again with
 * removeShortcut. A successful creation fills the caller's buffer with "CREATE", a tab and the
 * path, and that record is what the removal later works from. Since the removal deletes whatever
 * path the record names, the tests check above all that a failed creation leaves the buffer as it
 * was. Failures are compared both in the lines shown and in the installer's error list.
 */
#include "actions/windows/Wini.h"

#include <gtest/gtest.h>

#include <string>

#include "actions/ShortcutActions.h"
#include "platform/Files.h"
#include "platform/HostAccess.h"
#include "tests/support/HostSentinel.h"
#include "tests/actions/SystemActionsTestSupport.h"

using WiniShortcuts = SystemActionsMachine;

TEST_F(WiniShortcuts, AProgramShortcutWithoutATargetIsNotMadeAndSaysSo) {
    // The starting text shows whether the call wrote to the buffer at all.
    char record[64] = "untouched";
    EXPECT_FALSE(installer.createShortcut(kShortcutFile, "C:\\Users\\Public\\Desktop\\A.lnk", "", "d", "", "",
                                          nullptr, record, sizeof record, false, &ui));
    EXPECT_STREQ(record, "untouched");
    ASSERT_EQ(ui.runningText.size(), 1u);
    // rfind with position 0 tests how the line begins. The system's reason after the colon is left
    // open.
    EXPECT_EQ(ui.runningText[0].rfind("FAILED to create shortcut C:\\Users\\Public\\Desktop\\A.lnk: ", 0),
              0u);
    EXPECT_EQ(errorTexts(), std::vector<std::string>{ui.runningText[0]});
}

TEST_F(WiniShortcuts, UnknownKindsAndEmptyPathsMakeNothingWithoutALine) {
    char record[64] = {};
    // No kind of shortcut has these numbers.
    for (int32_t kind : {0, 5})
        EXPECT_FALSE(installer.createShortcut(kind, "C:\\A.lnk", "C:\\a.exe", "", "", "", nullptr, record,
                                              sizeof record, false, &ui));
    EXPECT_FALSE(installer.createShortcut(kShortcutFile, "", "C:\\a.exe", "", "", "", nullptr, record,
                                          sizeof record, false, &ui));
    // Unlike a missing target, an unknown kind or an empty path fails without telling the person
    // anything.
    EXPECT_TRUE(ui.runningText.empty());
    EXPECT_FALSE(Platform::fileExists("C:\\A.lnk"));
}

TEST_F(WiniShortcuts, RemovingDeletesTheRecordedFileOnly) {
    char record[Installer::kPathSize] = {};
    ASSERT_TRUE(installer.createShortcut(kShortcutURL, "C:\\Users\\Public\\Desktop\\Site.url",
                                         "https://x.org", "", "", "", nullptr, record, sizeof record, false,
                                         nullptr));
    EXPECT_STREQ(record, "CREATE\tC:\\Users\\Public\\Desktop\\Site.url");

    EXPECT_TRUE(installer.removeShortcut(record, &ui));
    EXPECT_FALSE(Platform::fileExists("C:\\Users\\Public\\Desktop\\Site.url"));
    // The shortcut goes, and the folder it was in stays, even if nothing else is in it.
    EXPECT_TRUE(Platform::isDirectory("C:\\Users\\Public\\Desktop"));
    EXPECT_EQ(ui.runningText.back(), "Remove shortcut C:\\Users\\Public\\Desktop\\Site.url");

    EXPECT_FALSE(installer.removeShortcut(record, &ui)); // gone already
    EXPECT_EQ(
        ui.runningText.back().rfind("FAILED to remove shortcut C:\\Users\\Public\\Desktop\\Site.url: ", 0),
        0u);
    // One entry from the two removals: the first succeeded and listed nothing.
    EXPECT_EQ(errorTexts().size(), 1u);

    // A record that does not begin with CREATE is passed over as success, and the folder it names
    // is not touched.
    EXPECT_TRUE(installer.removeShortcut("OTHER\tC:\\Users\\Public\\Desktop", &ui));
    EXPECT_TRUE(Platform::isDirectory("C:\\Users\\Public\\Desktop"));
}

TEST_F(WiniShortcuts, RemovingASymbolicLinkLeavesItsTarget) {
    writeHostFile("drive_c/App/app.exe", "program");
    char record[Installer::kPathSize] = {};
    ASSERT_TRUE(installer.createShortcut(kShortcutSymlink, "C:\\Users\\Public\\Desktop\\App",
                                         "C:\\App\\app.exe", "", "", "", nullptr, record, sizeof record,
                                         false, nullptr));
    // The link itself is deleted and not followed; otherwise the program it points to would be
    // gone.
    EXPECT_TRUE(installer.removeShortcut(record, nullptr));
    EXPECT_FALSE(Platform::fileExists("C:\\Users\\Public\\Desktop\\App"));
    EXPECT_EQ(readHostFile("drive_c/App/app.exe"), "program");
}

TEST_F(WiniShortcuts, AShortcutIsNeverMadeOverAnExistingFile) {
    // The uninstallation deletes what the record names: a file that was there before must not be named.
    writeHostFile("drive_c/Users/Public/Desktop/notes.lnk", "the user's own notes");
    writeHostFile("drive_c/Users/Public/Desktop/site.url", "[InternetShortcut]\r\nURL=https://mine.org\r\n");
    // One case for each of three kinds. "Notes.lnk" meets the existing "notes.lnk", as Windows
    // names are compared without regard to case.
    struct Case {
        int32_t kind;
        const char* path;
        const char* target;
    } const cases[] = {
        {kShortcutFile, "C:\\Users\\Public\\Desktop\\Notes.lnk", "C:\\App\\app.exe"},
        {kShortcutURL, "C:\\Users\\Public\\Desktop\\site.url", "https://x.org"},
        {kShortcutSymlink, "C:\\Users\\Public\\Desktop\\notes.lnk", "C:\\App"},
    };
    for (const Case& c : cases) {
        char record[Installer::kPathSize] = "untouched";
        EXPECT_FALSE(installer.createShortcut(c.kind, c.path, c.target, "d", "", "", nullptr, record,
                                              sizeof record, false, &ui));
        // With no record written, a later uninstallation has nothing that names the user's file.
        EXPECT_STREQ(record, "untouched");
        EXPECT_EQ(ui.runningText.back(),
                  std::string("FAILED to create shortcut ") + c.path + ": The file exists.");
    }
    // The contents are compared as well, since a shortcut written over the file would still leave
    // a file of that name.
    EXPECT_EQ(readHostFile("drive_c/Users/Public/Desktop/notes.lnk"), "the user's own notes");
    EXPECT_EQ(readHostFile("drive_c/Users/Public/Desktop/site.url"),
              "[InternetShortcut]\r\nURL=https://mine.org\r\n");
}

TEST_F(WiniShortcuts, ARecordNamingTheHostIsRefusedEvenWhereTheHostMayBeWritten) {
    HostSentinel sentinel(folder_ + "/sentinel");
    const std::string victim = onDriveZ(sentinel.folder()) + "\\victim.txt";
    // The person may have named this file on the command line: an action log still may not name it.
    ASSERT_EQ(Platform::allowHostFile(victim), 0u);
    EXPECT_FALSE(installer.removeShortcut(("CREATE\t" + victim).c_str(), &ui));
    // Withdrawn before the checks, so that the allowance covers no more than the one removal.
    Platform::withdrawHostAllowances();
    EXPECT_EQ(sentinel.snapshot(), sentinel.before());
    EXPECT_EQ(ui.runningText.back(), "FAILED to remove shortcut " + victim + ": Access is denied.");
}
