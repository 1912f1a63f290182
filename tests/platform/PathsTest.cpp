/*
 * Checks how Windows paths and host paths are turned into each other on a temporary machine, and
 * how file names are compared and matched with patterns. The fixture writes a few files with
 * mixed-case names below the machine's root, and the tests run tables of paths through toHost,
 * fromHost, fullWindowsPath and isOnMachineDrive. Expected host paths are built with host(), so
 * they follow the root wherever it lies. A test adds a drive by making a symbolic link in
 * dosdevices. The FileNames tests work on plain strings and need no machine.
 */
#include "platform/Paths.h"

#include "platform/ErrorCodes.h"
#include "platform/Files.h"
#include "tests/support/HostSentinel.h"
#include "tests/support/TemporaryMachine.h"

#include <cctype>
#include <filesystem>

using namespace Platform;

namespace {

class Paths : public TemporaryMachine {
protected:
    // The base set-up comes first, since the files below are written into the machine's folder.
    void SetUp() override {
        TemporaryMachine::SetUp();
        // The mixed case matters: the tests ask for this file in other spellings and expect the
        // one on disk back.
        writeHostFile("drive_c/Data/ReadMe.TXT", "text");
        // The literal is split because "e" is a hex digit: in one piece, the escape \xA9 would
        // take the "e" of "es" into its number.
        writeHostFile("drive_c/Donn\xC3\xA9"
                      "es/f",
                      "");
        writeHostFile("unc/server/share/doc.txt", "");
    }
};

struct ToHostCase {
    const char* windows;
    const char* expected; // below the root; a leading '/' marks a host path outside the machine
};

TEST_F(Paths, MapsWindowsPathsToHostPaths) {
    // A part that exists takes its spelling from the disk, one that does not keeps the spelling it
    // was given. In C:\DATA\New Folder\README.TXT, DATA becomes Data, but New Folder does not
    // exist, so README.TXT below it stays as written. A ".." stops at the drive's root, or at the
    // share for a UNC path: \\server\share\..\..\other is still inside the share.
    const ToHostCase cases[] = {
        {"C:\\", "drive_c"},
        {"c:/Program Files", "drive_c/Program Files"},
        {"C:\\PROGRAM FILES\\common files", "drive_c/Program Files/Common Files"},
        {"C:\\data\\readme.txt", "drive_c/Data/ReadMe.TXT"},
        {"C:\\DATA\\New Folder\\README.TXT", "drive_c/Data/New Folder/README.TXT"},
        {"C:\\Program Files\\\\Common Files\\", "drive_c/Program Files/Common Files"},
        {"C:\\DONN\xC3\x89"
         "ES\\F",
         "drive_c/Donn\xC3\xA9"
         "es/f"},
        {"C:\\..\\..\\Windows", "drive_c/Windows"},
        {"C:\\Data\\.\\..\\..\\..\\Data\\.", "drive_c/Data"},
        {"\\tmp\\x", "/tmp/x"},
        {"/tmp/x", "/tmp/x"},
        {"Z:\\..\\tmp", "/tmp"},
        {"\\\\SERVER\\Share\\DOC.TXT", "unc/server/share/doc.txt"},
        {"\\\\server\\share\\..\\..\\other", "unc/server/share/other"},
        {"//server/share", "unc/server/share"},
        {"\\\\?\\C:\\Data", "drive_c/Data"},
        {"\\\\?\\C:", "drive_c"},
        {"\\\\?\\UNC\\server\\share\\doc.txt", "unc/server/share/doc.txt"},
    };
    for (const ToHostCase& test : cases) {
        std::string hostPath;
        EXPECT_EQ(toHost(test.windows, hostPath), kErrorSuccess) << test.windows;
        std::string expected = test.expected[0] == '/' ? std::string(test.expected) : host(test.expected);
        EXPECT_EQ(hostPath, expected) << test.windows;
    }
}

TEST_F(Paths, RefusesInvalidNamesAndUnknownDrives) {
    const std::pair<std::string, uint32_t> cases[] = {
        {"C:\\a<b", kErrorInvalidName},
        {"C:\\a>b", kErrorInvalidName},
        {"C:\\dir\\a:b", kErrorInvalidName},
        {"C:\\a\"b", kErrorInvalidName},
        {"C:\\a|b\\c", kErrorInvalidName},
        {"C:\\what?", kErrorInvalidName},
        {"C:\\*.txt", kErrorInvalidName},
        {"C:\\a\tb", kErrorInvalidName},
        {std::string("C:\\a\0b", 6), kErrorInvalidName},
        {"C:\\gone\\..\\a*b", kErrorInvalidName},
        {"\\\\server", kErrorBadPathname},
        {"\\\\server\\", kErrorBadPathname},
        {"\\\\?\\relative", kErrorBadPathname},
        {"\\\\ser?ver\\share", kErrorInvalidName},
        {"", kErrorPathNotFound},
        {"Q:\\file", kErrorPathNotFound},
    };
    for (const auto& [windows, expected] : cases) {
        // The text set beforehand shows that a refused path leaves the output as it was.
        std::string hostPath = "unchanged";
        EXPECT_EQ(toHost(windows, hostPath), expected) << windows;
        EXPECT_EQ(hostPath, "unchanged") << windows;
    }
}

TEST_F(Paths, TakesRelativePathsFromTheCurrentDirectory) {
    ASSERT_EQ(setCurrentDirectory("C:\\Data"), kErrorSuccess);
    // C:sub names the current drive, so it continues from C:\Data, while three ".." from there
    // still end at the root of C:.
    const ToHostCase cases[] = {
        {"readme.txt", "drive_c/Data/ReadMe.TXT"},
        {".\\sub\\f", "drive_c/Data/sub/f"},
        {"..\\..\\..\\Windows", "drive_c/Windows"},
        {"C:sub", "drive_c/Data/sub"},
        {"Z:tmp", "/tmp"}, // another drive: from its root
    };
    for (const ToHostCase& test : cases) {
        std::string hostPath;
        EXPECT_EQ(toHost(test.windows, hostPath), kErrorSuccess) << test.windows;
        std::string expected = test.expected[0] == '/' ? std::string(test.expected) : host(test.expected);
        EXPECT_EQ(hostPath, expected) << test.windows;
    }
}

TEST_F(Paths, GivesTheDriveWithTheLongestMatchingTarget) {
    // The link's target is resolved from dosdevices, where the link lies, so D: stands for
    // drive_c/Data. Files in that folder can then be reached through both C: and D:.
    std::filesystem::create_directory_symlink("../drive_c/Data", host("dosdevices/d:"));
    // With two drives to choose from, the deeper folder wins: drive_c/Data/ReadMe.TXT gives
    // D:\ReadMe.TXT and not C:\Data\ReadMe.TXT. Dot parts are resolved first, and a trailing slash
    // is dropped except at a drive's root.
    const std::pair<std::string, std::string> cases[] = {
        {host("drive_c"), "C:\\"},
        {host("drive_c/Program Files/x.exe"), "C:\\Program Files\\x.exe"},
        {host("drive_c/Data"), "D:\\"},
        {host("drive_c/Data/ReadMe.TXT"), "D:\\ReadMe.TXT"},
        {host("drive_c/Windows/../Users/./x"), "C:\\Users\\x"},
        {host("unc/server/share/doc.txt"), "\\\\server\\share\\doc.txt"},
        {host("unc/server"), onDriveZ(host("unc/server"))}, // no share: not a UNC path
        {"/usr/bin/", "Z:\\usr\\bin"},
        {"/", "Z:\\"},
    };
    for (const auto& [hostPath, expected] : cases) {
        std::string windows;
        EXPECT_EQ(fromHost(hostPath, windows), kErrorSuccess) << hostPath;
        EXPECT_EQ(windows, expected) << hostPath;
    }
}

// Whether a path is on a drive of the machine follows from the folder its drive stands for; a drive that
// leads to a folder above the root is judged by the whole path, as it exists in whatever case.
TEST_F(Paths, TellsWhichPathsAreOnTheMachinesDrives) {
    // This folder lies beside the machine's root, so O: leads out of the machine. Y: leads to the
    // folder that holds both, so only the rest of a path on Y: tells whether it enters the
    // machine.
    std::filesystem::create_directories(folder_ + "/outside");
    std::filesystem::create_directory_symlink(folder_ + "/outside", host("dosdevices/o:"));
    std::filesystem::create_directory_symlink(folder_, host("dosdevices/y:"));
    const std::string machineName = std::filesystem::path(machine_->root()).filename().string();
    std::string upperName = machineName;
    // The upper-case name still has to be recognised as the machine's folder. The cast to unsigned
    // char is needed because toupper is undefined for negative values.
    for (char& c : upperName)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::pair<std::string, bool> cases[] = {
        {"C:\\Program Files\\x.txt", true},
        {"C:\\", true},
        {"c:\\..\\..\\x", true}, // clamped at the drive's root
        {"\\\\server\\share\\x", true},
        {onDriveZ(host("drive_c/x.txt")), false}, // the host's files, whatever they hold
        {"Q:\\x.txt", false},                     // no such drive
        {"O:\\x.txt", false},                     // a drive outside the root
        {"Y:\\" + upperName + "\\drive_c\\x.txt", true},
        {"Y:\\outside\\x.txt", false},
        {"C:\\a|b", false}, // no valid path
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(isOnMachineDrive(path), expected) << path;
}

TEST_F(Paths, RoundTripsThroughTheHost) {
    // These paths use the spelling on disk. Another case would not come back unchanged, as toHost
    // takes the names of existing files and folders from the disk.
    for (const char* windows :
         {"C:\\Program Files\\Common Files", "C:\\Users\\Public", "\\\\server\\share\\doc.txt"}) {
        std::string hostPath, back;
        ASSERT_EQ(toHost(windows, hostPath), kErrorSuccess);
        ASSERT_EQ(fromHost(hostPath, back), kErrorSuccess);
        EXPECT_EQ(back, windows);
    }
}

TEST_F(Paths, GivesFullWindowsPaths) {
    // The test makes none of these folders. In c:/a/./b/../c/ the "." goes, b and ".." cancel out,
    // the drive letter becomes upper case and the last separator is dropped, which leaves C:\a\c.
    const std::pair<const char*, const char*> cases[] = {
        {"c:/a/./b/../c/", "C:\\a\\c"},
        {"C:\\..", "C:\\"},
        {"\\x\\y", "Z:\\x\\y"},
        {"\\\\s\\sh\\a\\..\\..", "\\\\s\\sh"},
    };
    for (const auto& [path, expected] : cases) {
        std::string full;
        EXPECT_EQ(fullWindowsPath(path, full), kErrorSuccess) << path;
        EXPECT_EQ(full, expected) << path;
    }
}

TEST(FileNames, CompareWithoutRegardToCase) {
    EXPECT_TRUE(fileNamesEqual("ReadMe.TXT", "readme.txt"));
    EXPECT_TRUE(fileNamesEqual("Donn\xC3\xA9"
                               "es",
                               "DONN\xC3\x89"
                               "ES"));
    EXPECT_TRUE(fileNamesEqual("\xD0\xB4\xD0\xB0", "\xD0\x94\xD0\x90")); // Cyrillic
    EXPECT_FALSE(fileNamesEqual("a", "b"));
    EXPECT_FALSE(fileNamesEqual("a\xC3", "a\xC3\xA9")); // a broken sequence equals only itself
    EXPECT_TRUE(fileNamesEqual("a\xC3", "a\xC3"));
}

TEST(FileNames, MatchPatterns) {
    // "*.*" also matches a name without a dot, and "?" takes one character, not one byte: the é
    // here is two bytes long. For "abXbc" and "a*bc" the star must be tried again: taking nothing,
    // it reaches "b" and fails at "X"; taking "bX", it leaves "bc", which matches.
    const struct {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"setup.exe", "*", true},
        {"noextension", "*.*", true},
        {"Setup.EXE", "*.exe", true},
        {"setup.exe.bak", "*.exe", false},
        {"a.txt", "?.txt", true},
        {"ab.txt", "?.txt", false},
        {"\xC3\xA9.txt", "?.TXT", true},
        {"abc", "a*c", true},
        {"abXbc", "a*bc", true},
        {"abc", "a*d", false},
        {"", "*", true},
        {"x", "", false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(matchesFileNamePattern(test.name, test.pattern), test.matches)
            << test.name << " ~ " << test.pattern;
}

} // namespace
