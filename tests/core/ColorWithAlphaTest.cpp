#include "core/ColorWithAlpha.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorWithAlpha, ParsesColourAndOpacity) {
    const struct {
        const char* colour;
        const char* opacity;
        uint32_t expected;
    } cases[] = {
        {"FF8000", nullptr, 0xFF0080FF},   // orange, opaque: red in the low byte
        {"0x2a2a2a", "", 0xFF2A2A2A},
        {"  -0x000001", nullptr, 0xFFFFFFFF},
        {"0000FF", "50%", 0x7FFF0000},
        {"FFFFFF", "0", 0x00FFFFFF},       // fully transparent white
        {"FFFFFF", "50%", 0x7FFFFFFF},
        {"123456", "150%", 0xFF563412},
        {"123456", "x%", 0xFF563412},
        {"123456", "%", 0xFF563412},
        {"123456", "0x32%", 0x7F563412},   // a strict number in any base before the percent sign
        {"123456", "1ff", 0xFF563412},     // hexadecimal opacity above 255
        {"123456", "100", 0xFF563412},     // hexadecimal 0x100
        {"123456", "80", 0x80563412},
        {"123456", "7f and more", 0x7F563412},
        {"#123456", nullptr, 0xFF000000},  // no hexadecimal digit at the start: black
        {"12G456", nullptr, 0xFF120000},      // reads 0x12: blue
        {"1234567890", nullptr, 0xFFFFFFFF}, // beyond 32 bits: saturates
        {"-5", nullptr, 0xFFFBFFFF},          // negated modulo 2^32
        {"123456", "-1", 0xFF563412},
        {nullptr, nullptr, 0xFF000000},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(KUtils::parseColorWithAlpha(entry.colour, entry.opacity), entry.expected)
            << (entry.colour ? entry.colour : "null") << " / " << (entry.opacity ? entry.opacity : "null");
    }
}

} // namespace
