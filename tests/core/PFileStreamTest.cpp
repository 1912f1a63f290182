#include "core/PFileStream.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ErrorCodes.h"
#include "tests/support/TemporaryMachine.h"

namespace {

using KUtils::ErrorRecord;
using FileStream = TemporaryMachine;

std::string takeText(ErrorRecord*& error) {
    PString* text = KUtils::getErrorText(error);
    std::string result = PString::text(text) ? PString::text(text) : "";
    PString::release(text);
    KUtils::releaseError(error);
    return result;
}

TEST_F(FileStream, CreateTruncatesOrAppendsByMode) {
    writeHostFile("drive_c/Data/log.txt", "old");
    ErrorRecord* error = nullptr;
    {
        PFileStream file;
        ASSERT_EQ(file.Create(error, "C:\\Data\\log.txt", PFileStream::kCreateAppend), nullptr);
        EXPECT_EQ(file.GetOpenCount(), 1);
        ASSERT_EQ(file.WriteBuffer(error, "+new"), nullptr);
    }
    EXPECT_EQ(readHostFile("drive_c/Data/log.txt"), "old+new");
    {
        PFileStream file;
        ASSERT_EQ(file.Create(error, "C:\\Data\\log.txt", 0), nullptr);
        ASSERT_EQ(file.WriteBuffer(error, "fresh"), nullptr);
        ASSERT_EQ(file.Close(error), nullptr);
        EXPECT_EQ(file.GetOpenCount(), 0);
    }
    EXPECT_EQ(readHostFile("drive_c/Data/log.txt"), "fresh");
}

TEST_F(FileStream, CreateNewFailsWhenTheFileExists) {
    writeHostFile("drive_c/Data/a.bin", "x");
    PFileStream file;
    ErrorRecord* error = nullptr;
    EXPECT_NE(file.Create(error, "C:\\Data\\a.bin", PFileStream::kCreateNew), nullptr);
    EXPECT_EQ(KUtils::getErrorCode(error), static_cast<int32_t>(Platform::kErrorFileExists));
    EXPECT_EQ(takeText(error), "[PFileStream::Create] 80: (80) The file exists.");
    EXPECT_EQ(file.GetOpenCount(), 0);
}

TEST_F(FileStream, OpeningFailuresCarryTheSystemCode) {
    writeHostFile("drive_c/Data/locked.txt", "x");
    ASSERT_EQ(machine_->lockPath("C:\\Data\\locked.txt"), 0u);
    struct Case {
        const char* path;
        uint32_t mode;
        int32_t code;
    };
    const Case cases[] = {
        {"C:\\Missing\\a.txt", PFileStream::kOpenAlways,
         static_cast<int32_t>(Platform::kErrorPathNotFound)},
        {"C:\\Data\\none.txt", PFileStream::kOpenExisting,
         static_cast<int32_t>(Platform::kErrorFileNotFound)},
        {"C:\\Data\\locked.txt", PFileStream::kOpenExisting,
         static_cast<int32_t>(Platform::kErrorSharingViolation)},
        {"C:\\Data", PFileStream::kOpenExisting, static_cast<int32_t>(Platform::kErrorAccessDenied)},
    };
    for (const Case& c : cases) {
        PFileStream file;
        ErrorRecord* error = nullptr;
        EXPECT_NE(file.OpenWithAccess(error, c.path, PFileStream::kGenericRead | PFileStream::kGenericWrite,
                                      PFileStream::kShareRead, c.mode),
                  nullptr)
            << c.path;
        EXPECT_EQ(KUtils::getErrorCode(error), c.code) << c.path;
        EXPECT_STREQ(error ? error->source : "", "PFileStream::Open");
        EXPECT_EQ(file.GetOpenCount(), 0);
        KUtils::releaseError(error);
    }
}

TEST_F(FileStream, ALockedFileMayStillBeRead) {
    writeHostFile("drive_c/Data/locked.txt", "content");
    ASSERT_EQ(machine_->lockPath("C:\\Data\\locked.txt"), 0u);
    PFileStream file;
    ErrorRecord* error = nullptr;
    ASSERT_EQ(file.OpenWithAccess(error, "C:\\Data\\locked.txt", PFileStream::kGenericRead,
                                  PFileStream::kShareRead, PFileStream::kOpenExisting),
              nullptr);
    char buffer[7];
    EXPECT_EQ(file.ReadBuffer(error, buffer, 7), nullptr);
    EXPECT_EQ(std::string(buffer, 7), "content");
}

TEST_F(FileStream, AnEmptyNameIsRefused) {
    PFileStream file;
    ErrorRecord* error = nullptr;
    EXPECT_NE(file.Open(error), nullptr);
    EXPECT_EQ(takeText(error), "[PFileStream::Open] -1: Empty file name");
    EXPECT_NE(file.Create(error, "", 0), nullptr);
    EXPECT_EQ(takeText(error), "[PFileStream::Create] -1: Empty file name");
}

TEST_F(FileStream, SeeksReadsAndTruncates) {
    writeHostFile("drive_c/Data/a.bin", "0123456789");
    PFileStream file;
    ErrorRecord* error = nullptr;
    ASSERT_EQ(file.OpenWithAccess(
                  error, "C:\\Data\\a.bin", PFileStream::kGenericRead | PFileStream::kGenericWrite,
                  PFileStream::kShareRead, PFileStream::kOpenExisting | PFileStream::kSequentialScan),
              nullptr);
    EXPECT_EQ(file.GetSize(), 10);
    ASSERT_EQ(file.SeekEnd(error, -3), nullptr);
    EXPECT_EQ(file.GetPosition(), 7);
    ASSERT_EQ(file.SeekOff(error, -2), nullptr);
    char buffer[4] = {};
    uint32_t got = 0;
    ASSERT_EQ(file.Read(error, buffer, 4, got), nullptr);
    EXPECT_EQ(std::string(buffer, got), "5678");
    EXPECT_FALSE(file.IsEOF());
    ASSERT_EQ(file.Seek(error, 4), nullptr);
    ASSERT_EQ(file.Truncate(error), nullptr);
    EXPECT_EQ(file.GetSize(), 4);
    EXPECT_TRUE(file.IsEOF());
    EXPECT_NE(file.ReadBuffer(error, buffer, 1), nullptr);
    EXPECT_EQ(takeText(error), "[PStream::ReadBuffer] -1: Expected 1 bytes, got 0");
    EXPECT_NE(file.Seek(error, -1), nullptr);
    EXPECT_STREQ(error->source, "PFileStream::Seek");
    KUtils::releaseError(error);
    file.Close(error);
    EXPECT_EQ(readHostFile("drive_c/Data/a.bin"), "0123");
}

TEST_F(FileStream, ReadOnlyAccessRefusesWrites) {
    writeHostFile("drive_c/Data/a.bin", "abc");
    PFileStream file;
    ErrorRecord* error = nullptr;
    ASSERT_EQ(file.OpenWithAccess(error, "C:\\Data\\a.bin", PFileStream::kGenericRead,
                                  PFileStream::kShareRead, PFileStream::kOpenExisting),
              nullptr);
    uint32_t written = 9;
    EXPECT_NE(file.Write(error, "x", 1, written), nullptr);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(KUtils::getErrorCode(error), static_cast<int32_t>(Platform::kErrorAccessDenied));
    EXPECT_STREQ(error->source, "PFileStream::Write");
    KUtils::releaseError(error);
}

TEST_F(FileStream, OpeningAgainKeepsTheCountOfOneFile) {
    writeHostFile("drive_c/Data/a.bin", "abc");
    PFileStream file;
    ErrorRecord* error = nullptr;
    ASSERT_EQ(file.SetFile(error, "C:\\Data\\a.bin", PFileStream::kGenericRead, PFileStream::kShareRead, 0),
              nullptr);
    ASSERT_EQ(file.Open(error), nullptr);
    ASSERT_EQ(file.Open(error), nullptr);
    EXPECT_EQ(file.GetOpenCount(), 1);
    file.SetFile(error, "C:\\Data\\gone.bin", PFileStream::kGenericRead, PFileStream::kShareRead, 0);
    EXPECT_NE(file.Open(error), nullptr);
    KUtils::releaseError(error);
    EXPECT_EQ(file.GetOpenCount(), 0);
}

TEST_F(FileStream, SizeByNameLooksTheFileUp) {
    writeHostFile("drive_c/Data/a.bin", "12345");
    EXPECT_EQ(PFileStream::GetSizeByName("C:\\Data\\A.BIN"), 5);
    EXPECT_EQ(PFileStream::GetSizeByName("C:\\Data\\none.bin"), -1);
    EXPECT_EQ(PFileStream::GetSizeByName(nullptr), -1);
}

} // namespace
