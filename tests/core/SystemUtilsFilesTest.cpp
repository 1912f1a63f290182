#include "core/SystemUtilsFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/ErrorCodes.h"
#include "tests/support/TemporaryMachine.h"

namespace {

using KUtils::ErrorRecord;
using SystemUtilsFiles = TemporaryMachine;

std::string takeText(ErrorRecord*& error) {
    PString* text = KUtils::getErrorText(error);
    std::string result = PString::text(text) ? PString::text(text) : "";
    PString::release(text);
    KUtils::releaseError(error);
    return result;
}

std::vector<std::string> pathsOf(const KUtils::DirectoryListing& listing) {
    std::vector<std::string> paths;
    for (int32_t i = 0; i < listing.count; ++i)
        paths.emplace_back(listing.get(i));
    return paths;
}

TEST_F(SystemUtilsFiles, CreatePathToFileCreatesOnlyTheFolders) {
    ErrorRecord* error = nullptr;
    ASSERT_EQ(KUtils::createPathToFile(error, "C:\\a\\b\\c.txt"), nullptr);
    EXPECT_TRUE(KUtils::isDirectory("C:\\a\\b"));
    EXPECT_FALSE(KUtils::fileExists("C:\\a\\b\\c.txt"));
    ASSERT_EQ(KUtils::createPath(error, "C:/a/b/d/e"), nullptr);
    EXPECT_TRUE(KUtils::isDirectory("C:\\a\\b\\d\\e"));
    // Everything there already: success.
    EXPECT_EQ(KUtils::createPath(error, "C:\\a\\b\\d\\e\\"), nullptr);
    EXPECT_EQ(KUtils::createPathToFile(error, "c.txt"), nullptr);
}

TEST_F(SystemUtilsFiles, AFileInTheWayStopsTheCreation) {
    writeHostFile("drive_c/a/file", "x");
    ErrorRecord* error = nullptr;
    EXPECT_NE(KUtils::createPath(error, "C:\\a\\file\\sub\\deeper"), nullptr);
    EXPECT_EQ(KUtils::getErrorCode(error), 183);
    EXPECT_EQ(takeText(error),
              "[createPathImpl] 183: C:\\a\\file already exists, but is not a valid directory");
    EXPECT_FALSE(hostExists("drive_c/a/file/sub"));
}

TEST_F(SystemUtilsFiles, AFailedCreationIsReportedWithThePathAndTheReason) {
    // A missing drive cannot take folders; creation goes on and reports the first failure.
    ErrorRecord* error = nullptr;
    EXPECT_NE(KUtils::createPath(error, "Q:\\one\\two"), nullptr);
    EXPECT_EQ(KUtils::getErrorCode(error), static_cast<int32_t>(Platform::kErrorPathNotFound));
    EXPECT_EQ(takeText(error),
              "[createPathImpl] 3: Q:\\one\\two (3) The system cannot find the path specified.");
}

TEST_F(SystemUtilsFiles, PathArgumentsAreChecked) {
    ErrorRecord* error = nullptr;
    EXPECT_NE(KUtils::createPath(error, ""), nullptr);
    EXPECT_EQ(takeText(error), "[createPathImpl] -1: Empty string argument");
    EXPECT_NE(KUtils::createPath(error, ("C:\\" + std::string(257, 'a')).c_str()), nullptr);
    EXPECT_EQ(takeText(error), "[createPathImpl] -1: Path length exceeds MAX_PATH");
}

TEST_F(SystemUtilsFiles, ThePathLimitCountsCharactersNotBytes) {
    // Three names of 80 three-byte characters: 725 bytes, but 245 characters.
    std::string name;
    for (int i = 0; i < 80; ++i)
        name += "\xe6\x97\xa5";
    const std::string path = "C:\\" + name + "\\" + name + "\\" + name;
    ASSERT_GT(path.size(), 260u);
    ErrorRecord* error = nullptr;
    EXPECT_EQ(KUtils::createPath(error, path.c_str()), nullptr) << takeText(error);
    EXPECT_TRUE(KUtils::isDirectory(path.c_str()));
}

TEST_F(SystemUtilsFiles, ListingGivesFullPathsAndKeepsNamesThatStartWithTwoDots) {
    writeHostFile("drive_c/Data/a.txt", "");
    writeHostFile("drive_c/Data/b.log", "");
    writeHostFile("drive_c/Data/..hidden.txt", "");
    writeHostFile("drive_c/Data/sub/c.txt", "");
    KUtils::DirectoryListing all("C:\\Data\\*");
    EXPECT_TRUE(all.succeeded());
    EXPECT_EQ(pathsOf(all), (std::vector<std::string>{"C:\\Data\\..hidden.txt", "C:\\Data\\a.txt",
                                                      "C:\\Data\\b.log", "C:\\Data\\sub"}));
    KUtils::DirectoryListing texts("C:/Data/*.TXT");
    EXPECT_EQ(pathsOf(texts), (std::vector<std::string>{"C:/Data/..hidden.txt", "C:/Data/a.txt"}));
    EXPECT_EQ(texts.get(2), nullptr);
    EXPECT_EQ(texts.get(-1), nullptr);
}

TEST_F(SystemUtilsFiles, AnEmptyOrMissingListingIsAFailure) {
    writeHostFile("drive_c/Data/a.txt", "");
    KUtils::DirectoryListing none("C:\\Data\\*.exe");
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(none.succeeded());
    KUtils::DirectoryListing missing("C:\\Missing\\*");
    EXPECT_FALSE(missing.refresh());

    writeHostFile("drive_c/Data/b.exe", "");
    EXPECT_TRUE(none.refresh());
    EXPECT_EQ(pathsOf(none), (std::vector<std::string>{"C:\\Data\\b.exe"}));
}

TEST_F(SystemUtilsFiles, TextModeWritesCrLfAndReadsBothLineEnds) {
    std::FILE* file = KUtils::fopenUtf8("C:\\Data.ini", "wt");
    ASSERT_NE(file, nullptr);
    std::fputs("[Section]\nkey=value\n", file);
    std::fclose(file);
    EXPECT_EQ(readHostFile("drive_c/Data.ini"), "[Section]\r\nkey=value\r\n");

    writeHostFile("drive_c/Mixed.txt", "one\r\ntwo\nthree\rfour\r\n");
    file = KUtils::fopenUtf8("C:\\Mixed.txt", "r");
    ASSERT_NE(file, nullptr);
    std::string content;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        content += static_cast<char>(c);
    std::fclose(file);
    EXPECT_EQ(content, "one\ntwo\nthree\rfour\n");
}

TEST_F(SystemUtilsFiles, ACarriageReturnAtAReadBoundaryStillPairsWithItsLineFeed) {
    // glibc reads cookie streams in blocks; a CR at the end of a block must wait for the next byte.
    std::string text(8191, 'x');
    text += "\r\nend\r";
    writeHostFile("drive_c/Long.txt", text);
    std::FILE* file = KUtils::fopenUtf8("C:\\Long.txt", "rt");
    ASSERT_NE(file, nullptr);
    std::string content;
    char buffer[1000];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        content.append(buffer, got);
    std::fclose(file);
    EXPECT_EQ(content, std::string(8191, 'x') + "\nend\r");
}

TEST_F(SystemUtilsFiles, BinaryModePassesBytesUnchanged) {
    std::FILE* file = KUtils::fopenUtf8("C:\\Data.bin", "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("a\nb\r\n", file);
    std::fclose(file);
    EXPECT_EQ(readHostFile("drive_c/Data.bin"), "a\nb\r\n");
}

TEST_F(SystemUtilsFiles, OpeningFailuresSetErrno) {
    writeHostFile("drive_c/locked.txt", "x");
    ASSERT_EQ(machine_->lockPath("C:\\locked.txt"), 0u);
    struct Case {
        const char* path;
        const char* mode;
        int error;
    };
    const Case cases[] = {
        {"C:\\Missing\\a.txt", "w", ENOENT}, {"C:\\none.txt", "r", ENOENT}, {"C:\\locked.txt", "a", EACCES},
        {"C:\\Users", "r", EACCES},          {"C:\\x.txt", "q", EINVAL},    {"C:\\locked.txt", "wx", EACCES},
    };
    for (const Case& c : cases) {
        errno = 0;
        EXPECT_EQ(KUtils::fopenUtf8(c.path, c.mode), nullptr) << c.path;
        EXPECT_EQ(errno, c.error) << c.path << " " << c.mode;
    }
    std::FILE* reading = KUtils::fopenUtf8("C:\\locked.txt", "rb");
    EXPECT_NE(reading, nullptr);
    if (reading)
        std::fclose(reading);
}

} // namespace

namespace {

TEST_F(SystemUtilsFiles, LinesOfAnyLengthAreReadWhole) {
    const std::string longLine(10000, 'x');
    writeHostFile("drive_c/lines.txt", longLine + "\r\nshort\nlast");
    std::FILE* file = KUtils::fopenUtf8("C:\\lines.txt", "rb");
    ASSERT_NE(file, nullptr);
    std::string line;
    ASSERT_TRUE(KUtils::readWholeLine(file, line));
    EXPECT_EQ(line, longLine + "\r\n");
    ASSERT_TRUE(KUtils::readWholeLine(file, line));
    EXPECT_EQ(line, "short\n");
    ASSERT_TRUE(KUtils::readWholeLine(file, line));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(KUtils::readWholeLine(file, line));
    EXPECT_EQ(line, "");
    std::fclose(file);
}

TEST_F(SystemUtilsFiles, NulBytesStayInTheirLine) {
    using namespace std::string_literals;
    writeHostFile("drive_c/nul.txt", "\0(\nab\0cd\nFILE\tC:\\x\n"s);
    std::FILE* file = KUtils::fopenUtf8("C:\\nul.txt", "rb");
    ASSERT_NE(file, nullptr);
    std::string line;
    for (const std::string& expected : {"\0(\n"s, "ab\0cd\n"s, "FILE\tC:\\x\n"s}) {
        ASSERT_TRUE(KUtils::readWholeLine(file, line));
        EXPECT_EQ(line, expected);
    }
    EXPECT_FALSE(KUtils::readWholeLine(file, line));
    std::fclose(file);
}

} // namespace
