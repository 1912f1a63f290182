#include "core/InstallerFileUtils.h"

#include <gtest/gtest.h>

#include <string>

#include "core/PBufStream.h"
#include "platform/ErrorCodes.h"
#include "tests/support/TemporaryMachine.h"

namespace {

using KUtils::ErrorRecord;
using InstallerFileRead = TemporaryMachine;

std::string takeText(ErrorRecord*& error) {
    PString* text = KUtils::getErrorText(error);
    std::string result = PString::text(text) ? PString::text(text) : "";
    PString::release(text);
    KUtils::releaseError(error);
    return result;
}

TEST_F(InstallerFileRead, AWholeFileComesWithATerminatingNul) {
    writeHostFile("drive_c/install.xml", std::string("<a>\0b</a>", 9));
    ErrorRecord* error = nullptr;
    int64_t size = -1;
    InstallerFileUtils::FileData data;
    ASSERT_EQ(InstallerFileUtils::readFileBuf(error, "C:\\install.xml", size, data), nullptr);
    EXPECT_EQ(size, 9);
    EXPECT_EQ(std::string(data.get(), 10), std::string("<a>\0b</a>\0", 10));

    writeHostFile("drive_c/other.txt", "xy");
    ASSERT_EQ(InstallerFileUtils::readFileBuf(error, "C:\\other.txt", size, data), nullptr);
    EXPECT_STREQ(data.get(), "xy");
}

TEST_F(InstallerFileRead, FailuresKeepTheirCausesAndTheOldBuffer) {
    writeHostFile("drive_c/empty.txt", "");
    ErrorRecord* error = nullptr;
    int64_t size = 5;
    InstallerFileUtils::FileData data;
    EXPECT_NE(InstallerFileUtils::readFileBuf(error, "C:\\empty.txt", size, data), nullptr);
    EXPECT_EQ(takeText(error), "[InstallerFileUtils::readStream] -1: Empty output buffer");
    EXPECT_NE(InstallerFileUtils::readFileBuf(error, "", size, data), nullptr);
    EXPECT_EQ(takeText(error),
              "[InstallerFileUtils::readFileBuf] -1: Invalid input arguments - empty file name!");
    EXPECT_NE(InstallerFileUtils::readFileBuf(error, "C:\\Missing\\a.txt", size, data), nullptr);
    EXPECT_EQ(KUtils::getErrorCode(error), static_cast<int32_t>(Platform::kErrorPathNotFound));
    EXPECT_STREQ(error->source, "PFileStream::Open");
    KUtils::releaseError(error);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(data, nullptr);
}

TEST(InstallerFileReadStream, AStreamThatEndsEarlyIsAnError) {
    char bytes[] = "abc";
    PBufStream stream;
    ErrorRecord* error = nullptr;
    stream.SetBuffer(error, bytes, 3);
    char buffer[8] = {};
    EXPECT_NE(InstallerFileUtils::readStream(error, stream, 3, buffer), nullptr);
    EXPECT_EQ(takeText(error), "[InstallerFileUtils::readStream] -1: Data stream is not opened (0)!");

    stream.Open(error);
    EXPECT_NE(InstallerFileUtils::readStream(error, stream, 8, buffer), nullptr);
    EXPECT_EQ(takeText(error), "[InstallerFileUtils::readStream] -1: Expected 8 bytes, got 3");

    stream.Seek(error, 0);
    ASSERT_EQ(InstallerFileUtils::readStream(error, stream, 3, buffer), nullptr);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_NE(InstallerFileUtils::readStream(error, stream, 0, buffer), nullptr);
    EXPECT_EQ(takeText(error), "[InstallerFileUtils::readStream] -1: Empty output buffer");
}

} // namespace
