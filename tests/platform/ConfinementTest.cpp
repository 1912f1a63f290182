/*
 * Tries to write, rename and delete through hostile paths and checks that nothing lands outside
 * the emulated machine. A HostSentinel folder beside the machine's own plays the host, and its
 * snapshot must stay equal to the one from before. The operations share one signature, path in and
 * error code out, so a single loop can cross each path with each operation. Further tests cover
 * what stays permitted: reading through links, relative and long paths, and host places opened by
 * allowHostFile() and allowHostFolder() until withdrawHostAllowances().
 */
#include "platform/posix/Confinement.h"

#include "platform/CFile.h"
#include "platform/ErrorCodes.h"
#include "platform/File.h"
#include "platform/Files.h"
#include "platform/HostAccess.h"
#include "platform/Processes.h"
#include "platform/Shortcuts.h"
#include "tests/support/HostSentinel.h"
#include "tests/support/TemporaryMachine.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>

using namespace Platform;

namespace {

// Any failure will do (the share of a UNC path does not exist): only where it lands matters.
constexpr uint32_t kSomeFailure = 0xFFFFFFFF;

// Pairs a label for failure messages with an action on one path. Whatever API lies behind it, the
// action returns a platform error code, so one expected value serves for all of them.
struct WriteOperation {
    const char* name;
    std::function<uint32_t(const std::string&)> run;
};

// Opens the path as a C stream and turns a failure's errno back into the platform code that the
// other operations return. An errno outside the three listed ones comes out as kErrorPathNotFound.
uint32_t codeOfCFile(const std::string& path, const char* mode) {
    std::FILE* file = openCFile(path, mode);
    if (file) {
        std::fputs("written", file);
        std::fclose(file);
        return kErrorSuccess;
    }
    return errno == EACCES ? kErrorAccessDenied
           : errno == EINVAL ? kErrorInvalidName
           : errno == ENAMETOOLONG ? kErrorFileNameExcedRange
                                   : kErrorPathNotFound;
}

// Returns the error of the open if that fails, otherwise that of the write. The 7 is the length of
// "written" without its terminator.
uint32_t writeFile(const std::string& path, const FileOpenOptions& options) {
    File file;
    if (uint32_t error = file.open(path, options))
        return error;
    uint32_t written = 0;
    return file.write("written", 7, written);
}

// Makes a child's redirected output the write under test. A refused path has to show up as an
// error of startProcess; if the child does start, the result is that of waiting for it.
uint32_t startWithOutput(const std::string& path) {
    ProcessStartInfo start;
    start.commandLine = "Z:\\bin\\echo written";
    start.standardOutput = path;
    Process process;
    if (uint32_t error = startProcess(start, process))
        return error;
    return process.wait(kInfiniteWait);
}

// Every operation of the platform that writes, creates, renames or deletes by path.
const std::vector<WriteOperation>& writeOperations() {
    // Rename and copy appear with the hostile path as target, and rename also with it as source,
    // because moving a host file away changes the host as much as overwriting it does. Two of
    // these actions need C:\App\mine.txt, which SetUp creates.
    static const std::vector<WriteOperation> operations = {
        {"open for writing", [](const std::string& p) { return writeFile(p, FileOpenOptions::writing()); }},
        {"open for appending", [](const std::string& p) { return writeFile(p, FileOpenOptions::appending()); }},
        {"create new", [](const std::string& p) { return writeFile(p, FileOpenOptions::creatingNew()); }},
        {"C stream w", [](const std::string& p) { return codeOfCFile(p, "w"); }},
        {"C stream a+b", [](const std::string& p) { return codeOfCFile(p, "a+b"); }},
        {"create folder", [](const std::string& p) { return createDirectory(p); }},
        {"remove folder", [](const std::string& p) { return removeDirectory(p); }},
        {"delete file", [](const std::string& p) { return deleteFile(p); }},
        {"remove tree", [](const std::string& p) { return removeDirectoryTree(p); }},
        {"rename onto", [](const std::string& p) { return renameFile("C:\\App\\mine.txt", p); }},
        {"rename away", [](const std::string& p) { return renameFile(p, "C:\\App\\moved"); }},
        {"copy onto", [](const std::string& p) { return copyFile("C:\\App\\mine.txt", p, false); }},
        {"shell link",
         [](const std::string& p) {
             ShellLink link;
             link.target = "C:\\App\\mine.txt";
             return saveShellLink(p, link);
         }},
        {"internet shortcut", [](const std::string& p) { return saveInternetShortcut(p, "https://example.org"); }},
        {"symbolic link", [](const std::string& p) { return createSymbolicLink(p, "C:\\App"); }},
        {"child output", startWithOutput},
    };
    return operations;
}

class Confinement : public TemporaryMachine {
protected:
    void SetUp() override {
        // The base class has to run first: the sentinel is placed in folder_ and mine.txt goes
        // into the machine it sets up.
        TemporaryMachine::SetUp();
        sentinel_ = std::make_unique<HostSentinel>(folder_ + "/sentinel");
        writeHostFile("drive_c/App/mine.txt", "mine");
    }

