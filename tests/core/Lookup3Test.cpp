#include "core/Lookup3.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(Lookup3, PublishedValuesOfHashlittle) {
    struct Case {
        const char* text;
        uint32_t initialValue;
        uint32_t hash;
    } const cases[] = {
        {"", 0, 0xdeadbeefu},
        {"", 0xdeadbeefu, 0xbd5b7ddeu},
        {"Four score and seven years ago", 0, 0x17770551u},
        {"Four score and seven years ago", 1, 0xcd628161u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KUtils::hashlittle(c.text, std::strlen(c.text), c.initialValue), c.hash) << c.text;
    EXPECT_EQ(KUtils::lookup3Hash("", 0), 0xdeadbeefu);
    EXPECT_EQ(KUtils::lookup3Hash("Four score and seven years ago", 30), 0x17770551u);
}

TEST(Lookup3, SameHashAtEveryAlignmentAndLength) {
    const std::string text = "The quick brown fox jumps over the lazy dog, twice over.";
    alignas(8) char shifted[80];
    for (size_t length = 0; length <= text.size(); ++length) {
        const uint32_t expected = KUtils::lookup3Hash(text.data(), length);
        for (size_t offset = 1; offset < 8; ++offset) {
            std::memcpy(shifted + offset, text.data(), length);
            ASSERT_EQ(KUtils::lookup3Hash(shifted + offset, length), expected) << length << " at " << offset;
        }
    }
    // Every byte counts, including the last one of a short tail.
    EXPECT_NE(KUtils::lookup3Hash("abcdefghijklm", 13), KUtils::lookup3Hash("abcdefghijkln", 13));
}
