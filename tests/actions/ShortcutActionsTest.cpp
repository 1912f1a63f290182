#include "actions/ShortcutActions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/MachineSettings.h"
#include "platform/Shortcuts.h"
#include "tests/actions/SystemActionsTestSupport.h"

using ShortcutActions = SystemActionsMachine;

TEST(ShortcutKinds, TypesAreComparedExactlyAndElevationIsAWordOfTheDetails) {
    EXPECT_EQ(parseShortcutKind("Symlink"), kShortcutSymlink);
    EXPECT_EQ(parseShortcutKind("File"), kShortcutFile);
    EXPECT_EQ(parseShortcutKind("URL"), kShortcutURL);
    EXPECT_EQ(parseShortcutKind("Uninstall"), kShortcutUninstall);
    EXPECT_EQ(parseShortcutKind("file"), 0);
    EXPECT_EQ(parseShortcutKind(nullptr), 0);
    EXPECT_TRUE(asksForElevation("Pin;elevateuser"));
    EXPECT_FALSE(asksForElevation("ElevateUserNow"));
    EXPECT_FALSE(asksForElevation(nullptr));
}

TEST_F(ShortcutActions, EachKindIsMadeInItsNewFolderAndRecorded) {
    installer.getVariableManager()->setValue("DIR", "C:\\Users\\Public\\Desktop\\Viewer/Tools");
    load("<Shortcuts>"
         "<Add Type='File' Dest='[DIR]' Target='C:\\App\\app.exe' Arguments='-x  y' StartPath='C:/App'"
         " IconPath='C:\\App\\app.ico' Details='ElevateUser'>App.lnk</Add>"
         "<Add Type='URL' Dest='[DIR]' Target='https://example.org/a//b'>Site.url</Add>"
         "<Add Type='Symlink' Dest='[DIR]' Target='C:\\App\\app.exe'>App</Add>"
         "<Add Type='Uninstall' Dest='[DIR]' Description='Remove it'>Uninstall.lnk</Add>"
         "</Shortcuts>");
    EXPECT_EQ(installer.createShortcuts(actionLog, &ui), 0);

    const std::string dir = "C:\\Users\\Public\\Desktop\\Viewer\\Tools\\";
    EXPECT_EQ(actionLog.lines(), (std::vector<std::string>{
                                     "DIR\t2\t" + dir,
                                     "SHORTCUT\tCREATE\t" + dir + "App.lnk",
                                     "SHORTCUT\tCREATE\t" + dir + "Site.url",
                                     "SHORTCUT\tCREATE\t" + dir + "App",
                                     "SHORTCUT\tCREATE\t" + dir + "Uninstall.lnk",
                                 }));
    Platform::ShellLink link;
    ASSERT_EQ(Platform::loadShellLink(dir + "App.lnk", link), 0u);
    EXPECT_EQ(link.target, "C:\\App\\app.exe");
    EXPECT_EQ(link.arguments, "-x  y");
    EXPECT_EQ(link.workingDirectory, "C:\\App");
    EXPECT_EQ(link.iconPath, "C:\\App\\app.ico");
    EXPECT_EQ(link.description, kDefaultShortcutDescription);
    EXPECT_TRUE(link.runAsAdministrator);

    std::string url;
    ASSERT_EQ(Platform::loadInternetShortcut(dir + "Site.url", url), 0u);
    EXPECT_EQ(url, "https://example.org/a//b"); // a URL is not normalised as a path

    EXPECT_TRUE(std::filesystem::is_symlink(host("drive_c/Users/Public/Desktop/Viewer/Tools/App")));

    Platform::ShellLink uninstall;
    ASSERT_EQ(Platform::loadShellLink(dir + "Uninstall.lnk", uninstall), 0u);
    EXPECT_EQ(uninstall.target, "\"C:\\App\\uninstall.exe\"");
    EXPECT_EQ(uninstall.arguments, "-uninstall=\"C:\\App\\install.log\" -uninstallApp=\"Viewer\"");
    EXPECT_EQ(uninstall.description, "Remove it");
    EXPECT_TRUE(uninstall.runAsAdministrator); // a machine-wide installer's uninstaller runs elevated
    EXPECT_EQ(ui.runningText.front(), "Create shortcut " + dir + "App.lnk");
    EXPECT_EQ(ui.posts, 1);
}

TEST_F(ShortcutActions, ChildrenThatLackWhatTheirKindNeedsAreSkipped) {
    load("<Shortcuts>"
         "<Add Type='file' Dest='C:\\Users\\Public\\Desktop' Target='C:\\a.exe'>Lower.lnk</Add>"
         "<Add Type='File' Dest='C:\\Users\\Public\\Desktop'>NoTarget.lnk</Add>"
         "<Add Type='File' Target='C:\\a.exe'>NoDest.lnk</Add>"
         "<Add Type='File' Dest='C:\\Users\\Public\\Desktop' Target='C:\\a.exe'></Add>"
         "<Add Type='File' Dest='C:\\Users\\Public\\Desktop' Target='C:\\a.exe' Condition='0'>Off.lnk</Add>"
         "<Make Type='File' Dest='C:\\Users\\Public\\Desktop' Target='C:\\a.exe'>Other.lnk</Make>"
         "</Shortcuts>"
         "<Shortcuts Condition='0'><Add Type='File' Dest='C:\\X' "
         "Target='C:\\a.exe'>Skipped.lnk</Add></Shortcuts>"
         "<Shortcuts><add Type='File' Dest='C:\\Users\\Public\\Desktop' "
         "Target='C:\\a.exe'>Made.lnk</add></Shortcuts>");
    EXPECT_EQ(installer.createShortcuts(actionLog, &ui), 0);
    // The desktop exists already: no DIR record.
    EXPECT_EQ(actionLog.lines(),
              (std::vector<std::string>{"SHORTCUT\tCREATE\tC:\\Users\\Public\\Desktop\\Made.lnk"}));
    EXPECT_FALSE(hostExists("drive_c/X"));
}

