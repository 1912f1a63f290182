#include "tools/pack/ShownText.h"

#include <gtest/gtest.h>

namespace {

TEST(ShownText, ControlCharactersAndBrokenSequencesAreEscapedTheRestKept) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain name.txt", "plain name.txt"},
        {"C:\\out\\x", "C:\\out\\x"},
        {"a\nb\r\tc", "a\\x0ab\\x0d\\x09c"},
        {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
        {"c1 \xc2\x9b control", "c1 \\xc2\\x9b control"},
        {"broken \xc3 and \xff", "broken \\xc3 and \\xff"},
        {std::string("nul\0in", 6), "nul\\x00in"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pack::shown(c.text), c.shown) << c.text;
    EXPECT_EQ(Pack::quoted("a\nb"), "\"a\\x0ab\"");
}

} // namespace
