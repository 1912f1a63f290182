/*
 * Runs splitWindowsCommandLine over a table of lines, comparing the whole argument list each time.
 */
#include "platform/posix/CommandLineSplit.h"

#include <gtest/gtest.h>

using Platform::splitWindowsCommandLine;
using Arguments = std::vector<std::string>;

namespace {

TEST(CommandLineSplit, FollowsTheWindowsRules) {
    struct Case {
        const char* line;
        Arguments arguments;
    };
    // Before a quote, backslashes pair up: three give one backslash and a literal quote, two give
    // one and a real quote. In the program name a backslash never escapes.
    const Case cases[] = {
        {R"("C:\Program Files\App\app.exe" -a b)", {R"(C:\Program Files\App\app.exe)", "-a", "b"}},
        {R"(C:\tool.exe "a b" c\d)", {R"(C:\tool.exe)", "a b", R"(c\d)"}},
        {R"(p a\\\"b)", {"p", R"(a\"b)"}},
        {R"(p "a\\" b)", {"p", R"(a\)", "b"}},
        {R"(p "say ""hi""")", {"p", R"(say "hi")"}},
        {R"(p    "")", {"p", ""}},
        {R"(p\"x y)", {R"(p\x y)"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitWindowsCommandLine(c.line), c.arguments) << c.line;
}

} // namespace
