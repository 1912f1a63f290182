#include "core/TextFunctions.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

TEST(TextNumbers, ParseIntIsStrict) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    } const cases[] = {
        {"12", true, 12},          {"-12", true, -12},        {"+7", true, 7},
        {"2147483647", true, INT32_MAX}, {"-2147483648", true, INT32_MIN},
        {" 12", false, 0},         {"12a", false, 0},         {"", false, 0},
        {"99999999999", false, 0}, {"2147483648", false, 0},  {"-2147483649", false, 0},
        {"-", false, 0},           {"+", false, 0},           {nullptr, false, 0},
    };
    for (const Case& c : cases) {
        int32_t value = 4711;
        EXPECT_EQ(KUtils::parseInt(value, c.text), c.ok) << (c.text ? c.text : "null");
        EXPECT_EQ(value, c.ok ? c.value : 4711) << (c.text ? c.text : "null");
    }
}

TEST(TextNumbers, ParseIntBaseLimits) {
    struct Case {
        const char* text;
        int base;
        bool ok;
        uint32_t value;
    } const cases[] = {
        {"0x1F", 0, true, 31},       {"017", 0, true, 15},         {"42", 0, true, 42},
        {"ff", 16, true, 255},       {"FFFFFFFF", 16, true, UINT32_MAX}, {"100000000", 16, false, 0},
        {"101", 2, true, 5},         {"z", 36, true, 35},          {"4294967295", 10, true, UINT32_MAX},
        {"4294967296", 10, false, 0}, {"-1", 10, false, 0},        {"-1", 16, false, 0},
        {"x1", 0, false, 0},         {"12 ", 10, false, 0},        {"", 10, false, 0},
        {"1", 37, false, 0},         {"1", -1, false, 0},          {"1", 1, false, 0},
        {"80", 0, true, 80},         {"50%", 0, false, 0},
    };
    for (const Case& c : cases) {
        uint32_t value = 4711;
        EXPECT_EQ(KUtils::parseIntBase(value, c.text, c.base), c.ok) << c.text << " base " << c.base;
        EXPECT_EQ(value, c.ok ? c.value : 4711u) << c.text << " base " << c.base;
    }
}

TEST(TextNumbers, StrToIntIsLenient) {
    struct Case {
        const char* text;
        int value;
    } const cases[] = {
        {"  -42", -42}, {"\t\n+17", 17}, {"-+5", 5}, {"42x", 0}, {"", 0}, {nullptr, 0}, {"-", 0},
        {"4294967295", -1},  // wraps as a 32-bit value, without undefined overflow
    };
    for (const Case& c : cases)
        EXPECT_EQ(KUtils::strToInt(c.text), c.value) << (c.text ? c.text : "null");
}

TEST(TextNumbers, IntegerFormatting) {
    struct Case {
        int64_t value;
        int base;
        size_t size;
        const char* text;
    } const cases[] = {
        {-255, 10, 16, "-255"},  {-255, 16, 16, "FF"},   {12345, 10, 4, "345"}, {0, 10, 2, "0"},
        {0, 10, 1, ""},          {5, 2, 16, "101"},      {5, 17, 16, ""},       {5, 1, 16, ""},
        {-123, 10, 4, "123"},    {INT64_MIN, 10, 32, "-9223372036854775808"},
        {INT64_MIN, 16, 32, "8000000000000000"},
    };
    for (const Case& c : cases) {
        char buffer[40] = "untouched";
        KUtils::int64ToStr(c.value, buffer, c.base, c.size);
        EXPECT_STREQ(buffer, c.text) << c.value << " base " << c.base << " size " << c.size;
    }
    char buffer[40];
    EXPECT_EQ(KUtils::intToStr(INT32_MIN, buffer, 10, sizeof buffer), 11);
    EXPECT_STREQ(buffer, "-2147483648");
    EXPECT_EQ(KUtils::uint64ToStr(UINT64_MAX, buffer, 16, sizeof buffer), 16);
    EXPECT_STREQ(buffer, "FFFFFFFFFFFFFFFF");
    buffer[0] = 'x';
    EXPECT_EQ(KUtils::uint64ToStr(1, buffer, 10, 0), 0);
    EXPECT_EQ(buffer[0], 'x');
}

TEST(TextNumbers, SafeSnprintfReportsWhatDidNotFit) {
    char buffer[16];
    EXPECT_EQ(KUtils::safeSnprintf(buffer, 10, "%s", "0123456789"), -1);
    EXPECT_STREQ(buffer, "012345678");
    EXPECT_EQ(KUtils::safeSnprintf(buffer, 11, "%s", "0123456789"), 10);
    EXPECT_STREQ(buffer, "0123456789");
    buffer[0] = 'x';
    EXPECT_EQ(KUtils::safeSnprintf(buffer, 0, "%s", "abc"), 0);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(KUtils::safeSnprintf(buffer, 1, "%d", 5), -1);
    EXPECT_EQ(buffer[0], '\0');

    unsigned char bytes[4] = {1, 2, 3, 4};
    KUtils::zeroMemory(bytes, sizeof bytes);
    EXPECT_EQ(bytes[0] | bytes[1] | bytes[2] | bytes[3], 0);
}