TEST_F(ShortcutActions, AFailedShortcutIsNotRecordedAndNamesTheFileAndTheReason) {
    ASSERT_EQ(machine_->settings().set(Platform::MachineSetting::kShortcutFault, "5"), 0u);
    load("<Shortcuts><Add Type='File' Dest='C:\\Users\\Public\\Desktop' Target='C:\\a.exe' Arguments='-q'>"
         "App.lnk</Add></Shortcuts>");
    EXPECT_EQ(installer.createShortcuts(actionLog, &ui), 1);
    EXPECT_TRUE(actionLog.lines().empty());
    EXPECT_TRUE(
        logHas("ERROR: Creating shortcut: \"C:\\Users\\Public\\Desktop\\App.lnk\" to \"C:\\a.exe\" and "
               "args\"-q\""));
    ASSERT_EQ(errorTexts().size(), 1u);
    EXPECT_EQ(errorTexts()[0].rfind("FAILED to create shortcut C:\\Users\\Public\\Desktop\\App.lnk: ", 0),
              0u);
    EXPECT_NE(errorTexts()[0].find("denied"), std::string::npos);
}

TEST_F(ShortcutActions, AFolderThatCannotBeMadeSkipsTheRestOfItsElement) {
    writeHostFile("drive_c/Blocked", "a file where a folder should be");
    load("<Shortcuts><Add Type='File' Dest='C:\\Blocked\\Sub' Target='C:\\a.exe'>A.lnk</Add>"
         "<Add Type='File' Dest='C:\\Users\\Public\\Desktop' Target='C:\\a.exe'>B.lnk</Add></Shortcuts>"
         "<Shortcuts><Add Type='File' Dest='C:\\Users\\Public\\Desktop' "
         "Target='C:\\a.exe'>C.lnk</Add></Shortcuts>");
    EXPECT_EQ(installer.createShortcuts(actionLog, nullptr), 1);
    // The folder is recorded before it is made; its removal finds nothing to remove.
    EXPECT_EQ(actionLog.lines(), (std::vector<std::string>{"DIR\t1\tC:\\Blocked\\Sub\\",
                                                           "SHORTCUT\tCREATE\tC:\\Users\\Public\\Desktop\\C.lnk"}));
}

TEST_F(ShortcutActions, AShortcutWhoseRecordCannotBeWrittenIsRemovedAgainWithItsFolder) {
    load("<Shortcuts><Add Type='File' Dest='C:\\Users\\Public\\Desktop\\Viewer\\Tools' Target='C:\\a.exe'>"
         "A.lnk</Add><Add Type='URL' Dest='C:\\Users\\Public\\Desktop' Target='https://x.org'>B.url</Add>"
         "</Shortcuts>");
    actionLog.full = true;
    EXPECT_EQ(installer.createShortcuts(actionLog, nullptr), 1);
    EXPECT_FALSE(hostExists("drive_c/Users/Public/Desktop/Viewer"));
    EXPECT_FALSE(hostExists("drive_c/Users/Public/Desktop/B.url"));
    EXPECT_TRUE(hostExists("drive_c/Users/Public/Desktop"));
}

TEST_F(ShortcutActions, AnExpansionThatMayHaveBeenCutFailsAndMakesNothing) {
    // A folder whose path nearly fills an expansion: a name cut inside it still lands in it.
    std::string hostFolder;
    installer.getVariableManager()->setValue("DEEP", deepFolderPath(hostFolder).c_str());
    writeHostFile(hostFolder + "/.keep", "");
    const std::string cases[] = {
        "Dest='[DEEP]\\" + std::string(99, 'e') + "' Target='C:\\a.exe'",
        "Dest='C:\\Users\\Public\\Desktop' Target='[DEEP]\\" + std::string(99, 't') + ".exe'",
        "Dest='C:\\Users\\Public\\Desktop' Target='C:\\a.exe' Arguments='[DEEP]" + std::string(99, 'a') + "'",
        "Dest='C:\\Users\\Public\\Desktop' Target='C:\\a.exe' StartPath='[DEEP]\\" + std::string(99, 's') + "'",
        "Dest='C:\\Users\\Public\\Desktop' Target='C:\\a.exe' IconPath='[DEEP]\\" + std::string(99, 'i') + "'",
    };
    for (const std::string& attributes : cases) {
        load("<Shortcuts><Add Type='File' " + attributes + ">App.lnk</Add></Shortcuts>");
        EXPECT_EQ(installer.createShortcuts(actionLog, &ui), 1) << attributes;
        EXPECT_TRUE(actionLog.lines().empty()) << attributes;
        EXPECT_FALSE(hostExists("drive_c/Users/Public/Desktop/App.lnk")) << attributes;
        const auto entries = std::distance(std::filesystem::directory_iterator(host(hostFolder)),
                                           std::filesystem::directory_iterator());
        EXPECT_EQ(entries, 1) << attributes;
        EXPECT_TRUE(logHas("ERROR: Creating shortcut: \"")) << attributes;
    }
}
