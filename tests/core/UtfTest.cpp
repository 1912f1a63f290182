#include "core/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::u16string toWide(const std::string& text) {
    const size_t units = KUtils::utf8ToWide(text.c_str(), nullptr, 0);
    std::u16string wide(units + 1, u'\xffff');
    EXPECT_EQ(KUtils::utf8ToWide(text.c_str(), wide.data(), wide.size()), units);
    EXPECT_EQ(wide[units], u'\0');
    wide.resize(units);
    return wide;
}

std::string toUtf8(const std::u16string& wide) {
    const size_t bytes = KUtils::wideToUtf8(wide.c_str(), nullptr, 0);
    std::string text(bytes + 1, '\x7f');
    EXPECT_EQ(KUtils::wideToUtf8(wide.c_str(), text.data(), text.size()), bytes);
    EXPECT_EQ(text[bytes], '\0');
    text.resize(bytes);
    return text;
}

std::string bytes(std::initializer_list<int> values) {
    std::string text;
    for (int value : values)
        text.push_back(static_cast<char>(value));
    return text;
}

} // namespace

TEST(Utf, EveryByteAndEveryPairOfBytesSurvivesTheRoundTrip) {
    for (int first = 1; first < 256; ++first) {
        const std::string single = bytes({first});
        ASSERT_EQ(toUtf8(toWide(single)), single) << "byte " << first;
        for (int second = 1; second < 256; ++second) {
            const std::string pair = bytes({first, second});
            ASSERT_EQ(toUtf8(toWide(pair)), pair) << "bytes " << first << " " << second;
        }
    }
}

TEST(Utf, SequencesThatLookValidButWouldNotComeBackSurviveTheRoundTrip) {
    const std::string cases[] = {
        bytes({0xED, 0xA0, 0x80, 0xED, 0xB0, 0x80}),  // both halves of a pair written as UTF-8
        bytes({0xED, 0xA0, 0x80}),                    // a lone high half
        bytes({0xED, 0xB0, 0x80, 0xED, 0xA0, 0x80}),  // low half before high half
        bytes({0xF4, 0x80, 0x80, 0x80}),              // U+100000, the carried range
        bytes({0xF4, 0x80, 0x83, 0xBF}),              // U+1000FF
        bytes({0xF4, 0x90, 0x80, 0x80}),              // above U+10FFFF
        bytes({0xF8, 0x88, 0x80, 0x80, 0x80}),        // five-byte form
        bytes({0xE2, 0x82}),                          // cut short at the end
        bytes({0xE2, 0x82, 0x41}),                    // cut short by an ASCII byte
        bytes({0xF0, 0x9F, 0x98, 0x80, 0xED, 0xB0, 0x80}),
    };
    for (const std::string& text : cases)
        EXPECT_EQ(toUtf8(toWide(text)), text);
}

TEST(Utf, DecodesValidFormsAndCarriesInvalidBytes) {
    struct Case {
        std::string utf8;
        std::u16string wide;
    } const cases[] = {
        {"A/", u"A/"},
        {bytes({0xE2, 0x82, 0xAC}), u"\u20AC"},
        {bytes({0xF0, 0x9F, 0x98, 0x80}), std::u16string{char16_t(0xD83D), char16_t(0xDE00)}},
        {bytes({0xFF}), std::u16string{char16_t(0xDBC0), char16_t(0xDCFF)}},
        {bytes({0xC0, 0xAF}),  // overlong "/"
         std::u16string{char16_t(0xDBC0), char16_t(0xDCC0), char16_t(0xDBC0), char16_t(0xDCAF)}},
        {bytes({0xE2, 0x82, 0x41}),
         std::u16string{char16_t(0xDBC0), char16_t(0xDCE2), char16_t(0xDBC0), char16_t(0xDC82), u'A'}},
        {bytes({0xED, 0xA0, 0x80}), std::u16string{char16_t(0xD800)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toWide(c.utf8), c.wide);
}

TEST(Utf, OnlyAHighSurrogateFollowedByALowOneFormsAPair) {
    struct Case {
        std::u16string wide;
        std::string utf8;
    } const cases[] = {
        {std::u16string{char16_t(0xD83D), char16_t(0xDE00)}, bytes({0xF0, 0x9F, 0x98, 0x80})},
        // A low half followed by a low half: two lone units, not a made-up code point.
        {std::u16string{char16_t(0xDC00), char16_t(0xDC01)}, bytes({0xED, 0xB0, 0x80, 0xED, 0xB0, 0x81})},
        {std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, bytes({0xED, 0xB8, 0x80, 0xED, 0xA0, 0xBD})},
        {std::u16string{char16_t(0xD800), u'x'}, bytes({0xED, 0xA0, 0x80, 'x'})},
        {std::u16string{char16_t(0xD800)}, bytes({0xED, 0xA0, 0x80})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toUtf8(c.wide), c.utf8);
        EXPECT_EQ(toWide(c.utf8), c.wide);
    }
}

TEST(Utf, ConversionStopsAtTheBufferSize) {
    char16_t wide[4];
    // Four ASCII units fill the buffer: no NUL.
    std::fill(std::begin(wide), std::end(wide), u'#');
    EXPECT_EQ(KUtils::utf8ToWide("abcdef", wide, 4), 4u);
    EXPECT_EQ(std::u16string(wide, 4), u"abcd");
    // A pair needs two units and room for the NUL.
    std::fill(std::begin(wide), std::end(wide), u'#');
    EXPECT_EQ(KUtils::utf8ToWide("ab\xF0\x9F\x98\x80", wide, 4), 2u);
    EXPECT_EQ(wide[2], u'\0');
    std::fill(std::begin(wide), std::end(wide), u'#');
    EXPECT_EQ(KUtils::utf8ToWide("", wide, 4), 0u);
    EXPECT_EQ(wide[0], u'\0');

    char narrow[4];
    // The three bytes of U+20AC do not fit behind two bytes in four.
    EXPECT_EQ(KUtils::wideToUtf8(u"ab\u20AC", narrow, 4), 2u);
    EXPECT_EQ(std::string(narrow), "ab");
    EXPECT_EQ(KUtils::wideToUtf8(u"a\u20AC", narrow, 4), 4u);
    EXPECT_EQ(std::string(narrow, 4), "a\xE2\x82\xAC");
    EXPECT_EQ(KUtils::wideToUtf8(nullptr, narrow, 4), 0u);
    EXPECT_EQ(narrow[0], '\0');
}

TEST(Utf, CharLengthOfTheFirstSequence) {
    struct Case {
        const char* text;
        int length;
    } const cases[] = {
        {nullptr, 0}, {"", 0}, {"a", 1}, {"\xC3\xA9", 2}, {"\xE2\x82\xAC", 3}, {"\xF0\x9F\x98\x80", 4},
        {"\x80", 0}, {"\xE2\x82", 0}, {"\xE2\x41\x41", 0}, {"\xF8\x88\x80\x80\x80", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KUtils::utf8CharLength(c.text), c.length) << (c.text ? c.text : "null");
}
