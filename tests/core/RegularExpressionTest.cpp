#include "core/RegularExpression.h"

#include <gtest/gtest.h>

#include <string>

using KUtils::RegularExpression;

namespace {

bool matches(const char16_t* pattern, std::u16string_view text) {
    RegularExpression expression;
    std::string reason;
    EXPECT_TRUE(expression.compile(pattern, reason)) << reason;
    return expression.matchesWhole(text);
}

} // namespace

TEST(RegularExpression, MatchesWholeTextsAsTheEcmaScriptGrammarDoes) {
    struct Case {
        const char16_t* pattern;
        const char16_t* text;
        bool whole;
    } const cases[] = {
        {u"Product [0-9]+", u"Product 10", true},
        {u"Product", u"Product 10", false}, // a match of the start only
        {u"product", u"Product", false},    // case-sensitive
        {u"", u"", true},
        {u"a|ab|abc", u"abc", true},
        {u"(a|b)*c", u"ababc", true},
        {u"(?:ab){2}", u"abab", true},
        {u"(?:ab){2}", u"ababab", false},
        {u"a{2,3}", u"aaaa", false},
        {u"a{2,}", u"aaaaa", true},
        {u"a{,2}", u"a{,2}", true}, // a brace that opens no count stands for itself
        {u"a+?b", u"aaab", true},
        {u"x?y??z*", u"z", true},
        {u".*", u"two\nlines", false}, // "." stops at a line end
        {u"[^]*", u"two\nlines", true},
        {u"[a-c\\d_-]+", u"b3_-", true},
        {u"[^a-c]", u"d", true},
        {u"[^a-c]", u"b", false},
        {u"\\d\\s\\w\\W\\S\\D", u"1 a!xy", true},
        {u"[\\D]", u"5", false},
        {u"\\.\\*\\\\", u".*\\", true},
        {u"\\x41\\u0042\\t", u"AB\t", true},
        {u"^abc$", u"abc", true},
        {u"a^b", u"ab", false},
        {u"\\bword\\b", u"word", true},
        {u"a\\Bb", u"ab", true},
        {u"(a*)*b", u"aaab", true},
        {u"(a|)+b", u"b", true},
        {u"]}", u"]}", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matches(c.pattern, c.text), c.whole)
            << std::string(c.pattern, c.pattern + std::char_traits<char16_t>::length(c.pattern));
}

TEST(RegularExpression, RefusesWhatItCannotCompile) {
    const char16_t* const refused[] = {
        u"(",      u"a)",    u"[a", u"*a",     u"a**",    u"+",      u"{2}",
        u"a{3,2}", u"[z-a]", u"\\", u"(a)\\1", u"(?=a)b", u"(?!a)b", u"a{100000}",
    };
    for (const char16_t* pattern : refused) {
        RegularExpression expression;
        std::string reason;
        EXPECT_FALSE(expression.compile(pattern, reason))
            << std::string(pattern, pattern + std::char_traits<char16_t>::length(pattern));
        EXPECT_FALSE(reason.empty());
        EXPECT_FALSE(expression.matchesWhole(u""));
    }
    std::u16string nested(RegularExpression::kMaxNesting + 1, u'(');
    nested += std::u16string(RegularExpression::kMaxNesting + 1, u')');
    RegularExpression expression;
    std::string reason;
    EXPECT_FALSE(expression.compile(nested, reason));
}

TEST(RegularExpression, ALongTextIsMatchedInOnePass) {
    std::u16string text(8 << 20, u'a');
    EXPECT_FALSE(matches(u"(a+)+b", text)); // exponential for a backtracking matcher
    text += u'b';
    EXPECT_TRUE(matches(u"(a|aa)*b", text));
}
