// Shell links and Internet shortcuts written and read back through the shell, their errors, their removal,
// and symbolic links, whose failure must be reported rather than taken for a link.
#include "platform/ErrorCodes.h"
#include "platform/Files.h"
#include "platform/Shortcuts.h"
#include "tests/platform/win32/Win32TestFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

using namespace Platform;

using Win32Shortcuts = Win32TestFolder;

namespace {

void writeText(const std::string& path, const std::string& text) {
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
    ::CloseHandle(file);
}

} // namespace

TEST_F(Win32Shortcuts, AShellLinkKeepsEveryFieldAndIsReplacedAndRemoved) {
    ShellLink link;
    link.target = folder_ + "\\App \xC3\x9C\\app.exe";
    link.arguments = "--open \"a b.txt\"";
    link.workingDirectory = folder_ + "\\Data";
    link.description = "App \xE2\x80\x94 opens the data";
    link.iconPath = folder_ + "\\App \xC3\x9C\\app.ico";
    link.iconIndex = 2;
    link.runAsAdministrator = true;
    const std::string path = this->path("App.lnk");
    ASSERT_EQ(saveShellLink(path, link), kErrorSuccess);

    ShellLink read;
    ASSERT_EQ(loadShellLink(path, read), kErrorSuccess);
    EXPECT_EQ(read.target, link.target);
    EXPECT_EQ(read.arguments, link.arguments);
    EXPECT_EQ(read.workingDirectory, link.workingDirectory);
    EXPECT_EQ(read.description, link.description);
    EXPECT_EQ(read.iconPath, link.iconPath);
    EXPECT_EQ(read.iconIndex, 2);
    EXPECT_TRUE(read.runAsAdministrator);

    // Saving again replaces the link: fields left empty are gone, the flag is off.
    ShellLink plain;
    plain.target = folder_ + "\\other.exe";
    ASSERT_EQ(saveShellLink(path, plain), kErrorSuccess);
    ASSERT_EQ(loadShellLink(path, read), kErrorSuccess);
    EXPECT_EQ(read.target, plain.target);
    EXPECT_EQ(read.arguments, "");
    EXPECT_EQ(read.description, "");
    EXPECT_EQ(read.iconPath, "");
    EXPECT_FALSE(read.runAsAdministrator);

    ASSERT_EQ(deleteFile(path), kErrorSuccess);
    EXPECT_EQ(loadShellLink(path, read), kErrorFileNotFound);
}

TEST_F(Win32Shortcuts, ShortcutErrorsNameWhatIsWrong) {
    ShellLink link;
    link.target = "C:\\App\\app.exe";
    ShellLink broken = link;
    broken.description = "two\nlines";
    ShellLink noTarget;
    std::string url;
    writeText(path("text.lnk"), "no link at all");
    writeText(path("text.url"), "[Other]\r\nURL=https://example.org\r\n");
    struct Case {
        const char* what;
        uint32_t result;
        uint32_t expected;
    } cases[] = {
        {"empty path", saveShellLink("", link), kErrorInvalidParameter},
        {"empty target", saveShellLink(path("a.lnk"), noTarget), kErrorInvalidParameter},
        {"line break", saveShellLink(path("a.lnk"), broken), kErrorInvalidParameter},
        {"missing folder", saveShellLink(path("none\\a.lnk"), link), kErrorPathNotFound},
        {"missing link", loadShellLink(path("missing.lnk"), link), kErrorFileNotFound},
        {"no shell link", loadShellLink(path("text.lnk"), link), kErrorInvalidData},
        {"empty URL", saveInternetShortcut(path("a.url"), ""), kErrorInvalidParameter},
        {"URL with a line break", saveInternetShortcut(path("a.url"), "https://a\r\nURL=x"), kErrorInvalidParameter},
        {"URL in a missing folder", saveInternetShortcut(path("none\\a.url"), "https://a"), kErrorPathNotFound},
        {"missing URL file", loadInternetShortcut(path("missing.url"), url), kErrorFileNotFound},
        {"no InternetShortcut section", loadInternetShortcut(path("text.url"), url), kErrorInvalidData},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST_F(Win32Shortcuts, AnInternetShortcutIsTheFileTheShellReads) {
    const std::string path = this->path("Help.url");
    ASSERT_EQ(saveInternetShortcut(path, "https://example.org/help?a=1&b=2"), kErrorSuccess);
    std::string url;
    ASSERT_EQ(loadInternetShortcut(path, url), kErrorSuccess);
    EXPECT_EQ(url, "https://example.org/help?a=1&b=2");
    ASSERT_EQ(saveInternetShortcut(path, "https://example.org/other"), kErrorSuccess);
    ASSERT_EQ(loadInternetShortcut(path, url), kErrorSuccess);
    EXPECT_EQ(url, "https://example.org/other");

    // One written elsewhere, with other keys and letter case, reads as well.
    writeText(this->path("Other.url"), "[internetshortcut]\nIconIndex=0\nurl=https://example.org/x\n");
    ASSERT_EQ(loadInternetShortcut(this->path("Other.url"), url), kErrorSuccess);
    EXPECT_EQ(url, "https://example.org/x");
    ASSERT_EQ(deleteFile(path), kErrorSuccess);
    EXPECT_EQ(loadInternetShortcut(path, url), kErrorFileNotFound);
}

TEST_F(Win32Shortcuts, ASymbolicLinkIsMadeOrItsFailureReported) {
    writeText(path("target.txt"), "x");
    const uint32_t result = createSymbolicLink(path("link.txt"), path("target.txt"));
    const DWORD attributes = ::GetFileAttributesA(path("link.txt").c_str());
    if (result == kErrorSuccess) {
        ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
        EXPECT_TRUE(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    } else {
        // Wine makes no link: the call must say so, not leave something that looks like one.
        EXPECT_NE(errorText(result), nullptr) << result;
        EXPECT_EQ(attributes, INVALID_FILE_ATTRIBUTES);
    }
    EXPECT_EQ(createSymbolicLink(path("target.txt"), path("link.txt")), kErrorAlreadyExists);
    EXPECT_EQ(createSymbolicLink(path("link2.txt"), ""), kErrorInvalidParameter);
}
