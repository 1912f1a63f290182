#include "platform/File.h"
#include "platform/FileLock.h"
#include "platform/Files.h"
#include "platform/win32/Text.h"
#include "tests/platform/win32/Win32TestFolder.h"

#include <windows.h>

using namespace Platform;

namespace {

void writeText(const std::string& path, const std::string& text) {
    File file;
    ASSERT_EQ(file.open(path, FileOpenOptions::writing()), kErrorSuccess) << path;
    uint32_t written = 0;
    ASSERT_EQ(file.write(text.data(), static_cast<uint32_t>(text.size()), written), kErrorSuccess);
}

std::string readText(const std::string& path) {
    File file;
    if (file.open(path, FileOpenOptions::reading()) != kErrorSuccess)
        return "<missing>";
    std::string text(4096, '\0');
    uint32_t got = 0;
    file.read(text.data(), static_cast<uint32_t>(text.size()), got);
    text.resize(got);
    return text;
}

} // namespace

using Win32Files = Win32TestFolder;

TEST_F(Win32Files, PathsBeyondTwoHundredSixtyCharactersWorkForEveryCall) {
    std::string deep = folder_;
    for (int level = 0; deep.size() < 400; ++level) {
        deep += "\\a rather long folder name " + std::to_string(level);
        ASSERT_EQ(createDirectory(deep), kErrorSuccess) << deep.size();
    }
    const std::string file = deep + "\\payload.bin";
    writeText(file, "long");
    EXPECT_EQ(readText(file), "long");
    FileInfo info;
    ASSERT_EQ(getFileInfo(file, info), kErrorSuccess);
    EXPECT_EQ(info.size, 4u);
    EXPECT_EQ(renameFile(file, deep + "\\moved.bin"), kErrorSuccess);
    std::vector<DirectoryEntry> entries;
    ASSERT_EQ(listDirectory(deep, "*", entries), kErrorSuccess);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "moved.bin");
    DiskSpace space;
    EXPECT_EQ(getDiskFreeSpace(deep, space), kErrorSuccess);
    EXPECT_GT(space.totalBytes, 0u);
    EXPECT_EQ(removeDirectoryTree(folder_ + "\\a rather long folder name 0"), kErrorSuccess);
    EXPECT_FALSE(fileExists(deep));
}

TEST_F(Win32Files, NamesOutsideAsciiKeepTheirBytesAndCompareWithoutCase) {
    const std::string name = "\xC3\x9C" "bersicht \xE6\x97\xA5\xE6\x9C\xAC.txt"; // "Übersicht 日本.txt"
    writeText(path(name), "bytes");
    std::vector<DirectoryEntry> entries;
    ASSERT_EQ(listDirectory(folder_, "*.TXT", entries), kErrorSuccess);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, name);
    // The file system folds case: the lower-case form names the same file.
    EXPECT_EQ(readText(path("\xC3\xBC" "BERSICHT \xE6\x97\xA5\xE6\x9C\xAC.txt")), "bytes");
}

TEST_F(Win32Files, RenamingNeverReplacesButReplacingDoes) {
    writeText(path("old.txt"), "old");
    writeText(path("new.txt"), "new");
    EXPECT_EQ(renameFile(path("new.txt"), path("old.txt")), kErrorAlreadyExists);
    EXPECT_EQ(copyFile(path("new.txt"), path("old.txt"), true), kErrorFileExists);
    EXPECT_EQ(readText(path("old.txt")), "old");
    EXPECT_EQ(replaceFile(path("new.txt"), path("old.txt")), kErrorSuccess);
    EXPECT_EQ(readText(path("old.txt")), "new");
    EXPECT_FALSE(fileExists(path("new.txt")));
    EXPECT_EQ(copyFile(path("old.txt"), path("copy.txt"), false), kErrorSuccess);
    EXPECT_EQ(readText(path("copy.txt")), "new");
}

TEST_F(Win32Files, AFileInUseRefusesWritersAndDeletion) {
    writeText(path("in use.dll"), "code");
    // Held as a running program holds its image: shared for reading only.
    HANDLE holder = ::CreateFileW(Win32::widen(path("in use.dll")).c_str(),
                                  GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    File file;
    EXPECT_EQ(file.open(path("in use.dll"), FileOpenOptions::writing()), kErrorSharingViolation);
    EXPECT_EQ(deleteFile(path("in use.dll")), kErrorSharingViolation);
    EXPECT_EQ(readText(path("in use.dll")), "code");
    ::CloseHandle(holder);
    EXPECT_EQ(deleteFile(path("in use.dll")), kErrorSuccess);
}

TEST_F(Win32Files, FoldersAndFilesReportTheWindowsErrors) {
    writeText(path("file.txt"), "x");
    ASSERT_EQ(createDirectory(path("sub")), kErrorSuccess);
    writeText(path("sub\\inner.txt"), "y");
    const struct {
        uint32_t got;
        uint32_t expected;
    } cases[] = {
        {createDirectory(path("sub")), kErrorAlreadyExists},
        {createDirectory(path("missing\\child")), kErrorPathNotFound},
        {removeDirectory(path("sub")), kErrorDirNotEmpty},
        {removeDirectory(path("file.txt")), kErrorDirectory},
        {deleteFile(path("sub")), kErrorAccessDenied},
        {deleteFile(path("absent.txt")), kErrorFileNotFound},
        {removeDirectory("C:\\"), kErrorAccessDenied},
        {getFileAttributes(path("absent.txt")), kInvalidFileAttributes},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
    std::vector<DirectoryEntry> entries;
    EXPECT_EQ(listDirectory(path("absent"), "*", entries), kErrorPathNotFound);
    EXPECT_EQ(listDirectory(path("file.txt"), "*", entries), kErrorDirectory);
    File folder;
    EXPECT_EQ(folder.open(path("sub"), FileOpenOptions::reading()), kErrorAccessDenied);
}

TEST_F(Win32Files, TheCurrentDirectoryIsWhereRelativePathsStart) {
    std::string before;
    ASSERT_EQ(getCurrentDirectory(before), kErrorSuccess);
    ASSERT_EQ(setCurrentDirectory(folder_), kErrorSuccess);
    writeText("relative.txt", "here");
    std::string now;
    EXPECT_EQ(getCurrentDirectory(now), kErrorSuccess);
    EXPECT_EQ(setCurrentDirectory(before), kErrorSuccess);
    EXPECT_EQ(readText(path("relative.txt")), "here");
    EXPECT_EQ(setCurrentDirectory(path("relative.txt")), kErrorDirectory);
}

TEST_F(Win32Files, AFileLockHasOneHolderAtATime) {
    std::unique_ptr<FileLock> first, second;
    ASSERT_EQ(FileLock::acquire(path("product.lock"), first), kErrorSuccess);
    EXPECT_EQ(FileLock::acquire(path("product.lock"), second), kErrorLockViolation);
    // The locked file stays readable and deletable by others, as a program run from it needs.
    writeText(path("copy.exe"), "image");
    std::unique_ptr<FileLock> copy;
    ASSERT_EQ(FileLock::acquire(path("copy.exe"), copy), kErrorSuccess);
    EXPECT_EQ(readText(path("copy.exe")), "image");
    EXPECT_EQ(deleteFile(path("copy.exe")), kErrorSuccess);
    first.reset();
    EXPECT_EQ(FileLock::acquire(path("product.lock"), second), kErrorSuccess);
    EXPECT_EQ(FileLock::acquire(path("missing\\product.lock"), first), kErrorPathNotFound);
}
