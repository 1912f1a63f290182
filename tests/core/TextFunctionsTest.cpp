#include "core/TextFunctions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs an in-place function on a copy of the text and gives the result and the new text.
template <class Function>
std::pair<int, std::string> inPlace(const std::string& text, Function function) {
    std::string buffer = text;
    buffer.push_back('\0');
    const int result = function(buffer.data());
    return {result, std::string(buffer.c_str())};
}

} // namespace

TEST(TextFunctions, CharacterSets) {
    const KUtils::CharSet whitespace = KUtils::getWhitespaceCharSet();
    for (char ch : std::string(" \t\n\r\x0b\x0c"))
        EXPECT_TRUE(whitespace.contains(static_cast<unsigned char>(ch)));
    EXPECT_FALSE(whitespace.contains('a'));
    EXPECT_FALSE(whitespace.contains(0));

    const KUtils::CharSet printable = KUtils::getPrintableCharSet();
    EXPECT_FALSE(printable.contains(31));
    EXPECT_TRUE(printable.contains(32));
    EXPECT_TRUE(printable.contains(126));
    EXPECT_FALSE(printable.contains(127));
    EXPECT_TRUE(printable.contains(128));
    EXPECT_TRUE(printable.contains(255));

    const KUtils::CharSet digits = KUtils::makeCharRange('9', '0');
    EXPECT_TRUE(digits.contains('0'));
    EXPECT_TRUE(digits.contains('9'));
    EXPECT_FALSE(digits.contains('a'));
    const KUtils::CharSet all = KUtils::makeCharRange(-128, 127);
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_TRUE(all.contains(static_cast<unsigned char>(byte)));
}

TEST(TextFunctions, ContainsCharsInEveryMode) {
    struct Case {
        const char* text;
        const char* characters;
        bool any, all, none, only;
    } const cases[] = {
        {"abc", "xc", true, false, false, false},
        {"abc", "cba", true, true, false, true},
        {"aab", "abz", true, false, false, true},
        {"abc", "xyz", false, false, true, false},
        {"", "x", false, false, true, true},
        {"abc", nullptr, false, false, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KUtils::containsChars(c.text, c.characters, KUtils::kContainsAny), c.any) << c.text;
        EXPECT_EQ(KUtils::containsChars(c.text, c.characters, KUtils::kContainsAll), c.all) << c.text;
        EXPECT_EQ(KUtils::containsChars(c.text, c.characters, KUtils::kContainsNone), c.none) << c.text;
        EXPECT_EQ(KUtils::containsChars(c.text, c.characters, KUtils::kContainsOnly), c.only) << c.text;
        EXPECT_FALSE(KUtils::containsChars(c.text, c.characters, 4));
    }
}

TEST(TextFunctions, TrimsAndFilters) {
    EXPECT_EQ(inPlace("  a b \r\n", KUtils::trim), std::make_pair(5, std::string("a b")));
    EXPECT_EQ(inPlace("    ", KUtils::trim), std::make_pair(4, std::string("")));
    EXPECT_EQ(inPlace("abc", KUtils::trim), std::make_pair(0, std::string("abc")));
    EXPECT_EQ(KUtils::trim(nullptr), 0);
    const KUtils::CharSet quotes = KUtils::CharSet::of("\"'");
    EXPECT_EQ(inPlace("\"'x y'\"", [&](char* t) { return KUtils::spanCharSet(t, quotes); }),
              std::make_pair(4, std::string("x y")));

    struct RemoveCase {
        const char* text;
        char ch;
        int max;
        int removed;
        const char* result;
    } const removals[] = {
        {"a,b,c", ',', 1, 1, "ab,c"}, {"a,b,c", ',', -1, 2, "abc"}, {"", ',', -1, 0, ""}, {"abc", ',', 5, 0, "abc"},
    };
    for (const RemoveCase& c : removals)
        EXPECT_EQ(inPlace(c.text, [&](char* t) { return KUtils::removeChar(t, c.ch, c.max); }),
                  std::make_pair(c.removed, std::string(c.result)));
    EXPECT_EQ(KUtils::removeChar(nullptr, ',', 1), -1);
}

