/*
 * Checks the conversion between UTF-8 text or numbers and the bytes stored as registry data.
 * Strings are stored as UTF-16 with the low byte first and a closing NUL, and damaged text on
 * either side turns into replacement characters instead of failing.
 */
#include "platform/RegistryData.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Platform;

namespace {

// Writes each unit low byte first, so 0x20AC becomes the bytes AC 20.
std::vector<uint8_t> units(std::initializer_list<char16_t> list) {
    std::vector<uint8_t> bytes;
    for (char16_t unit : list) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

TEST(RegistryData, TextsBecomeUtf16WithTheirNul) {
    struct Case {
        const char* text;
        std::vector<uint8_t> expected;
    };
    // Each byte that does not fit gives its own U+FFFD: two for the overlong form, three for the
    // encoded surrogate.
    const Case cases[] = {
        {"", units({0})},
        {"Ab", units({'A', 'b', 0})},
        {"é€", units({0xE9, 0x20AC, 0})},
        {"\xF0\x9F\x98\x80", units({0xD83D, 0xDE00, 0})},
        // Bytes that are not UTF-8: a lone lead byte, an overlong form, an encoded surrogate.
        {"a\xC3", units({'a', 0xFFFD, 0})},
        {"\xC0\xAF", units({0xFFFD, 0xFFFD, 0})},
        {"\xED\xA0\x80", units({0xFFFD, 0xFFFD, 0xFFFD, 0})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, registryString(c.text)) << c.text;
}

TEST(RegistryData, StringDataReadsUpToItsFirstNulOrItsEnd) {
    struct Case {
        std::vector<uint8_t> data;
        const char* expected;
    };
    std::vector<uint8_t> oddLength = units({'o', 'k'});
    // Half a unit at the end is left out of the text.
    oddLength.push_back('!');
    const Case cases[] = {
        {{}, ""},
        {units({'a', 'b', 0, 'c', 0}), "ab"},
        {units({'n', 'o', 'n', 'u', 'l'}), "nonul"},
        {oddLength, "ok"},
        {units({0xD83D, 0xDE00, 0}), "\xF0\x9F\x98\x80"},
        {units({0xDE00, 'x', 0xD83D}), "\xEF\xBF\xBDx\xEF\xBF\xBD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, registryStringText(c.data)) << c.expected;
}

TEST(RegistryData, MultiStringsAndNumbersRoundTrip) {
    std::vector<std::string> texts{"first", "zweite", "ü"};
    std::vector<uint8_t> data = registryMultiString(texts);
    // Each text has its own NUL, and one more NUL closes the list. An empty text would therefore
    // end the list early, as the data starting with 0 below shows.
    EXPECT_EQ(units({'f', 'i', 'r', 's', 't', 0, 'z', 'w', 'e', 'i', 't', 'e', 0, 0xFC, 0, 0}), data);
    EXPECT_EQ(texts, registryMultiStringTexts(data));
    EXPECT_EQ(units({0}), registryMultiString({}));
    EXPECT_TRUE(registryMultiStringTexts(units({0, 'x', 0})).empty());
    EXPECT_EQ(std::vector<std::string>{"cut"}, registryMultiStringTexts(units({'c', 'u', 't'})));

    EXPECT_EQ((std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12}), registryDword(0x12345678));
    EXPECT_EQ(0x12345678u, registryDwordValue(registryDword(0x12345678)));
    EXPECT_EQ(0xFEDCBA9876543210ull, registryQwordValue(registryQword(0xFEDCBA9876543210ull)));
    // Data of the wrong size gives no value: eight bytes are not read as a dword, nor four as a
    // qword.
    EXPECT_FALSE(registryDwordValue(registryQword(1)));
    EXPECT_FALSE(registryQwordValue(registryDword(1)));
}

} // namespace
