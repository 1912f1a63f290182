#include "document/WordWrap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string wrapped(const std::string& text, int32_t width) {
    HeapText out;
    if (!wordWrap(text, width, out))
        return "<failed>";
    return std::string(out.data(), static_cast<size_t>(out.length()));
}

} // namespace

TEST(WordWrap, BreaksLinesBetweenRunsAndJustifiesFullLines) {
    struct Case {
        const char* text;
        int32_t width;
        const char* out;
    } const cases[] = {
        {"Hello\nWorld", 10, "Hello\nWorld\n"},
        {"Hello\nWorld\n", 10, "Hello\nWorld\n"},
        {"", 10, ""},
        {"\n\n", 5, "\n\n"},
        {"a b c d", 3, "a b\nc\nd\n"},
        {"aa b cc dd", 8, "aa b  cc\ndd\n"},
        {"a b c dddddddd", 8, "a  b   c\ndddddddd\n"},
        {"a b c dddddddd", 9, "a   b   c\ndddddddd\n"},
        {"aaa  bbb ccc", 9, "aaa  bbb\nccc\n"},
        {"abcdefghij xy", 4, "abcdefghij\nxy\n"},
        {" ab", 10, "ab\n"},
        {"  ab", 10, "  ab\n"},
        {"x\ty", 10, "x\ty\n"},
        {"x\ty", 9, "x\ny\n"},
        {"word next", 6, "word\nnext\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrapped(c.text, c.width), c.out) << "\"" << c.text << "\" at " << c.width;
}

TEST(WordWrap, GrowsBeyondOneAndAHalfTimesTheTextWhenJustifyingNeedsIt) {
    // Three columns of text spread over eighty: the first line alone is almost the whole input's size.
    const std::string word(78, 'x');
    const std::string out = wrapped("a b " + word, 80);
    EXPECT_EQ(out, "a" + std::string(78, ' ') + "b\n" + word + "\n");
}

TEST(WordWrap, AWidthBelowOneIsRefused) {
    EXPECT_EQ(wrapped("abc", 0), "<failed>");
    EXPECT_EQ(wrapped("abc", -5), "<failed>");
}
