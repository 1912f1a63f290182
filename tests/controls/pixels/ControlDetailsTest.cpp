/*
 * Checks how the semicolon-separated details text of a control is read. Label words are matched
 * whole, in any case and with spaces around them ignored, while the names in a task icon size must
 * be in lower case. Both parsers take null and answer with their defaults.
 */
#include "controls/pixels/ControlDetails.h"

#include <gtest/gtest.h>

namespace {

TEST(ControlDetails, LabelWordsAreFoundInAnyCase) {
    const LabelWords words = parseLabelWords("right; BOLD ;unknown");
    EXPECT_TRUE(words.right && words.bold);
    EXPECT_FALSE(words.centred || words.italic);
    const LabelWords centred = parseLabelWords("Center;italics;left");
    EXPECT_TRUE(centred.centred && centred.italic);
    EXPECT_FALSE(centred.right || centred.bold);
    EXPECT_FALSE(parseLabelWords(nullptr).bold);
    // A word must match as a whole; a longer word that begins with it does not count.
    EXPECT_FALSE(parseLabelWords("bolder").bold);
}

TEST(ControlDetails, TaskIconSizes) {
    struct Case {
        const char* details;
        int32_t width, height;
    };
    // A side stays 0 unless a readable entry sets it. "size=24" sets both to 24, and a following
    // "height=10" replaces the height alone, giving 24 x 10.
    for (const Case& c : {Case{"size=24", 24, 24}, Case{"width=16;height=20", 16, 20}, Case{"size=24;height=10", 24, 10},
                          Case{"", 0, 0}, Case{nullptr, 0, 0}, Case{"Size=24;WIDTH=3", 0, 0}, Case{"size=big", 0, 0},
                          Case{"width", 0, 0}}) {
        const TaskIconSize size = parseTaskIconSize(c.details);
        EXPECT_EQ(size.width, c.width) << (c.details ? c.details : "(null)");
        EXPECT_EQ(size.height, c.height) << (c.details ? c.details : "(null)");
    }
}

} // namespace
