#include "platform/File.h"

#include "platform/ErrorCodes.h"
#include "tests/support/TemporaryMachine.h"

#include <filesystem>

using namespace Platform;

namespace {

using OpenFile = TemporaryMachine;

uint32_t writeText(File& file, std::string_view text) {
    uint32_t written = 0;
    uint32_t error = file.write(text.data(), static_cast<uint32_t>(text.size()), written);
    return error != ERROR_SUCCESS ? error : written == text.size() ? ERROR_SUCCESS : ERROR_GEN_FAILURE;
}

std::string readText(File& file, uint32_t count) {
    std::string text(count, '\0');
    uint32_t got = 0;
    EXPECT_EQ(file.read(text.data(), count, got), ERROR_SUCCESS);
    text.resize(got);
    return text;
}

TEST_F(OpenFile, WritesReadsAndSeeks) {
    File file;
    ASSERT_EQ(file.open("C:\\data.bin", FileOpenOptions::writing()), ERROR_SUCCESS);
    ASSERT_EQ(writeText(file, "0123456789"), ERROR_SUCCESS);
    int64_t size = 0, position = 0;
    ASSERT_EQ(file.getSize(size), ERROR_SUCCESS);
    EXPECT_EQ(size, 10);
    ASSERT_EQ(file.seek(-4, SeekOrigin::End, &position), ERROR_SUCCESS);
    EXPECT_EQ(position, 6);
    EXPECT_EQ(readText(file, 100), "6789"); // a read at the end is short, not an error
    EXPECT_EQ(readText(file, 1), "");
    ASSERT_EQ(file.seek(2, SeekOrigin::Begin), ERROR_SUCCESS);
    ASSERT_EQ(file.seek(1, SeekOrigin::Current), ERROR_SUCCESS);
    EXPECT_EQ(readText(file, 2), "34");
    EXPECT_EQ(file.seek(-100, SeekOrigin::Current), ERROR_NEGATIVE_SEEK);
    ASSERT_EQ(file.getPosition(position), ERROR_SUCCESS);
    EXPECT_EQ(position, 5);
    ASSERT_EQ(file.truncate(), ERROR_SUCCESS);
    ASSERT_EQ(file.flush(), ERROR_SUCCESS);
    ASSERT_EQ(file.close(), ERROR_SUCCESS);
    EXPECT_EQ(readHostFile("drive_c/data.bin"), "01234");
}

TEST_F(OpenFile, DispositionsFollowWindows) {
    writeHostFile("drive_c/existing.txt", "old");
    File file;
    EXPECT_EQ(file.open("C:\\missing.txt", FileOpenOptions::reading()), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(file.open("C:\\No\\missing.txt", FileOpenOptions::reading()), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(file.open("C:\\No\\new.txt", FileOpenOptions::writing()), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(file.open("C:\\EXISTING.txt", FileOpenOptions::creatingNew()), ERROR_FILE_EXISTS);
    EXPECT_EQ(file.open("C:\\Users", FileOpenOptions::reading()), ERROR_ACCESS_DENIED);
    EXPECT_EQ(file.open("C:\\Users", FileOpenOptions::writing()), ERROR_ACCESS_DENIED);
    EXPECT_EQ(file.open("C:\\x.txt", {FileAccess::Read, FileDisposition::TruncateExisting}),
              ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(file.isOpen());

    ASSERT_EQ(file.open("C:\\existing.txt", FileOpenOptions::appending()), ERROR_SUCCESS);
    ASSERT_EQ(writeText(file, "+new"), ERROR_SUCCESS);
    file.close();
    EXPECT_EQ(readHostFile("drive_c/existing.txt"), "old+new");

    ASSERT_EQ(file.open("C:\\existing.txt", {FileAccess::Write, FileDisposition::TruncateExisting}),
              ERROR_SUCCESS);
    file.close();
    EXPECT_EQ(readHostFile("drive_c/existing.txt"), "");

    ASSERT_EQ(file.open("C:\\fresh.txt", FileOpenOptions::creatingNew()), ERROR_SUCCESS);
    EXPECT_TRUE(hostExists("drive_c/fresh.txt"));
}

TEST_F(OpenFile, RefusesWhatTheAccessDoesNotAllow) {
    writeHostFile("drive_c/a.txt", "abc");
    File file;
    char byte = 0;
    uint32_t count = 7;
    EXPECT_EQ(file.read(&byte, 1, count), ERROR_INVALID_HANDLE);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(file.write("x", 1, count), ERROR_INVALID_HANDLE);

    ASSERT_EQ(file.open("C:\\a.txt", FileOpenOptions::reading()), ERROR_SUCCESS);
    EXPECT_EQ(file.write("x", 1, count), ERROR_ACCESS_DENIED);
    EXPECT_EQ(file.truncate(), ERROR_ACCESS_DENIED);
    ASSERT_EQ(file.open("C:\\a.txt", {FileAccess::Write, FileDisposition::OpenExisting}), ERROR_SUCCESS);
    EXPECT_EQ(file.read(&byte, 1, count), ERROR_ACCESS_DENIED);
    file.close();
    EXPECT_EQ(readHostFile("drive_c/a.txt"), "abc");
}

TEST_F(OpenFile, MovingHandsTheFileOver) {
    File first;
    ASSERT_EQ(first.open("C:\\moved.txt", FileOpenOptions::writing()), ERROR_SUCCESS);
    File second(std::move(first));
    EXPECT_FALSE(first.isOpen());
    ASSERT_TRUE(second.isOpen());
    EXPECT_EQ(writeText(second, "moved"), ERROR_SUCCESS);
    File third;
    third = std::move(second);
    EXPECT_EQ(writeText(third, "!"), ERROR_SUCCESS);
    third.close();
    EXPECT_EQ(readHostFile("drive_c/moved.txt"), "moved!");
}

} // namespace
