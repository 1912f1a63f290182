#include "core/PBufStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using KUtils::ErrorRecord;

// Takes the text of a chain and releases it.
std::string takeText(ErrorRecord*& error) {
    PString* text = KUtils::getErrorText(error);
    std::string result = PString::text(text) ? PString::text(text) : "";
    PString::release(text);
    KUtils::releaseError(error);
    return result;
}

struct TenByteStream : ::testing::Test {
    char block[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    PBufStream stream;
    ErrorRecord* error = nullptr;

    void SetUp() override {
        stream.SetBuffer(error, block, sizeof block);
        stream.Open(error);
    }
    void TearDown() override { KUtils::releaseError(error); }
};

TEST_F(TenByteStream, SeekingToTheEndSucceedsAndReadsNothing) {
    EXPECT_EQ(stream.Seek(error, 10), nullptr);
    char byte = 0;
    uint32_t got = 7;
    EXPECT_EQ(stream.Read(error, &byte, 1, got), nullptr);
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(stream.IsEOF());
}

TEST_F(TenByteStream, SeekingBeyondEitherEndFails) {
    EXPECT_NE(stream.Seek(error, 11), nullptr);
    EXPECT_EQ(takeText(error), "[PBufStream::Seek] -1: Seek position=11, buffer size=10");
    EXPECT_NE(stream.Seek(error, -1), nullptr);
    KUtils::releaseError(error);
    EXPECT_NE(stream.SeekOff(error, INT64_MAX), nullptr);
    KUtils::releaseError(error);
    EXPECT_NE(stream.SeekEnd(error, 11), nullptr);
    EXPECT_EQ(takeText(error), "[PBufStream::SeekEnd] -1: Seek position=11, buffer size=10");
    EXPECT_EQ(stream.GetPosition(), 0);
}

TEST_F(TenByteStream, SeekEndCountsBackFromTheEnd) {
    ASSERT_EQ(stream.SeekEnd(error, 3), nullptr);
    EXPECT_EQ(stream.GetPosition(), 7);
    ASSERT_EQ(stream.SeekEnd(error, 10), nullptr);
    EXPECT_EQ(stream.GetPosition(), 0);
    ASSERT_EQ(stream.SeekOff(error, 4), nullptr);
    EXPECT_EQ(stream.GetPosition(), 4);
}

TEST_F(TenByteStream, WritesStopAtTheEnd) {
    ASSERT_EQ(stream.Seek(error, 8), nullptr);
    uint32_t written = 0;
    EXPECT_EQ(stream.Write(error, "abcd", 4, written), nullptr);
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(std::string(block, 10), "01234567ab");

    ASSERT_EQ(stream.Seek(error, 8), nullptr);
    EXPECT_NE(stream.WriteBuffer(error, "xyz", 3), nullptr);
    EXPECT_EQ(takeText(error), "[PStream::WriteBuffer] -1: 2 of 3 bytes written");
}

TEST_F(TenByteStream, ReadsAreCutAtTheEndAndExactReadsFail) {
    ASSERT_EQ(stream.Seek(error, 6), nullptr);
    char buffer[8] = {};
    uint32_t got = 0;
    EXPECT_EQ(stream.Read(error, buffer, 8, got), nullptr);
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(std::string(buffer, got), "6789");

    EXPECT_NE(stream.ReadBuffer(error, buffer, 1), nullptr);
    EXPECT_EQ(takeText(error), "[PStream::ReadBuffer] -1: Expected 1 bytes, got 0");
}

TEST_F(TenByteStream, ANegativeReadSizeIsRefused) {
    char buffer[4];
    uint32_t got = 9;
    EXPECT_NE(stream.Read(error, buffer, 0x80000000u, got), nullptr);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(takeText(error), "[PBufStream::Read] -1: Invalid read size (-2147483648)");
}

TEST_F(TenByteStream, OpenRewindsAndCountsAndCloseKeepsTheBlock) {
    ASSERT_EQ(stream.Seek(error, 5), nullptr);
    stream.Open(error);
    EXPECT_EQ(stream.GetPosition(), 0);
    EXPECT_EQ(stream.GetOpenCount(), 2);
    stream.Close(error);
    stream.Close(error);
    EXPECT_EQ(stream.GetOpenCount(), 0);
    EXPECT_EQ(stream.getData(), reinterpret_cast<uint8_t*>(block));
    EXPECT_NE(stream.Truncate(error), nullptr);
    EXPECT_EQ(takeText(error), "[PStream::Truncate] -1: Not implemented");
}

TEST(PBufStream, ANegativeSizeAttachesAnEmptyBlock) {
    char block[4] = {};
    PBufStream stream;
    ErrorRecord* error = nullptr;
    stream.SetBuffer(error, block, -5);
    EXPECT_EQ(stream.GetSize(), 0);
    uint32_t written = 1;
    stream.Write(error, "ab", 2, written);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(error, nullptr);
}

} // namespace
