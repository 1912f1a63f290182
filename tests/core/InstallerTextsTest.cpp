#include "core/InstallerTexts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string take(PString* text) {
    std::string result = PString::text(text) ? PString::text(text) : "<null>";
    PString::release(text);
    return result;
}

TEST(InstallerTexts, ByteSizesUseTheLargestUnitNotAboveTheCount) {
    struct Case {
        int64_t bytes;
        const char* text;
    };
    const Case cases[] = {
        {0, "0 B"},
        {512, "512 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {1048576, "1.0 MB"},
        {1073741824, "1.0 GB"},
        {-5, "-5 B"},
        {int64_t{5} << 40, "5120.0 GB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(take(formatByteSize(c.bytes)), c.text) << c.bytes;
}

TEST(InstallerTexts, HexRoundTripsAndChecksItsSizes) {
    const uint8_t bytes[] = {0x00, 0x7f, 0xab, 0xff};
    char hex[9];
    ASSERT_EQ(bytesToHex(hex, sizeof hex, bytes, 4), 0);
    EXPECT_STREQ(hex, "007fabff");
    EXPECT_EQ(bytesToHex(hex, 8, bytes, 4), -1);
    EXPECT_EQ(bytesToHex(hex, 0, bytes, 0), -1);
    EXPECT_EQ(bytesToHex(hex, sizeof hex, bytes, -1), -1);
    EXPECT_EQ(bytesToHex(nullptr, sizeof hex, bytes, 1), -1);

    uint8_t back[4] = {};
    ASSERT_EQ(hexToBytes(back, 4, "007FabFF"), 0);
    EXPECT_EQ(std::memcmp(back, bytes, 4), 0);
    uint8_t two[2] = {};
    EXPECT_EQ(hexToBytes(two, 2, "0102030"), 0);
    EXPECT_EQ(two[1], 2);
    EXPECT_EQ(hexToBytes(two, 2, "012"), -1);
    EXPECT_EQ(hexToBytes(two, 0, "0"), 0);
    EXPECT_EQ(hexToBytes(nullptr, 2, "00"), -1);
}

TEST(InstallerTexts, FileExtensionsAreCutOnlyInTheFileName) {
    struct Case {
        const char* path;
        int result;
        const char* after;
    };
    const Case cases[] = {
        {"dir\\app.exe", 1, "dir\\app"}, {"dir\\.profile", 0, "dir\\.profile"},
        {"a.b\\c", 0, "a.b\\c"},         {"a..b", 0, "a..b"},
        {"x.tar.gz", 1, "x.tar"},        {"name", 0, "name"},
    };
    for (const Case& c : cases) {
        std::string text = c.path;
        EXPECT_EQ(removeFileExtension(text.data()), c.result) << c.path;
        EXPECT_STREQ(text.c_str(), c.after);
    }
}

TEST(InstallerTexts, BoundedCopiesAndAppendsCountWhatTheyMoved) {
    char buffer[8] = "ab";
    EXPECT_EQ(appendString(buffer, "cdefghij", sizeof buffer), 6);
    EXPECT_STREQ(buffer, "abcdefg");
    EXPECT_EQ(appendString(buffer, "x", sizeof buffer), 0);
    EXPECT_EQ(copyStringN(buffer, "hello", 4), 4);
    EXPECT_STREQ(buffer, "hel");
    EXPECT_EQ(copyStringN(buffer, "hello", 0), 0);
    EXPECT_EQ(compareStringsN("abc", "abd", 2), 0);
    EXPECT_LT(compareStringsN("abc", "abd", 3), 0);
    EXPECT_EQ(compareStringsN("\x80", "\x01", 1), -128 - 1);
    EXPECT_NE(compareStringsN("a", "b", 0), 0);
    char upper[] = "MiXeD 1";
    strToLower(upper);
    EXPECT_STREQ(upper, "mixed 1");
}

} // namespace
