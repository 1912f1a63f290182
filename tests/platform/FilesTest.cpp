/*
 * Tests the path-based file operations: directories, deletion, renaming, replacing, copying,
 * listing, tree removal, attributes, disk space and the current directory. Each test prepares a
 * temporary machine through host paths such as drive_c/Data, calls the function with a Windows
 * path, and then inspects the host side again. Lookups ignore case while stored names keep theirs,
 * so many calls spell a path differently on purpose. Later checks in a test usually build on the
 * files that earlier calls left behind, so their order matters.
 */
#include "platform/Files.h"

#include "platform/ErrorCodes.h"
#include "platform/File.h"
#include "tests/support/TemporaryMachine.h"

#include <chrono>
#include <filesystem>

using namespace Platform;

namespace {

using Files = TemporaryMachine;

// Keeps the order of the listing, so that comparing the result checks sorting as well as content.
std::vector<std::string> namesOf(const std::vector<DirectoryEntry>& entries) {
    std::vector<std::string> names;
    for (const DirectoryEntry& entry : entries)
        names.push_back(entry.name);
    return names;
}

TEST_F(Files, CreatesAndRemovesOneDirectory) {
    EXPECT_EQ(createDirectory("C:\\App"), kErrorSuccess);
    EXPECT_TRUE(isDirectory("c:\\app"));
    EXPECT_EQ(createDirectory("C:\\APP"), kErrorAlreadyExists);
    EXPECT_EQ(createDirectory("C:\\Missing\\App"), kErrorPathNotFound);
    writeHostFile("drive_c/App/file.txt", "x");
    // A file in the middle of a path counts as a missing path, not as a missing file.
    EXPECT_EQ(createDirectory("C:\\App\\file.txt\\sub"), kErrorPathNotFound);
    // The folder still holds file.txt here; the same call succeeds further down, once that file is
    // deleted.
    EXPECT_EQ(removeDirectory("C:\\App"), kErrorDirNotEmpty);
    EXPECT_EQ(removeDirectory("C:\\App\\file.txt"), kErrorDirectory);
    EXPECT_EQ(removeDirectory("C:\\Gone"), kErrorFileNotFound);
    EXPECT_EQ(deleteFile("C:\\App\\file.txt"), kErrorSuccess);
    EXPECT_EQ(removeDirectory("C:\\App"), kErrorSuccess);
    EXPECT_FALSE(fileExists("C:\\App"));
}

TEST_F(Files, DeletesFilesButNotFolders) {
    writeHostFile("drive_c/Data/a.txt", "x");
    // A folder is refused with access denied, which tells it apart from a name that is not there.
    EXPECT_EQ(deleteFile("C:\\Data"), kErrorAccessDenied);
    EXPECT_EQ(deleteFile("C:\\Data\\missing.txt"), kErrorFileNotFound);
    EXPECT_EQ(deleteFile("C:\\Missing\\a.txt"), kErrorPathNotFound);
    EXPECT_EQ(deleteFile("C:\\DATA\\A.TXT"), kErrorSuccess);
    EXPECT_FALSE(hostExists("drive_c/Data/a.txt"));
}

TEST_F(Files, RenameNeverReplacesAnExistingTarget) {
    writeHostFile("drive_c/Data/a.txt", "a");
    writeHostFile("drive_c/Data/b.txt", "b");
    // The target differs from b.txt only in case, yet it counts as existing. Both files must keep
    // their content, since a plain rename on a case-sensitive host would have created a second
    // file.
    EXPECT_EQ(renameFile("C:\\Data\\a.txt", "C:\\Data\\B.TXT"), kErrorAlreadyExists);
    EXPECT_EQ(readHostFile("drive_c/Data/a.txt"), "a");
    EXPECT_EQ(readHostFile("drive_c/Data/b.txt"), "b");
    EXPECT_EQ(renameFile("C:\\Data\\a.txt", "C:\\Users"), kErrorAlreadyExists);

    EXPECT_EQ(renameFile("C:\\Data\\a.txt", "C:\\Users\\c.txt"), kErrorSuccess);
    EXPECT_EQ(readHostFile("drive_c/Users/c.txt"), "a");
    EXPECT_FALSE(hostExists("drive_c/Data/a.txt"));
    // Folders move with their content, so b.txt is found below the new name afterwards.
    EXPECT_EQ(renameFile("C:\\Data", "C:\\Moved"), kErrorSuccess);
    EXPECT_EQ(readHostFile("drive_c/Moved/b.txt"), "b");

    EXPECT_EQ(renameFile("C:\\Nothing", "C:\\Else"), kErrorFileNotFound);
    EXPECT_EQ(renameFile("C:\\Moved\\b.txt", "C:\\No\\Such\\b.txt"), kErrorPathNotFound);
}

TEST_F(Files, ReplaceMovesAFileOverAnotherOrLeavesBoth) {
    writeHostFile("drive_c/Data/new.txt", "new");
    writeHostFile("drive_c/Data/old.txt", "old");
    EXPECT_EQ(replaceFile("C:\\Data\\new.txt", "C:\\Data\\OLD.TXT"), kErrorSuccess);
    EXPECT_EQ(readHostFile("drive_c/Data/old.txt"), "new"); // the existing name keeps its case
    EXPECT_FALSE(hostExists("drive_c/Data/new.txt"));
    writeHostFile("drive_c/Data/new.txt", "newer");
    // The target need not exist: replacing then acts as a plain move.
    EXPECT_EQ(replaceFile("C:\\Data\\new.txt", "C:\\Data\\created.txt"), kErrorSuccess);
    EXPECT_EQ(readHostFile("drive_c/Data/created.txt"), "newer");

    writeHostFile("drive_c/Data/new.txt", "kept");
    EXPECT_EQ(replaceFile("C:\\Data\\missing.txt", "C:\\Data\\old.txt"), kErrorFileNotFound);
    EXPECT_EQ(replaceFile("C:\\Data\\new.txt", "C:\\Users"), kErrorAccessDenied);
    EXPECT_EQ(replaceFile("C:\\Users", "C:\\Data\\old.txt"), kErrorAccessDenied);
    // From here old.txt is locked. The refused replacement must leave the target at "new" and the
    // source at "kept", so neither side is lost.
    ASSERT_EQ(machine_->lockPath("C:\\Data\\old.txt"), 0u);
    EXPECT_EQ(replaceFile("C:\\Data\\new.txt", "C:\\Data\\old.txt"), kErrorSharingViolation);
    EXPECT_EQ(readHostFile("drive_c/Data/old.txt"), "new");
    EXPECT_EQ(readHostFile("drive_c/Data/new.txt"), "kept");
}

TEST_F(Files, RenameToAnotherCaseChangesTheName) {
    writeHostFile("drive_c/Data/readme.txt", "r");
    // Source and target resolve to the same file without regard to case, so this must not be
    // refused as an existing target. The listing shows the stored name, which proves that the
    // spelling really changed.
    ASSERT_EQ(renameFile("C:\\Data\\readme.txt", "C:\\Data\\ReadMe.TXT"), kErrorSuccess);
    std::vector<DirectoryEntry> entries;
    ASSERT_EQ(listDirectory("C:\\Data", "*", entries), kErrorSuccess);
    EXPECT_EQ(namesOf(entries), (std::vector<std::string>{"ReadMe.TXT"}));
    EXPECT_EQ(renameFile("C:\\Data\\ReadMe.TXT", "C:\\Data\\readme.txt"), kErrorSuccess);
    EXPECT_EQ(readHostFile("drive_c/Data/readme.txt"), "r");
}

TEST_F(Files, CopiesBytesAndRefusesToReplaceWhenAsked) {
    // The content is large, and one byte differs from the rest, so that a truncated copy or one
    // with blocks out of place does not compare equal.
    std::string content(300000, 'x');
    content[12345] = 'y';
    writeHostFile("drive_c/Data/big.bin", content);
    writeHostFile("drive_c/Data/old.bin", "old");
    EXPECT_EQ(copyFile("C:\\Data\\big.bin", "C:\\Data\\copy.bin", true), kErrorSuccess);
    EXPECT_EQ(readHostFile("drive_c/Data/copy.bin"), content);
    // The flag set to true means fail if the target exists, and OLD.bin matches old.bin. With
    // false the same target is overwritten.
    EXPECT_EQ(copyFile("C:\\Data\\big.bin", "C:\\Data\\OLD.bin", true), kErrorFileExists);
    EXPECT_EQ(readHostFile("drive_c/Data/old.bin"), "old");
    EXPECT_EQ(copyFile("C:\\Data\\big.bin", "C:\\Data\\old.bin", false), kErrorSuccess);
    EXPECT_EQ(readHostFile("drive_c/Data/old.bin"), content);

    EXPECT_EQ(copyFile("C:\\Data", "C:\\DataCopy", false), kErrorAccessDenied);
    EXPECT_EQ(copyFile("C:\\Data\\big.bin", "C:\\Users", false), kErrorAccessDenied);
    EXPECT_EQ(copyFile("C:\\Data\\none.bin", "C:\\Data\\x.bin", false), kErrorFileNotFound);
    EXPECT_EQ(copyFile("C:\\Data\\big.bin", "C:\\No\\x.bin", false), kErrorPathNotFound);
    // Lists the folder after the failed copies as well, so a partial or temporary file from any of
    // them would appear as an extra name.
    std::vector<DirectoryEntry> entries;
    ASSERT_EQ(listDirectory("C:\\Data", "*", entries), kErrorSuccess);
    EXPECT_EQ(namesOf(entries),
              (std::vector<std::string>{"big.bin", "copy.bin", "old.bin"})); // no copy left over
}

TEST_F(Files, CopiesToANameNearTheLengthLimit) {
    // Common host file systems allow 255 bytes in a name, so 250 leaves room for only five more. A
    // copy that went through a temporary name made by adding a longer suffix would fail here.
    std::string name(250, 'n');
    writeHostFile("drive_c/" + name, "long");
    EXPECT_EQ(copyFile("C:\\" + name, "C:\\Users\\" + name, true), kErrorSuccess);
    EXPECT_EQ(readHostFile("drive_c/Users/" + name), "long");
}

TEST_F(Files, CopyKeepsTheLastWriteTime) {
    writeHostFile("drive_c/a.txt", "a");
    // Two days back, so that a copy stamped with the present time could not match by chance.
    auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    std::filesystem::last_write_time(host("drive_c/a.txt"), past);
    ASSERT_EQ(copyFile("C:\\a.txt", "C:\\b.txt", true), kErrorSuccess);
    FileInfo source, copy;
    ASSERT_EQ(getFileInfo("C:\\a.txt", source), kErrorSuccess);
    ASSERT_EQ(getFileInfo("C:\\b.txt", copy), kErrorSuccess);
    EXPECT_EQ(copy.lastWriteTime, source.lastWriteTime);
}

TEST_F(Files, ListsEntriesSortedWithoutRegardToCase) {
    writeHostFile("drive_c/List/b.txt", "bb");
    writeHostFile("drive_c/List/A.TXT", "a");
    writeHostFile("drive_c/List/.hidden", "");
    writeHostFile("drive_c/List/c.dat", "");
    std::filesystem::create_directory(host("drive_c/List/Sub"));
    std::vector<DirectoryEntry> entries;
    ASSERT_EQ(listDirectory("C:\\list", "*", entries), kErrorSuccess);
    // Ignoring case puts "b.txt" after "A.TXT" and "Sub" last; a bytewise order would put "Sub"
    // before "b.txt". The indexes used below depend on this order: 2 is b.txt with its two bytes,
    // and 4 is the folder.
    EXPECT_EQ(namesOf(entries), (std::vector<std::string>{".hidden", "A.TXT", "b.txt", "c.dat", "Sub"}));
    EXPECT_EQ(entries[2].info.size, 2u);
    EXPECT_EQ(entries[2].info.attributes & kFileAttributeDirectory, 0u);
    EXPECT_NE(entries[4].info.attributes & kFileAttributeDirectory, 0u);

    ASSERT_EQ(listDirectory("C:\\List", "*.txt", entries), kErrorSuccess);
    EXPECT_EQ(namesOf(entries), (std::vector<std::string>{"A.TXT", "b.txt"}));
    // A pattern without a match is a success with an empty list. The two entries of the previous
    // call must be gone, so the vector is replaced and not appended to.
    ASSERT_EQ(listDirectory("C:\\List", "*.none", entries), kErrorSuccess);
    EXPECT_TRUE(entries.empty());
    // A missing folder gives path not found, while listing a file gives the directory error.
    EXPECT_EQ(listDirectory("C:\\Missing", "*", entries), kErrorPathNotFound);
    EXPECT_EQ(listDirectory("C:\\List\\b.txt", "*", entries), kErrorDirectory);
}

TEST_F(Files, TreeDeletionRemovesLinksWithoutFollowingThem) {
    writeHostFile("outside/keep.txt", "keep");
    std::filesystem::create_directories(host("outside/folder"));
    writeHostFile("drive_c/Tree/a/b/c.txt", "c");
    writeHostFile("drive_c/Tree/top.txt", "t");
    // Three kinds of link lie in the tree: to a folder outside, to a file outside and to nothing.
    // Following the first would delete the outside content, and resolving the last would fail, so
    // each has to be removed as a link.
    std::filesystem::create_directory_symlink(host("outside"), host("drive_c/Tree/a/linked"));
    std::filesystem::create_symlink(host("outside/keep.txt"), host("drive_c/Tree/file-link"));
    std::filesystem::create_symlink(host("nowhere"), host("drive_c/Tree/dangling"));

    EXPECT_EQ(removeDirectoryTree("C:\\tree"), kErrorSuccess);
    EXPECT_FALSE(hostExists("drive_c/Tree"));
    EXPECT_EQ(readHostFile("outside/keep.txt"), "keep");
    EXPECT_TRUE(std::filesystem::is_directory(host("outside/folder")));
    EXPECT_EQ(removeDirectoryTree("C:\\Tree"), kErrorFileNotFound);
}

// Here the link is the root of the deletion itself, not an entry met on the way down.
TEST_F(Files, TreeDeletionOfALinkRemovesOnlyTheLink) {
    writeHostFile("outside/keep.txt", "keep");
    std::filesystem::create_directory_symlink(host("outside"), host("drive_c/Link"));
    EXPECT_EQ(removeDirectoryTree("C:\\Link"), kErrorSuccess);
    EXPECT_FALSE(hostExists("drive_c/Link"));
    EXPECT_EQ(readHostFile("outside/keep.txt"), "keep");
}

// The link reports both the directory and the reparse point attribute. Removing it succeeds
// although the folder behind it is not empty, because only the link goes.
TEST_F(Files, RemovingALinkToAFolderRemovesTheLink) {
    writeHostFile("outside/keep.txt", "keep");
    std::filesystem::create_directory_symlink(host("outside"), host("drive_c/Link"));
    FileInfo info;
    ASSERT_EQ(getFileInfo("C:\\Link", info), kErrorSuccess);
    EXPECT_EQ(info.attributes & (kFileAttributeDirectory | kFileAttributeReparsePoint),
              kFileAttributeDirectory | kFileAttributeReparsePoint);
    EXPECT_EQ(removeDirectory("C:\\Link"), kErrorSuccess);
    EXPECT_EQ(readHostFile("outside/keep.txt"), "keep");
}

TEST_F(Files, RootsOfDrivesAndSharesAreNeverDeletedOrRenamed) {
    // Drive D: stands for a folder of the test, so that a failure cannot reach the host's root.
    writeHostFile("disk/file.txt", "keep");
    std::filesystem::create_directories(host("empty"));
    // A relative link target is resolved from the folder holding the link, so "../disk" seen from
    // dosdevices is the test's own disk folder.
    std::filesystem::create_directory_symlink("../disk", host("dosdevices/d:"));
    std::filesystem::create_directory_symlink("../empty", host("dosdevices/e:"));
    writeHostFile("unc/server/share/f.txt", "keep");
    EXPECT_EQ(removeDirectoryTree("D:\\"), kErrorAccessDenied);
    // No folder named sub exists, yet the answer is access denied: the path reduces to the root of
    // the drive before it is judged.
    EXPECT_EQ(removeDirectoryTree("d:\\sub\\.."), kErrorAccessDenied);
    EXPECT_EQ(removeDirectoryTree("\\\\server\\share"), kErrorAccessDenied);
    // Drive E: is empty, so the refusal cannot stem from content; it is the root itself that is
    // protected.
    EXPECT_EQ(removeDirectory("E:\\"), kErrorAccessDenied);
    EXPECT_EQ(renameFile("E:\\", "D:\\moved"), kErrorAccessDenied);
    EXPECT_EQ(readHostFile("disk/file.txt"), "keep");
    EXPECT_EQ(readHostFile("unc/server/share/f.txt"), "keep");
    EXPECT_TRUE(std::filesystem::is_directory(host("empty")));
    // Only the root of the share is protected. A path below it can be deleted, and the tree call
    // accepts a single file as well.
    EXPECT_EQ(removeDirectoryTree("\\\\server\\share\\f.txt"), kErrorSuccess);
}

TEST_F(Files, LockedPathRefusesWritingDeletionAndRenaming) {
    writeHostFile("drive_c/App/app.exe", "exe");
    writeHostFile("drive_c/App/other.txt", "o");
    ASSERT_EQ(machine_->lockPath("C:\\App\\app.exe"), kErrorSuccess);

    File file;
    // The lock applies to the file in any spelling and blocks opening for writing or appending,
    // while reading stays possible.
    EXPECT_EQ(file.open("C:\\APP\\app.exe", FileOpenOptions::writing()), kErrorSharingViolation);
    EXPECT_EQ(file.open("C:\\App\\app.exe", FileOpenOptions::appending()), kErrorSharingViolation);
    EXPECT_EQ(file.open("C:\\App\\app.exe", FileOpenOptions::reading()), kErrorSuccess);
    file.close();
    EXPECT_EQ(deleteFile("C:\\App\\app.exe"), kErrorSharingViolation);
    EXPECT_EQ(renameFile("C:\\App\\app.exe", "C:\\App\\renamed.exe"), kErrorSharingViolation);
    EXPECT_EQ(copyFile("C:\\App\\other.txt", "C:\\App\\app.exe", false), kErrorSharingViolation);
    // Tree deletion goes on past the locked file and still reports the violation, so a failure
    // does not mean that nothing was removed.
    EXPECT_EQ(removeDirectoryTree("C:\\App"), kErrorSharingViolation);
    EXPECT_EQ(readHostFile("drive_c/App/app.exe"), "exe");
    EXPECT_FALSE(hostExists("drive_c/App/other.txt")); // the rest of the tree went

    ASSERT_EQ(machine_->unlockPath("C:\\App\\app.exe"), kErrorSuccess);
    EXPECT_EQ(removeDirectoryTree("C:\\App"), kErrorSuccess);
    EXPECT_FALSE(hostExists("drive_c/App"));
}

TEST_F(Files, ReportsFileInformation) {
    writeHostFile("drive_c/info.txt", "12345");
    auto before = std::chrono::system_clock::now();
    FileInfo info;
    ASSERT_EQ(getFileInfo("C:\\INFO.txt", info), kErrorSuccess);
    EXPECT_EQ(info.size, 5u);
    EXPECT_EQ(info.attributes, kFileAttributeArchive);
    // FILETIME: 100 ns units since 1601; the file was written a moment ago.
    uint64_t now = static_cast<uint64_t>(
                       std::chrono::duration_cast<std::chrono::seconds>(before.time_since_epoch()).count() +
                       11644473600LL) *
                   10000000ULL;
    // The values are unsigned, so the smaller is subtracted from the larger to avoid wrapping. The
    // limit of 600000000 units of 100 ns is 60 seconds.
    EXPECT_LT(info.lastWriteTime > now ? info.lastWriteTime - now : now - info.lastWriteTime, 600000000ULL);
    EXPECT_NE(info.creationTime, 0u);

    // The read-only attribute follows the owner's write permission on the host.
    std::filesystem::permissions(host("drive_c/info.txt"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_EQ(getFileAttributes("C:\\info.txt"), kFileAttributeArchive | kFileAttributeReadOnly);
    EXPECT_EQ(getFileAttributes("C:\\none.txt"), kInvalidFileAttributes);
    EXPECT_EQ(getFileInfo("C:\\none\\x.txt", info), kErrorPathNotFound);
    // A name that Windows does not allow simply does not exist for this call, which has no error
    // code to return.
    EXPECT_FALSE(fileExists("C:\\bad<name"));
}

TEST_F(Files, ReportsTheFreeSpaceOfAnExistingPath) {
    DiskSpace space;
    ASSERT_EQ(getDiskFreeSpace("C:\\Users", space), kErrorSuccess);
    EXPECT_GT(space.totalBytes, 0u);
    EXPECT_LE(space.totalFreeBytes, space.totalBytes);
    // The space available to the caller may be smaller than the total free space, for instance
    // through reserved blocks, so the figures are compared with "at most" and not for equality.
    EXPECT_LE(space.freeBytesAvailable, space.totalFreeBytes);
    EXPECT_EQ(getDiskFreeSpace("C:\\Not\\There", space), kErrorPathNotFound);
}

TEST_F(Files, TheTemporaryFolderIsTheUsersTemp) {
    // Removes the folder first, so that the final check proves the call creates it. The returned
    // path ends in a backslash, which lets callers append a name directly.
    std::filesystem::remove(host("drive_c/Users/" + machine_->userName() + "/AppData/Local/Temp"));
    std::string temp;
    ASSERT_EQ(getTempDirectory(temp), kErrorSuccess);
    EXPECT_EQ(temp, "C:\\Users\\" + machine_->userName() + "\\AppData\\Local\\Temp\\");
    EXPECT_TRUE(isDirectory(temp));
}

TEST_F(Files, ChangesTheCurrentDirectory) {
    writeHostFile("drive_c/Data/f.txt", "");
    ASSERT_EQ(setCurrentDirectory("c:\\data"), kErrorSuccess);
    std::string current;
    ASSERT_EQ(getCurrentDirectory(current), kErrorSuccess);
    // Set as "c:\data" but reported with the drive letter in upper case and the folder as it is
    // spelled on disk.
    EXPECT_EQ(current, "C:\\Data");
    EXPECT_TRUE(fileExists("f.txt"));
    EXPECT_EQ(setCurrentDirectory("C:\\Data\\f.txt"), kErrorDirectory);
    EXPECT_EQ(setCurrentDirectory("C:\\Missing"), kErrorFileNotFound);
    // A lone backslash leads to the root of drive Z:, even though the current directory was on C:.
    ASSERT_EQ(setCurrentDirectory("\\"), kErrorSuccess);
    ASSERT_EQ(getCurrentDirectory(current), kErrorSuccess);
    EXPECT_EQ(current, "Z:\\");
}

} // namespace
