#include "platform/Shortcuts.h"

#include "platform/ErrorCodes.h"
#include "platform/Files.h"
#include "tests/support/TemporaryMachine.h"

#include <filesystem>

using namespace Platform;

namespace {

using Shortcuts = TemporaryMachine;

TEST_F(Shortcuts, ShellLinkKeepsEveryFieldThroughSaveAndLoad) {
    ShellLink link;
    link.target = "C:\\Program Files\\App\\app.exe";
    link.arguments = "-open \"C:\\My Data\\a.txt\"";
    link.workingDirectory = "C:\\Program Files\\App";
    link.description = "The app = ours";
    link.iconPath = "C:\\Program Files\\App\\app.ico";
    link.iconIndex = 2;
    link.runAsAdministrator = true;
    ASSERT_EQ(saveShellLink("C:\\Users\\Public\\Desktop\\App.lnk", link), kErrorSuccess);
    ShellLink loaded;
    ASSERT_EQ(loadShellLink("c:\\users\\public\\desktop\\app.lnk", loaded), kErrorSuccess);
    EXPECT_EQ(loaded.target, link.target);
    EXPECT_EQ(loaded.arguments, link.arguments);
    EXPECT_EQ(loaded.workingDirectory, link.workingDirectory);
    EXPECT_EQ(loaded.description, link.description);
    EXPECT_EQ(loaded.iconPath, link.iconPath);
    EXPECT_EQ(loaded.iconIndex, 2);
    EXPECT_TRUE(loaded.runAsAdministrator);

    link.target = "C:\\Other.exe";
    link.runAsAdministrator = false;
    ASSERT_EQ(saveShellLink("C:\\Users\\Public\\Desktop\\App.lnk", link), kErrorSuccess);
    ASSERT_EQ(loadShellLink("C:\\Users\\Public\\Desktop\\App.lnk", loaded), kErrorSuccess);
    EXPECT_EQ(loaded.target, "C:\\Other.exe");
    EXPECT_FALSE(loaded.runAsAdministrator);
    // Nothing of the saving is left beside the shortcut.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(host("drive_c/Users/Public/Desktop")),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(Shortcuts, InternetShortcutIsTheStandardFile) {
    ASSERT_EQ(saveInternetShortcut("C:\\Help.url", "https://example.org/help?a=1"), kErrorSuccess);
    EXPECT_EQ(readHostFile("drive_c/Help.url"), "[InternetShortcut]\r\nURL=https://example.org/help?a=1\r\n");
    writeHostFile("drive_c/Other.url",
                  "[Other]\nURL=x\n[InternetShortcut]\nIconIndex=0\nurl=https://b.example\n");
    std::string url;
    ASSERT_EQ(loadInternetShortcut("C:\\Other.url", url), kErrorSuccess);
    EXPECT_EQ(url, "https://b.example");
}

TEST_F(Shortcuts, RefusesWhatItCannotSaveOrRead) {
    ShellLink link;
    link.target = "C:\\app.exe";
    EXPECT_EQ(saveShellLink("C:\\Missing\\App.lnk", link), kErrorPathNotFound);
    EXPECT_EQ(saveShellLink("", link), kErrorInvalidParameter);
    link.description = "two\nlines";
    EXPECT_EQ(saveShellLink("C:\\App.lnk", link), kErrorInvalidParameter);
    EXPECT_EQ(saveShellLink("C:\\App.lnk", ShellLink{}), kErrorInvalidParameter);
    EXPECT_EQ(saveInternetShortcut("C:\\a.url", ""), kErrorInvalidParameter);
    ASSERT_EQ(machine_->lockPath("C:\\Locked.lnk"), kErrorSuccess);
    link.description.clear();
    EXPECT_EQ(saveShellLink("C:\\Locked.lnk", link), kErrorSharingViolation);

    ShellLink loaded;
    std::string url;
    EXPECT_EQ(loadShellLink("C:\\Gone.lnk", loaded), kErrorFileNotFound);
    writeHostFile("drive_c/Bad.lnk", "not a link");
    EXPECT_EQ(loadShellLink("C:\\Bad.lnk", loaded), kErrorInvalidData);
    EXPECT_EQ(loadInternetShortcut("C:\\Bad.lnk", url), kErrorInvalidData);

    ASSERT_EQ(machine_->settings().set(MachineSetting::kShortcutFault, "5"), kErrorSuccess);
    EXPECT_EQ(saveShellLink("C:\\App.lnk", link), kErrorAccessDenied);
    EXPECT_EQ(saveInternetShortcut("C:\\a.url", "https://x"), kErrorAccessDenied);
    EXPECT_FALSE(fileExists("C:\\App.lnk"));
}

TEST_F(Shortcuts, SymbolicLinkLeadsToItsTarget) {
    writeHostFile("drive_c/Data/file.txt", "content");
    ASSERT_EQ(createSymbolicLink("C:\\Link.txt", "C:\\Data\\file.txt"), kErrorSuccess);
    EXPECT_TRUE(std::filesystem::is_symlink(host("drive_c/Link.txt")));
    EXPECT_EQ(readHostFile("drive_c/Link.txt"), "content");
    EXPECT_EQ(createSymbolicLink("C:\\Link.txt", "C:\\Data\\file.txt"), kErrorAlreadyExists);
    EXPECT_EQ(createSymbolicLink("C:\\Missing\\Link.txt", "C:\\Data"), kErrorPathNotFound);
}

} // namespace