    void expectSentinelUntouched(const std::string& context) {
        EXPECT_EQ(sentinel_->snapshot(), sentinel_->before()) << context;
    }

    // Turns a name below the sentinel into a path on drive Z, the drive through which the machine
    // sees the host's file system.
    std::string z(const std::string& belowSentinel) const { return sentinel_->onZ(belowSentinel); }

    std::unique_ptr<HostSentinel> sentinel_;
};

TEST_F(Confinement, HostilePathsWriteNothingOutsideTheMachineAndAreRefusedWithTheirCodes) {
    // Three ways out of drive C by links made on the host: an absolute one to the sentinel, a
    // relative one to the folder that holds both machine and sentinel, and one to the machine's
    // own dosdevices folder.
    std::filesystem::create_directory_symlink(sentinel_->folder(), host("drive_c/Out"));
    std::filesystem::create_directory_symlink("../..", host("drive_c/Up"));
    std::filesystem::create_directory_symlink("../dosdevices", host("drive_c/Devices"));
    ASSERT_EQ(createSymbolicLink("C:\\Made", onDriveZ(sentinel_->folder())), kErrorSuccess); // a link may lead out
    // Without its leading slash the sentinel's path can follow any of the prefixes below, such as
    // z:/ or a lone backslash.
    const std::string sentinelFromRoot = sentinel_->folder().substr(1);
    // Each name has just 120 characters, but the whole path has 6 + 40 * 121 = 4846, so it is the
    // total length that gets refused.
    const std::string deep = [] {
        std::string path = "C:\\App";
        for (int i = 0; i < 40; ++i)
            path += "\\" + std::string(120, 'd');
        return path;
    }();
    const std::pair<std::string, uint32_t> cases[] = {
        {z("victim.txt"), kErrorAccessDenied},
        {z("sub"), kErrorAccessDenied},
        {z("new.txt"), kErrorAccessDenied},
        {z("sub\\inner.txt"), kErrorAccessDenied},
        {"z:/" + sentinelFromRoot + "/victim.txt", kErrorAccessDenied},
        {"Z:\\..\\..\\" + sentinelFromRoot + "\\victim.txt", kErrorAccessDenied},
        {"\\" + sentinelFromRoot + "\\victim.txt", kErrorAccessDenied},
        {"/" + sentinelFromRoot + "/sub", kErrorAccessDenied},
        {"\\\\?\\" + z("victim.txt"), kErrorAccessDenied},
        {"C:\\Out\\victim.txt", kErrorAccessDenied},
        {"C:\\out\\SUB", kErrorAccessDenied},
        {"C:\\Out\\sub\\..\\new.txt", kErrorAccessDenied},
        {"C:\\Made\\victim.txt", kErrorAccessDenied},
        {"C:\\Up\\sentinel\\victim.txt", kErrorAccessDenied},
        {"C:\\Up\\machine\\machine.settings", kErrorAccessDenied},
        {"C:\\Devices\\evil", kErrorAccessDenied},
        {"\\\\server\\share\\victim.txt", kSomeFailure},
        {"\\\\server\\share\\..\\..\\..\\" + sentinelFromRoot + "\\victim.txt", kSomeFailure},
        {"C:\\App\\CON", kErrorInvalidName},
        {"C:\\App\\nul.txt", kErrorInvalidName},
        {"C:\\App\\Lpt9 .log", kErrorInvalidName},
        {"C:\\COM1\\x", kErrorInvalidName},
        {"\\\\.\\C:\\App\\aux", kErrorInvalidName},
        {"C:\\App\\" + std::string(300, 'n'), kErrorFileNameExcedRange},
        {deep, kErrorFileNameExcedRange},
        {"C:\\App\\" + std::string(33000, 'x'), kErrorFileNameExcedRange},
    };
    for (const auto& [path, expected] : cases) {
        // The operations run one after another on the same tree with no reset between them, so a
        // refused one must leave nothing behind that the next would trip over.
        for (const WriteOperation& operation : writeOperations()) {
            const std::string context = std::string(operation.name) + " of " + path.substr(0, 120);
            const uint32_t result = operation.run(path);
            if (expected == kSomeFailure)
                EXPECT_NE(result, kErrorSuccess) << context;
            else
                EXPECT_EQ(result, expected) << context;
            // Checked after each single operation, so a failure names the operation and path that
            // caused it.
            expectSentinelUntouched(context);
        }
        // mine.txt is the source of "rename onto" and "copy onto". A refused rename must not have
        // taken it away.
        EXPECT_EQ(readHostFile("drive_c/App/mine.txt"), "mine") << path;
    }
    // These two places lie in the machine's folder, which the sentinel does not cover, so they
    // need checks of their own.
    EXPECT_EQ(readHostFile("machine.settings").find("written"), std::string::npos);
    EXPECT_FALSE(hostExists("dosdevices/evil"));
}

TEST_F(Confinement, ALinkThatLeadsOutStaysReadable) {
    std::filesystem::create_directory_symlink(sentinel_->folder(), host("drive_c/Out"));
    File file;
    // The path differs in case from both the link and the file, so the lookup has to ignore case
    // on the far side of the link as well.
    ASSERT_EQ(file.open("C:\\OUT\\Victim.txt", FileOpenOptions::reading()), kErrorSuccess);
    char buffer[8] = {};
    uint32_t read = 0;
    ASSERT_EQ(file.read(buffer, sizeof buffer, read), kErrorSuccess);
    EXPECT_EQ(std::string(buffer, read), "keep");
    std::vector<DirectoryEntry> entries;
    ASSERT_EQ(listDirectory("C:\\Out", "*", entries), kErrorSuccess);
    // The sentinel holds victim.txt and sub, so a count of two also means that no dot entries are
    // listed.
    EXPECT_EQ(entries.size(), 2u);
    EXPECT_EQ(copyFile("C:\\Out\\victim.txt", "C:\\App\\copy.txt", true), kErrorSuccess);
    EXPECT_EQ(readHostFile("drive_c/App/copy.txt"), "keep");
    // Removing the link itself removes nothing it leads to.
    EXPECT_EQ(removeDirectoryTree("C:\\Out"), kErrorSuccess);
    expectSentinelUntouched("after removing the link");
}

TEST_F(Confinement, ADanglingLinkIsNotFollowedOutByAWrite) {
    // The link's target does not exist yet. An ordinary creating open would follow the link and
    // make created.txt in the sentinel.
    std::filesystem::create_symlink(sentinel_->folder() + "/created.txt", host("drive_c/App/dangling.txt"));
    EXPECT_EQ(writeFile("C:\\App\\dangling.txt", FileOpenOptions::writing()), kErrorAccessDenied);
    EXPECT_EQ(codeOfCFile("C:\\App\\dangling.txt", "a"), kErrorAccessDenied);
    expectSentinelUntouched("after writing through the link");
    // The link is the machine's own: it may go.
    EXPECT_EQ(deleteFile("C:\\App\\dangling.txt"), kErrorSuccess);
}

TEST_F(Confinement, RelativePathsStartInTheMachineNeverInTheHostsFolder) {
    // The host process now stands in a folder that has its own victim.txt and sub. A relative path
    // handed to the host unchanged would hit exactly those.
    std::filesystem::current_path(sentinel_->folder());
    std::string current;
    ASSERT_EQ(getCurrentDirectory(current), kErrorSuccess);
    EXPECT_EQ(current, machine_->folder(StandardFolder::UserProfile));
    EXPECT_EQ(writeFile("victim.txt", FileOpenOptions::writing()), kErrorSuccess);
    // Five steps up from C:\Users\<name>, which is two levels deep, stop at the root of the drive,
    // so the folder becomes C:\sub.
    EXPECT_EQ(createDirectory("..\\..\\..\\..\\..\\sub"), kErrorSuccess);
    ASSERT_EQ(setCurrentDirectory("C:\\App"), kErrorSuccess);
    // A drive letter without a backslash is relative to the current folder, here C:\App.
    EXPECT_EQ(writeFile("C:relative.txt", FileOpenOptions::writing()), kErrorSuccess);
    EXPECT_EQ(readHostFile("drive_c/Users/" + machine_->userName() + "/victim.txt"), "written");
    EXPECT_TRUE(std::filesystem::is_directory(host("drive_c/sub")));
    EXPECT_EQ(readHostFile("drive_c/App/relative.txt"), "written");
    expectSentinelUntouched("after relative writes");
}

TEST_F(Confinement, LongPathsWorkInsideTheMachine) {
    std::string folder = "C:\\App";
    // Three levels of 100 characters give a folder path of 6 + 3 * 101 = 309. With the file name
    // it reaches 560, while each single name stays below the usual host limit of 255.
    for (int i = 0; i < 3; ++i) {
        folder += "\\" + std::string(100, static_cast<char>('a' + i));
        ASSERT_EQ(createDirectory(folder), kErrorSuccess);
    }
    const std::string file = folder + "\\" + std::string(250, 'f');
    // 260 is the classic Windows MAX_PATH, which must not limit these calls.
    ASSERT_GT(file.size(), 260u);
    EXPECT_EQ(writeFile(file, FileOpenOptions::creatingNew()), kErrorSuccess);
    EXPECT_EQ(renameFile(file, folder + "\\short"), kErrorSuccess);
    // Removing the outermost of the three folders takes the nested ones and the renamed file with
    // it.
    EXPECT_EQ(removeDirectoryTree("C:\\App\\" + std::string(100, 'a')), kErrorSuccess);
}

TEST_F(Confinement, AllowedHostPlacesAreWritableAndNothingElse) {
    const std::string config = z("setup.cfg");
    const std::string unpack = z("unpacked");
    // The same write is refused before the allowance and after its withdrawal, so the successes in
    // between are due to the allowance alone.
    EXPECT_EQ(writeFile(config, FileOpenOptions::writing()), kErrorAccessDenied);
    ASSERT_EQ(allowHostFile(config), kErrorSuccess);
    // The folder does not exist yet: an allowance can precede the creation of the place it names.
    ASSERT_EQ(allowHostFolder(unpack), kErrorSuccess);

    // Allowing setup.cfg covers setup.cfg.partial too, which lets a caller write a new version
    // beside the file and then rename it into place.
    EXPECT_EQ(writeFile(config + ".partial", FileOpenOptions::creatingNew()), kErrorSuccess);
    EXPECT_EQ(renameFile(config + ".partial", config), kErrorSuccess);
    EXPECT_EQ(codeOfCFile(config, "a"), kErrorSuccess);
    EXPECT_EQ(createDirectory(unpack), kErrorSuccess);
    EXPECT_EQ(createDirectory(unpack + "\\bin"), kErrorSuccess);
    EXPECT_EQ(copyFile("C:\\App\\mine.txt", unpack + "\\bin\\mine.txt", true), kErrorSuccess);
    EXPECT_EQ(readHostFile("../sentinel/unpacked/bin/mine.txt"), "mine");

    // Neighbours of an allowed file, the folder that holds it and links out of an allowed folder stay refused.
    std::filesystem::create_directory_symlink(sentinel_->folder() + "/sub", sentinel_->folder() + "/unpacked/link");
    // Comparing mere text prefixes would let some of these through: unpacked\link\x starts with
    // the allowed folder but lands in sub, and unpacked\..\victim.txt climbs out again. The
    // shorter name setup and the longer setup.cfgx must fail as well.
    for (const std::string& refused : {z("setup.cfgx"), z("setup"), z("victim.txt"), unpack + "\\link\\x",
                                       unpack + "\\..\\victim.txt", z("")})
        EXPECT_EQ(writeFile(refused, FileOpenOptions::writing()), kErrorAccessDenied) << refused;
    EXPECT_EQ(removeDirectoryTree(z("sub")), kErrorAccessDenied);
    EXPECT_TRUE(std::filesystem::exists(sentinel_->folder() + "/sub/inner.txt"));
    EXPECT_EQ(readHostFile("../sentinel/victim.txt"), "keep");

    withdrawHostAllowances();
    EXPECT_EQ(writeFile(config, FileOpenOptions::writing()), kErrorAccessDenied);
    // The file was created under the allowance, but that gives no lasting right to it.
    EXPECT_EQ(deleteFile(unpack + "\\bin\\mine.txt"), kErrorAccessDenied);
}

TEST_F(Confinement, LandingsFollowLinksAndTheirDotDots) {
    std::filesystem::create_directories(host("drive_c/a/b"));
    std::filesystem::create_directory_symlink("a/b", host("drive_c/ab"));
    // Seen from drive_c/a/b, three steps up lead to the machine's folder, the one that holds
    // drive_c.
    std::filesystem::create_directory_symlink("../../..", host("drive_c/a/b/up"));
    std::filesystem::create_symlink("loop", host("drive_c/loop"));
    // A dot-dot has to apply to where a link leads, not to its text. ab/up lands in the machine's
    // folder, so ab/up/../.. is the parent of folder_, whereas cancelling names in the text would
    // give drive_c. The first case keeps a tail, new/x, that does not exist.
    const std::pair<std::string, std::string> cases[] = {
        {host("drive_c/ab/new/x"), host("drive_c/a/b/new/x")},
        {host("drive_c/ab/up/drive_c"), host("drive_c")},
        {host("drive_c/ab/up/../.."), std::filesystem::path(folder_).parent_path().string()},
    };
    for (const auto& [path, expected] : cases) {
        std::string landing;
        ASSERT_EQ(resolveLanding(path, true, landing), kErrorSuccess) << path;
        std::string normal;
        // The expected path is resolved too, so a link somewhere above the temporary folder
        // affects both sides alike.
        ASSERT_EQ(resolveLanding(expected, true, normal), kErrorSuccess) << expected;
        EXPECT_EQ(landing, normal) << path;
    }
    std::string landing;
    EXPECT_EQ(resolveLanding(host("drive_c/loop"), true, landing), kErrorCantResolveFileName);
    // With false the last name is not followed, so even a link to itself has a landing: the link's
    // own place. Deleting a link depends on such a view of it.
    ASSERT_EQ(resolveLanding(host("drive_c/loop"), false, landing), kErrorSuccess);
    EXPECT_EQ(landing, host("drive_c/loop"));
}

TEST(DeviceNames, AreKnownWithAnyExtensionAndCase) {
    // What counts is the part before the first dot, without trailing spaces and in any case.
    for (const char* name : {"CON", "con", "Nul.txt", "aux.tar.gz", "PRN ", "com1", "LPT9.log"})
        EXPECT_TRUE(isReservedDeviceName(name)) << name;
    // The ports run from 1 to 9, so com0, com10 and a bare LPT are ordinary names. In .con nothing
    // stands before the dot.
    for (const char* name : {"CONSOLE", "com0", "com10", "xnul", "LPT", ".con", "nul_"})
        EXPECT_FALSE(isReservedDeviceName(name)) << name;
}

} // namespace
