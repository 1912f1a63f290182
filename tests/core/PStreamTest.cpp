#include "core/PStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/PBufStream.h"

namespace {

using KUtils::ErrorRecord;

std::string takeText(ErrorRecord*& error) {
    PString* text = KUtils::getErrorText(error);
    std::string result = PString::text(text) ? PString::text(text) : "";
    PString::release(text);
    KUtils::releaseError(error);
    return result;
}

// A memory stream over bytes the test gives or reads back.
struct MemoryStream {
    std::vector<char> bytes;
    PBufStream stream;
    ErrorRecord* error = nullptr;

    explicit MemoryStream(std::string content, size_t size = 0) : bytes(content.begin(), content.end()) {
        bytes.resize(std::max(size, bytes.size()));
        stream.SetBuffer(error, bytes.data(), static_cast<int32_t>(bytes.size()));
        stream.Open(error);
    }
    ~MemoryStream() { KUtils::releaseError(error); }
};

TEST(PStream, PascalStringsRoundTripLittleEndian) {
    MemoryStream memory("", 16);
    uint32_t count = 0;
    ASSERT_EQ(memory.stream.WritePascalStr(memory.error, "abc", 3, count), nullptr);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(std::string(memory.bytes.data(), 5), std::string("\x03\x00"
                                                               "abc",
                                                               5));

    memory.stream.Seek(memory.error, 0);
    char buffer[8] = {};
    uint32_t length = sizeof buffer;
    ASSERT_EQ(memory.stream.ReadPascalStr1(memory.error, buffer, length, count), nullptr);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(count, 5u);
}

TEST(PStream, APascalStringNeedsRoomForItsTerminator) {
    MemoryStream memory(std::string("\x04\x00"
                                    "abcd",
                                    6));
    char buffer[5] = {};
    uint32_t length = 4;
    uint32_t count = 0;
    EXPECT_NE(memory.stream.ReadPascalStr1(memory.error, buffer, length, count), nullptr);
    EXPECT_EQ(takeText(memory.error),
              "[PStream::ReadPascalStr1] -1: Buffer length = 4 too short for 4 characters");
    EXPECT_EQ(memory.stream.GetPosition(), 2);

    memory.stream.Seek(memory.error, 0);
    length = 5;
    ASSERT_EQ(memory.stream.ReadPascalStr1(memory.error, buffer, length, count), nullptr);
    EXPECT_STREQ(buffer, "abcd");
}

TEST(PStream, AnEmptyPascalStringConsumesItsLength) {
    MemoryStream memory(std::string("\x00\x00"
                                    "x",
                                    3));
    char buffer[4] = {'q', 'q', 'q', 'q'};
    uint16_t length = 9;
    uint32_t count = 0;
    ASSERT_EQ(memory.stream.ReadPascalStr(memory.error, buffer, length, count), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(memory.stream.GetPosition(), 2);

    memory.stream.Seek(memory.error, 0);
    uint32_t capacity = sizeof buffer;
    ASSERT_EQ(memory.stream.ReadPascalStr1(memory.error, buffer, capacity, count), nullptr);
    EXPECT_STREQ(buffer, "");
}

TEST(PStream, TruncatedPascalStringsFail) {
    MemoryStream lengthOnly(std::string("\x05", 1));
    char buffer[16];
    uint16_t length = 0;
    uint32_t count = 0;
    EXPECT_NE(lengthOnly.stream.ReadPascalStr(lengthOnly.error, buffer, length, count), nullptr);
    EXPECT_EQ(takeText(lengthOnly.error), "[PStream::ReadPascalStr] -1: expected 2 bytes, got 1");

    MemoryStream shortText(std::string("\x05\x00"
                                       "ab",
                                       4));
    EXPECT_NE(shortText.stream.ReadPascalStr(shortText.error, buffer, length, count), nullptr);
    EXPECT_EQ(takeText(shortText.error), "[PStream::ReadBuffer] -1: Expected 5 bytes, got 2");
    EXPECT_EQ(length, 0);
}

TEST(PStream, CharStringsRoundTripAndZeroLengthGivesNoText) {
    MemoryStream memory("", 32);
    PString* text = nullptr;
    PString::fromText(text, "hello");
    ASSERT_EQ(memory.stream.WriteCharString(memory.error, text), nullptr);
    ASSERT_EQ(memory.stream.WriteCharString(memory.error, nullptr), nullptr);
    EXPECT_EQ(memory.stream.GetPosition(), 4 + 5 + 4);

    memory.stream.Seek(memory.error, 0);
    PString* read = nullptr;
    PString::fromText(read, "a much longer previous text");
    ASSERT_EQ(memory.stream.ReadCharString(memory.error, read), nullptr);
    EXPECT_STREQ(PString::text(read), "hello");
    ASSERT_EQ(memory.stream.ReadCharString(memory.error, read), nullptr);
    EXPECT_EQ(read, nullptr);
    PString::release(text);
}

TEST(PStream, ReadingACharStringIntoASharedTextLeavesTheOtherHolder) {
    MemoryStream memory(std::string("\x02\x00\x00\x00"
                                    "ok",
                                    6));
    PString* original = nullptr;
    PString::fromText(original, "shared");
    PString* copy = PString::addRef(original);
    ASSERT_EQ(memory.stream.ReadCharString(memory.error, copy), nullptr);
    EXPECT_STREQ(PString::text(copy), "ok");
    EXPECT_STREQ(PString::text(original), "shared");
    PString::release(copy);
    PString::release(original);
}

TEST(PStream, DamagedCharStringLengthsFailWithoutReadingOrAllocating) {
    struct Case {
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {std::string("\xff\xff\xff\xff", 4), "[PStream::ReadCharString] -1: expected -1 bytes, got 0"},
        {std::string("\xff\xff\xff\x7f"
                     "abc",
                     7),
         "[PStream::ReadCharString] -1: expected 2147483647 bytes, got 3"},
        {std::string("\x05\x00\x00\x00"
                     "ab",
                     6),
         "[PStream::ReadCharString] -1: expected 5 bytes, got 2"},
        {std::string("\x05\x00", 2), "[PStream::ReadBuffer] -1: Expected 4 bytes, got 2"},
    };
    for (const Case& c : cases) {
        MemoryStream memory(c.bytes);
        PString* text = nullptr;
        PString::fromText(text, "old");
        EXPECT_NE(memory.stream.ReadCharString(memory.error, text), nullptr) << c.message;
        EXPECT_EQ(takeText(memory.error), c.message);
        PString::release(text);
    }
}

TEST(PStream, CopyStreamDataMovesCountedBytesInChunks) {
    MemoryStream source("0123456789abcdef");
    MemoryStream destination("", 16);
    int64_t read = -1, written = -1;
    ASSERT_EQ(copyStreamData(source.error, destination.stream, source.stream, 10, read, written, 3), nullptr);
    EXPECT_EQ(read, 10);
    EXPECT_EQ(written, 10);
    EXPECT_EQ(std::string(destination.bytes.data(), 10), "0123456789");
}

TEST(PStream, CopyStreamDataEndsQuietlyAtAShortRead) {
    MemoryStream source("abc");
    MemoryStream destination("", 16);
    int64_t read = 0, written = 0;
    EXPECT_EQ(copyStreamData(source.error, destination.stream, source.stream, 100, read, written), nullptr);
    EXPECT_EQ(read, 3);
    EXPECT_EQ(written, 3);
}

} // namespace
