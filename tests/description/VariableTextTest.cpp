#include "description/VariableText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VariableText, CopiesAreCutAndTerminated) {
    char buffer[4] = "xyz";
    EXPECT_EQ(copyTextCut(buffer, sizeof buffer, "abcdef"), 3u);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(copyTextCut(buffer, sizeof buffer, nullptr), 0u);
    EXPECT_STREQ(buffer, "");
    buffer[0] = 'q';
    EXPECT_EQ(copyTextCut(buffer, 0, "abc"), 0u);
    EXPECT_EQ(buffer[0], 'q');
    EXPECT_EQ(copyTextCut(nullptr, 10, "abc"), 0u);
}

TEST(VariableText, SeparatorRunsCollapseToTheirFirstCharacter) {
    const struct {
        const char* text;
        const char* cleaned;
    } cases[] = {
        {"a//b\\\\c", "a/b\\c"}, {"a/\\/b", "a/b"},     {"\\\\\\server", "\\\\server"},
        {"/\\x//y", "/\\x/y"},   {"//", "//"},          {"///", "//"},
        {"\\", "\\"},            {"a/", "a/"},          {"", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        cleanSeparatorRuns(text.data());
        EXPECT_EQ(std::string(text.c_str()), c.cleaned) << c.text;
    }
}

} // namespace
