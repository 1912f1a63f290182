/*
 * Drives the File object through open, read, write, seek and truncate on Windows paths, then reads
 * the result back through the matching host file under drive_c. Each call reports a Windows error
 * code, and byte counts and positions come back through reference or pointer arguments. The tests
 * close a file before they compare its content on the host. Access rights and the disposition
 * given to open decide which later calls succeed.
 */
#include "platform/File.h"

#include "platform/ErrorCodes.h"
#include "tests/support/TemporaryMachine.h"

#include <filesystem>

using namespace Platform;

namespace {

using OpenFile = TemporaryMachine;

// Folds a short write into kErrorGenFailure, so that a test can compare one code and still know
// that every byte was taken.
uint32_t writeText(File& file, std::string_view text) {
    uint32_t written = 0;
    uint32_t error = file.write(text.data(), static_cast<uint32_t>(text.size()), written);
    return error != kErrorSuccess ? error : written == text.size() ? kErrorSuccess : kErrorGenFailure;
}

// The buffer starts at the requested size and shrinks to what arrived: asking for 100 bytes with
// four left returns four characters. A failed read is recorded but does not stop the test.
std::string readText(File& file, uint32_t count) {
    std::string text(count, '\0');
    uint32_t got = 0;
    EXPECT_EQ(file.read(text.data(), count, got), kErrorSuccess);
    text.resize(got);
    return text;
}

TEST_F(OpenFile, WritesReadsAndSeeks) {
    File file;
    ASSERT_EQ(file.open("C:\\data.bin", FileOpenOptions::writing()), kErrorSuccess);
    ASSERT_EQ(writeText(file, "0123456789"), kErrorSuccess);
    int64_t size = 0, position = 0;
    ASSERT_EQ(file.getSize(size), kErrorSuccess);
    EXPECT_EQ(size, 10);
    ASSERT_EQ(file.seek(-4, SeekOrigin::End, &position), kErrorSuccess);
    EXPECT_EQ(position, 6);
    EXPECT_EQ(readText(file, 100), "6789"); // a read at the end is short, not an error
    EXPECT_EQ(readText(file, 1), "");
    // Offset 2 plus 1 is 3, so the two-byte read returns "34" and leaves the position at 5.
    ASSERT_EQ(file.seek(2, SeekOrigin::Begin), kErrorSuccess);
    ASSERT_EQ(file.seek(1, SeekOrigin::Current), kErrorSuccess);
    EXPECT_EQ(readText(file, 2), "34");
    // A refused seek must not move the position. It stays at 5, and truncate cuts there, which is
    // why "01234" remains.
    EXPECT_EQ(file.seek(-100, SeekOrigin::Current), kErrorNegativeSeek);
    ASSERT_EQ(file.getPosition(position), kErrorSuccess);
    EXPECT_EQ(position, 5);
    ASSERT_EQ(file.truncate(), kErrorSuccess);
    ASSERT_EQ(file.flush(), kErrorSuccess);
    ASSERT_EQ(file.close(), kErrorSuccess);
    EXPECT_EQ(readHostFile("drive_c/data.bin"), "01234");
}

TEST_F(OpenFile, DispositionsFollowWindows) {
    writeHostFile("drive_c/existing.txt", "old");
    File file;
    // A missing last name and a missing folder give different codes, and writing() creates the
    // file but not its folder.
    EXPECT_EQ(file.open("C:\\missing.txt", FileOpenOptions::reading()), kErrorFileNotFound);
    EXPECT_EQ(file.open("C:\\No\\missing.txt", FileOpenOptions::reading()), kErrorPathNotFound);
    EXPECT_EQ(file.open("C:\\No\\new.txt", FileOpenOptions::writing()), kErrorPathNotFound);
    EXPECT_EQ(file.open("C:\\EXISTING.txt", FileOpenOptions::creatingNew()), kErrorFileExists);
    EXPECT_EQ(file.open("C:\\Users", FileOpenOptions::reading()), kErrorAccessDenied);
    EXPECT_EQ(file.open("C:\\Users", FileOpenOptions::writing()), kErrorAccessDenied);
    // Read access cannot go with truncation. The file does not exist either, so the code shows
    // that the options are refused before the lookup matters.
    EXPECT_EQ(file.open("C:\\x.txt", {FileAccess::Read, FileDisposition::TruncateExisting}),
              kErrorInvalidParameter);
    EXPECT_FALSE(file.isOpen());

    ASSERT_EQ(file.open("C:\\existing.txt", FileOpenOptions::appending()), kErrorSuccess);
    ASSERT_EQ(writeText(file, "+new"), kErrorSuccess);
    file.close();
    EXPECT_EQ(readHostFile("drive_c/existing.txt"), "old+new");

    ASSERT_EQ(file.open("C:\\existing.txt", {FileAccess::Write, FileDisposition::TruncateExisting}),
              kErrorSuccess);
    file.close();
    EXPECT_EQ(readHostFile("drive_c/existing.txt"), "");

    ASSERT_EQ(file.open("C:\\fresh.txt", FileOpenOptions::creatingNew()), kErrorSuccess);
    EXPECT_TRUE(hostExists("drive_c/fresh.txt"));
}

TEST_F(OpenFile, RefusesWhatTheAccessDoesNotAllow) {
    writeHostFile("drive_c/a.txt", "abc");
    File file;
    char byte = 0;
    // Starts at a nonzero value so that the check below proves the failed read reset it.
    uint32_t count = 7;
    EXPECT_EQ(file.read(&byte, 1, count), kErrorInvalidHandle);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(file.write("x", 1, count), kErrorInvalidHandle);

    ASSERT_EQ(file.open("C:\\a.txt", FileOpenOptions::reading()), kErrorSuccess);
    EXPECT_EQ(file.write("x", 1, count), kErrorAccessDenied);
    EXPECT_EQ(file.truncate(), kErrorAccessDenied);
    // Opens the same object again without closing it; the denied read that follows shows that the
    // new access has replaced the old one.
    ASSERT_EQ(file.open("C:\\a.txt", {FileAccess::Write, FileDisposition::OpenExisting}), kErrorSuccess);
    EXPECT_EQ(file.read(&byte, 1, count), kErrorAccessDenied);
    file.close();
    EXPECT_EQ(readHostFile("drive_c/a.txt"), "abc");
}

TEST_F(OpenFile, MovingHandsTheFileOver) {
    File first;
    ASSERT_EQ(first.open("C:\\moved.txt", FileOpenOptions::writing()), kErrorSuccess);
    File second(std::move(first));
    EXPECT_FALSE(first.isOpen());
    ASSERT_TRUE(second.isOpen());
    EXPECT_EQ(writeText(second, "moved"), kErrorSuccess);
    File third;
    // The write position travels with the handle, so "!" lands after "moved" instead of over its
    // first byte.
    third = std::move(second);
    EXPECT_EQ(writeText(third, "!"), kErrorSuccess);
    third.close();
    EXPECT_EQ(readHostFile("drive_c/moved.txt"), "moved!");
}

} // namespace
