#include "platform/Files.h"

#include "platform/ErrorCodes.h"
#include "platform/File.h"
#include "tests/support/TemporaryMachine.h"

#include <chrono>
#include <filesystem>

using namespace Platform;

namespace {

using Files = TemporaryMachine;

std::vector<std::string> namesOf(const std::vector<DirectoryEntry>& entries) {
    std::vector<std::string> names;
    for (const DirectoryEntry& entry : entries)
        names.push_back(entry.name);
    return names;
}

TEST_F(Files, CreatesAndRemovesOneDirectory) {
    EXPECT_EQ(createDirectory("C:\\App"), ERROR_SUCCESS);
    EXPECT_TRUE(isDirectory("c:\\app"));
    EXPECT_EQ(createDirectory("C:\\APP"), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(createDirectory("C:\\Missing\\App"), ERROR_PATH_NOT_FOUND);
    writeHostFile("drive_c/App/file.txt", "x");
    EXPECT_EQ(createDirectory("C:\\App\\file.txt\\sub"), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(removeDirectory("C:\\App"), ERROR_DIR_NOT_EMPTY);
    EXPECT_EQ(removeDirectory("C:\\App\\file.txt"), ERROR_DIRECTORY);
    EXPECT_EQ(removeDirectory("C:\\Gone"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(deleteFile("C:\\App\\file.txt"), ERROR_SUCCESS);
    EXPECT_EQ(removeDirectory("C:\\App"), ERROR_SUCCESS);
    EXPECT_FALSE(fileExists("C:\\App"));
}

TEST_F(Files, DeletesFilesButNotFolders) {
    writeHostFile("drive_c/Data/a.txt", "x");
    EXPECT_EQ(deleteFile("C:\\Data"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(deleteFile("C:\\Data\\missing.txt"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(deleteFile("C:\\Missing\\a.txt"), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(deleteFile("C:\\DATA\\A.TXT"), ERROR_SUCCESS);
    EXPECT_FALSE(hostExists("drive_c/Data/a.txt"));
}

TEST_F(Files, RenameNeverReplacesAnExistingTarget) {
    writeHostFile("drive_c/Data/a.txt", "a");
    writeHostFile("drive_c/Data/b.txt", "b");
    EXPECT_EQ(renameFile("C:\\Data\\a.txt", "C:\\Data\\B.TXT"), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(readHostFile("drive_c/Data/a.txt"), "a");
    EXPECT_EQ(readHostFile("drive_c/Data/b.txt"), "b");
    EXPECT_EQ(renameFile("C:\\Data\\a.txt", "C:\\Users"), ERROR_ALREADY_EXISTS);

    EXPECT_EQ(renameFile("C:\\Data\\a.txt", "C:\\Users\\c.txt"), ERROR_SUCCESS);
    EXPECT_EQ(readHostFile("drive_c/Users/c.txt"), "a");
    EXPECT_FALSE(hostExists("drive_c/Data/a.txt"));
    EXPECT_EQ(renameFile("C:\\Data", "C:\\Moved"), ERROR_SUCCESS);
    EXPECT_EQ(readHostFile("drive_c/Moved/b.txt"), "b");

    EXPECT_EQ(renameFile("C:\\Nothing", "C:\\Else"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(renameFile("C:\\Moved\\b.txt", "C:\\No\\Such\\b.txt"), ERROR_PATH_NOT_FOUND);
}

TEST_F(Files, ReplaceMovesAFileOverAnotherOrLeavesBoth) {
    writeHostFile("drive_c/Data/new.txt", "new");
    writeHostFile("drive_c/Data/old.txt", "old");
    EXPECT_EQ(replaceFile("C:\\Data\\new.txt", "C:\\Data\\OLD.TXT"), ERROR_SUCCESS);
    EXPECT_EQ(readHostFile("drive_c/Data/old.txt"), "new"); // the existing name keeps its case
    EXPECT_FALSE(hostExists("drive_c/Data/new.txt"));
    writeHostFile("drive_c/Data/new.txt", "newer");
    EXPECT_EQ(replaceFile("C:\\Data\\new.txt", "C:\\Data\\created.txt"), ERROR_SUCCESS);
    EXPECT_EQ(readHostFile("drive_c/Data/created.txt"), "newer");

    writeHostFile("drive_c/Data/new.txt", "kept");
    EXPECT_EQ(replaceFile("C:\\Data\\missing.txt", "C:\\Data\\old.txt"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(replaceFile("C:\\Data\\new.txt", "C:\\Users"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(replaceFile("C:\\Users", "C:\\Data\\old.txt"), ERROR_ACCESS_DENIED);
    ASSERT_EQ(machine_->lockPath("C:\\Data\\old.txt"), 0u);
    EXPECT_EQ(replaceFile("C:\\Data\\new.txt", "C:\\Data\\old.txt"), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(readHostFile("drive_c/Data/old.txt"), "new");
    EXPECT_EQ(readHostFile("drive_c/Data/new.txt"), "kept");
}

TEST_F(Files, RenameToAnotherCaseChangesTheName) {
    writeHostFile("drive_c/Data/readme.txt", "r");
    ASSERT_EQ(renameFile("C:\\Data\\readme.txt", "C:\\Data\\ReadMe.TXT"), ERROR_SUCCESS);
    std::vector<DirectoryEntry> entries;
    ASSERT_EQ(listDirectory("C:\\Data", "*", entries), ERROR_SUCCESS);
    EXPECT_EQ(namesOf(entries), (std::vector<std::string>{"ReadMe.TXT"}));
    EXPECT_EQ(renameFile("C:\\Data\\ReadMe.TXT", "C:\\Data\\readme.txt"), ERROR_SUCCESS);
    EXPECT_EQ(readHostFile("drive_c/Data/readme.txt"), "r");
}

TEST_F(Files, CopiesBytesAndRefusesToReplaceWhenAsked) {
    std::string content(300000, 'x');
    content[12345] = 'y';
    writeHostFile("drive_c/Data/big.bin", content);
    writeHostFile("drive_c/Data/old.bin", "old");
    EXPECT_EQ(copyFile("C:\\Data\\big.bin", "C:\\Data\\copy.bin", true), ERROR_SUCCESS);
    EXPECT_EQ(readHostFile("drive_c/Data/copy.bin"), content);
    EXPECT_EQ(copyFile("C:\\Data\\big.bin", "C:\\Data\\OLD.bin", true), ERROR_FILE_EXISTS);
    EXPECT_EQ(readHostFile("drive_c/Data/old.bin"), "old");
    EXPECT_EQ(copyFile("C:\\Data\\big.bin", "C:\\Data\\old.bin", false), ERROR_SUCCESS);
    EXPECT_EQ(readHostFile("drive_c/Data/old.bin"), content);

    EXPECT_EQ(copyFile("C:\\Data", "C:\\DataCopy", false), ERROR_ACCESS_DENIED);
    EXPECT_EQ(copyFile("C:\\Data\\big.bin", "C:\\Users", false), ERROR_ACCESS_DENIED);
    EXPECT_EQ(copyFile("C:\\Data\\none.bin", "C:\\Data\\x.bin", false), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(copyFile("C:\\Data\\big.bin", "C:\\No\\x.bin", false), ERROR_PATH_NOT_FOUND);
    std::vector<DirectoryEntry> entries;
    ASSERT_EQ(listDirectory("C:\\Data", "*", entries), ERROR_SUCCESS);
    EXPECT_EQ(namesOf(entries),
              (std::vector<std::string>{"big.bin", "copy.bin", "old.bin"})); // no copy left over
}

TEST_F(Files, CopiesToANameNearTheLengthLimit) {
    std::string name(250, 'n');
    writeHostFile("drive_c/" + name, "long");
    EXPECT_EQ(copyFile("C:\\" + name, "C:\\Users\\" + name, true), ERROR_SUCCESS);
    EXPECT_EQ(readHostFile("drive_c/Users/" + name), "long");
}

TEST_F(Files, CopyKeepsTheLastWriteTime) {
    writeHostFile("drive_c/a.txt", "a");
    auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    std::filesystem::last_write_time(host("drive_c/a.txt"), past);
    ASSERT_EQ(copyFile("C:\\a.txt", "C:\\b.txt", true), ERROR_SUCCESS);
    FileInfo source, copy;
    ASSERT_EQ(getFileInfo("C:\\a.txt", source), ERROR_SUCCESS);
    ASSERT_EQ(getFileInfo("C:\\b.txt", copy), ERROR_SUCCESS);
    EXPECT_EQ(copy.lastWriteTime, source.lastWriteTime);
}

TEST_F(Files, ListsEntriesSortedWithoutRegardToCase) {
    writeHostFile("drive_c/List/b.txt", "bb");
    writeHostFile("drive_c/List/A.TXT", "a");
    writeHostFile("drive_c/List/.hidden", "");
    writeHostFile("drive_c/List/c.dat", "");
    std::filesystem::create_directory(host("drive_c/List/Sub"));
    std::vector<DirectoryEntry> entries;
    ASSERT_EQ(listDirectory("C:\\list", "*", entries), ERROR_SUCCESS);
    EXPECT_EQ(namesOf(entries), (std::vector<std::string>{".hidden", "A.TXT", "b.txt", "c.dat", "Sub"}));
    EXPECT_EQ(entries[2].info.size, 2u);
    EXPECT_EQ(entries[2].info.attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_NE(entries[4].info.attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);

    ASSERT_EQ(listDirectory("C:\\List", "*.txt", entries), ERROR_SUCCESS);
    EXPECT_EQ(namesOf(entries), (std::vector<std::string>{"A.TXT", "b.txt"}));
    ASSERT_EQ(listDirectory("C:\\List", "*.none", entries), ERROR_SUCCESS);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(listDirectory("C:\\Missing", "*", entries), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(listDirectory("C:\\List\\b.txt", "*", entries), ERROR_DIRECTORY);
}

TEST_F(Files, TreeDeletionRemovesLinksWithoutFollowingThem) {
    writeHostFile("outside/keep.txt", "keep");
    std::filesystem::create_directories(host("outside/folder"));
    writeHostFile("drive_c/Tree/a/b/c.txt", "c");
    writeHostFile("drive_c/Tree/top.txt", "t");
    std::filesystem::create_directory_symlink(host("outside"), host("drive_c/Tree/a/linked"));
    std::filesystem::create_symlink(host("outside/keep.txt"), host("drive_c/Tree/file-link"));
    std::filesystem::create_symlink(host("nowhere"), host("drive_c/Tree/dangling"));

    EXPECT_EQ(removeDirectoryTree("C:\\tree"), ERROR_SUCCESS);
    EXPECT_FALSE(hostExists("drive_c/Tree"));
    EXPECT_EQ(readHostFile("outside/keep.txt"), "keep");
    EXPECT_TRUE(std::filesystem::is_directory(host("outside/folder")));
    EXPECT_EQ(removeDirectoryTree("C:\\Tree"), ERROR_FILE_NOT_FOUND);
}

TEST_F(Files, TreeDeletionOfALinkRemovesOnlyTheLink) {
    writeHostFile("outside/keep.txt", "keep");
    std::filesystem::create_directory_symlink(host("outside"), host("drive_c/Link"));
    EXPECT_EQ(removeDirectoryTree("C:\\Link"), ERROR_SUCCESS);
    EXPECT_FALSE(hostExists("drive_c/Link"));
    EXPECT_EQ(readHostFile("outside/keep.txt"), "keep");
}

TEST_F(Files, RemovingALinkToAFolderRemovesTheLink) {
    writeHostFile("outside/keep.txt", "keep");
    std::filesystem::create_directory_symlink(host("outside"), host("drive_c/Link"));
    FileInfo info;
    ASSERT_EQ(getFileInfo("C:\\Link", info), ERROR_SUCCESS);
    EXPECT_EQ(info.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT),
              FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(removeDirectory("C:\\Link"), ERROR_SUCCESS);
    EXPECT_EQ(readHostFile("outside/keep.txt"), "keep");
}

TEST_F(Files, RootsOfDrivesAndSharesAreNeverDeletedOrRenamed) {
    // Drive D: stands for a folder of the test, so that a failure cannot reach the host's root.
    writeHostFile("disk/file.txt", "keep");
    std::filesystem::create_directories(host("empty"));
    std::filesystem::create_directory_symlink("../disk", host("dosdevices/d:"));
    std::filesystem::create_directory_symlink("../empty", host("dosdevices/e:"));
    writeHostFile("unc/server/share/f.txt", "keep");
    EXPECT_EQ(removeDirectoryTree("D:\\"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(removeDirectoryTree("d:\\sub\\.."), ERROR_ACCESS_DENIED);
    EXPECT_EQ(removeDirectoryTree("\\\\server\\share"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(removeDirectory("E:\\"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(renameFile("E:\\", "D:\\moved"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(readHostFile("disk/file.txt"), "keep");
    EXPECT_EQ(readHostFile("unc/server/share/f.txt"), "keep");
    EXPECT_TRUE(std::filesystem::is_directory(host("empty")));
    EXPECT_EQ(removeDirectoryTree("\\\\server\\share\\f.txt"), ERROR_SUCCESS);
}

TEST_F(Files, LockedPathRefusesWritingDeletionAndRenaming) {
    writeHostFile("drive_c/App/app.exe", "exe");
    writeHostFile("drive_c/App/other.txt", "o");
    ASSERT_EQ(machine_->lockPath("C:\\App\\app.exe"), ERROR_SUCCESS);

    File file;
    EXPECT_EQ(file.open("C:\\APP\\app.exe", FileOpenOptions::writing()), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(file.open("C:\\App\\app.exe", FileOpenOptions::appending()), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(file.open("C:\\App\\app.exe", FileOpenOptions::reading()), ERROR_SUCCESS);
    file.close();
    EXPECT_EQ(deleteFile("C:\\App\\app.exe"), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(renameFile("C:\\App\\app.exe", "C:\\App\\renamed.exe"), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(copyFile("C:\\App\\other.txt", "C:\\App\\app.exe", false), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(removeDirectoryTree("C:\\App"), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(readHostFile("drive_c/App/app.exe"), "exe");
    EXPECT_FALSE(hostExists("drive_c/App/other.txt")); // the rest of the tree went

    ASSERT_EQ(machine_->unlockPath("C:\\App\\app.exe"), ERROR_SUCCESS);
    EXPECT_EQ(removeDirectoryTree("C:\\App"), ERROR_SUCCESS);
    EXPECT_FALSE(hostExists("drive_c/App"));
}

TEST_F(Files, ReportsFileInformation) {
    writeHostFile("drive_c/info.txt", "12345");
    auto before = std::chrono::system_clock::now();
    FileInfo info;
    ASSERT_EQ(getFileInfo("C:\\INFO.txt", info), ERROR_SUCCESS);
    EXPECT_EQ(info.size, 5u);
    EXPECT_EQ(info.attributes, FILE_ATTRIBUTE_ARCHIVE);
    // FILETIME: 100 ns units since 1601; the file was written a moment ago.
    uint64_t now = static_cast<uint64_t>(
                       std::chrono::duration_cast<std::chrono::seconds>(before.time_since_epoch()).count() +
                       11644473600LL) *
                   10000000ULL;
    EXPECT_LT(info.lastWriteTime > now ? info.lastWriteTime - now : now - info.lastWriteTime, 600000000ULL);
    EXPECT_NE(info.creationTime, 0u);

    std::filesystem::permissions(host("drive_c/info.txt"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_EQ(getFileAttributes("C:\\info.txt"), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(getFileAttributes("C:\\none.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(getFileInfo("C:\\none\\x.txt", info), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(fileExists("C:\\bad<name"));
}

TEST_F(Files, ReportsTheFreeSpaceOfAnExistingPath) {
    DiskSpace space;
    ASSERT_EQ(getDiskFreeSpace("C:\\Users", space), ERROR_SUCCESS);
    EXPECT_GT(space.totalBytes, 0u);
    EXPECT_LE(space.totalFreeBytes, space.totalBytes);
    EXPECT_LE(space.freeBytesAvailable, space.totalFreeBytes);
    EXPECT_EQ(getDiskFreeSpace("C:\\Not\\There", space), ERROR_PATH_NOT_FOUND);
}

TEST_F(Files, TheTemporaryFolderIsTheUsersTemp) {
    std::filesystem::remove(host("drive_c/Users/" + machine_->userName() + "/AppData/Local/Temp"));
    std::string temp;
    ASSERT_EQ(getTempDirectory(temp), ERROR_SUCCESS);
    EXPECT_EQ(temp, "C:\\Users\\" + machine_->userName() + "\\AppData\\Local\\Temp\\");
    EXPECT_TRUE(isDirectory(temp));
}

TEST_F(Files, ChangesTheCurrentDirectory) {
    writeHostFile("drive_c/Data/f.txt", "");
    ASSERT_EQ(setCurrentDirectory("c:\\data"), ERROR_SUCCESS);
    std::string current;
    ASSERT_EQ(getCurrentDirectory(current), ERROR_SUCCESS);
    EXPECT_EQ(current, "C:\\Data");
    EXPECT_TRUE(fileExists("f.txt"));
    EXPECT_EQ(setCurrentDirectory("C:\\Data\\f.txt"), ERROR_DIRECTORY);
    EXPECT_EQ(setCurrentDirectory("C:\\Missing"), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(setCurrentDirectory("\\"), ERROR_SUCCESS);
    ASSERT_EQ(getCurrentDirectory(current), ERROR_SUCCESS);
    EXPECT_EQ(current, "Z:\\");
}

} // namespace
