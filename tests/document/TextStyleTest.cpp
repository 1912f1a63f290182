#include "document/TextStyle.h"

#include <gtest/gtest.h>

namespace {

TEST(TextStyle, StylesAreReadItemByItem) {
    struct Case {
        const char* text;
        bool markdown;
        uint8_t heading, paragraph;
        int32_t fontSize;
    };
    // The reference font has 9 points.
    const Case cases[] = {
        {nullptr, false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"TarvoMarkdown;font-size=+2", true, 0, 0, 11},
        {"tarvomarkdown=no", true, 0, 0, 0},
        {"font-size=12", false, 0, 0, 12},
        {"font-size=12px", false, 0, 0, 0},
        {"font-size=-3", false, 0, 0, 6},
        {"font-size=+x", false, 0, 0, 9},
        {"FONT-SIZE=10;font-size=", false, 0, 0, 10},
        {"font-size=10;font-size=12", false, 0, 0, 12},
        {"HAlign=CENTER;TAlign=justify", false, 3, 4, 0},
        {"HAlign=left;TAlign=Right", false, 1, 2, 0},
        {"HAlign=right;HAlign=middle", false, 2, 0, 0},
        {"TAlign", false, 0, 0, 0},
        {"color=red;;TarvoMarkdown", true, 0, 0, 0},
        {"TarvoMarkdown ;font-size = 12", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const TextStyle style = parseTextStyle(c.text, 9);
        const char* shown = c.text ? c.text : "(null)";
        EXPECT_EQ(style.markdown, c.markdown) << shown;
        EXPECT_EQ(style.headingAlignment, c.heading) << shown;
        EXPECT_EQ(style.textAlignment, c.paragraph) << shown;
        EXPECT_EQ(style.fontSize, c.fontSize) << shown;
    }
}

} // namespace