TEST(TextFunctions, UnescapeDropsEscapesBeforeTheirCharacters) {
    struct Case {
        const char* text;
        const char* characters;
        int removed;
        const char* result;
    } const cases[] = {
        {"a\\\\b", "\\n", 1, "a\\b"},
        {"line\\nnext\\t", "\\n", 1, "linennext\\t"},
        {"\\\\\\\\", "\\", 2, "\\\\"},
        {"end\\", "\\", 0, "end\\"},
        {"a\\\\b", "n", 0, "a\\\\b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inPlace(c.text, [&](char* t) { return KUtils::unescapeChars(t, '\\', c.characters); }),
                  std::make_pair(c.removed, std::string(c.result)))
            << c.text;
}

TEST(TextFunctions, SqueezeCollapsesRuns) {
    const KUtils::CharSet separators = KUtils::CharSet::of("\\/");
    struct Case {
        const char* text;
        char ch;
        const KUtils::CharSet* set;
        bool backwards;
        int removed;
        const char* result;
    } const cases[] = {
        {"C:\\\\dir\\\\\\file", '\\', nullptr, false, 3, "C:\\dir\\file"},
        {"a\\/b//c", '\\', &separators, false, 1, "a\\b//c"},
        {"a/\\b", '\\', &separators, true, 1, "a\\b"},
        {"a/\\b", '\\', &separators, false, 0, "a/\\b"},
        {"aabbbc", '\0', nullptr, false, 3, "abc"},
        {"aabbbc", '\0', nullptr, true, 3, "abc"},
        {"x", 'x', nullptr, false, 0, "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inPlace(c.text, [&](char* t) { return KUtils::squeezeChar(t, c.ch, c.set, c.backwards); }),
                  std::make_pair(c.removed, std::string(c.result)))
            << c.text;
    EXPECT_EQ(inPlace("", [](char* t) { return KUtils::squeezeChar(t, '/'); }).first, -1);
}

TEST(TextFunctions, ExtractBetweenTheFirstOpenAndTheLastClose) {
    char buffer[8];
    struct Case {
        const char* text;
        int result;
        const char* extracted;
    } const cases[] = {
        {"f(a(b)c)d", 1, "a(b)c"}, {"no brackets", 1, "no brac"}, {"abc)", 1, "abc"},
        {"(abc", 1, "abc"},        {")x(", 0, ""},
    };
    for (const Case& c : cases) {
        buffer[0] = '\0';
        EXPECT_EQ(KUtils::extractBetween(c.text, '(', ')', buffer, sizeof buffer), c.result) << c.text;
        if (c.result) {
            EXPECT_STREQ(buffer, c.extracted);
        }
    }
    EXPECT_EQ(KUtils::extractBetween("(a)", '(', ')', buffer, 0), 0);
    EXPECT_EQ(KUtils::extractBetween(nullptr, '(', ')', buffer, sizeof buffer), 0);
}

TEST(TextFunctions, FindItemsInListGivesAMask) {
    EXPECT_EQ(KUtils::findItemsInList("x;Y", "y;z;x", ';'), 5u);
    EXPECT_EQ(KUtils::findItemsInList("x;;y", ";y;;x;", ';'), 3u);  // empty items are dropped
    EXPECT_EQ(KUtils::findItemsInList("", "x", ';'), 0u);
    EXPECT_EQ(KUtils::findItemsInList("x", "x", '\0'), 0u);

    // Items from the 65th on have no bit, and asking for them is well defined.
    std::string items;
    for (int i = 0; i < 70; ++i)
        items.append("i").append(std::to_string(i)).append(";");
    EXPECT_EQ(KUtils::findItemsInList("i63;i64;i69", items.c_str(), ';'), uint64_t{1} << 63);
}
