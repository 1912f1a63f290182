/*
 * Checks the comparison of a bit mask of instruction sets with the required ones, and the message
 * for what is missing. Most tests pass the mask in, so they do not depend on the processor; the
 * last one asks the machine it runs on.
 */
#include "core/CpuCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CpuCheck, AllRequiredSetsPassWhateverElseIsMissing) {
    char message[16] = "untouched";
    // 63 is the six required bits. Further bits, such as bit 8, change nothing, and a pass leaves
    // the message alone.
    EXPECT_EQ(KUtils::checkCpuCompatibilityOf(63, message, sizeof message), 0);
    EXPECT_EQ(KUtils::checkCpuCompatibilityOf(63 | (1u << 8), message, sizeof message), 0);
    EXPECT_STREQ(message, "untouched");
}

TEST(CpuCheck, MissingSetsAreNamedInBitOrder) {
    char message[1024];
    // 15 has bits 0 to 3, which leaves bits 4 and 5 to be named.
    EXPECT_EQ(KUtils::checkCpuCompatibilityOf(15, message, sizeof message), -2);
    EXPECT_STREQ(message, "Incompatible CPU detected! Missing instruction sets: SSE4.1, SSE4.2");
    EXPECT_EQ(KUtils::checkCpuCompatibilityOf(0, message, sizeof message), -2);
    EXPECT_STREQ(
        message,
        "Incompatible CPU detected! Missing instruction sets: SSE, SSE2, SSE3, SSSE3, SSE4.1, SSE4.2");
}

TEST(CpuCheck, SmallBuffersGetTheHexadecimalFormCut) {
    char message[64];
    // Bit 9 is not required and is masked out, so the text reads 0000000f.
    EXPECT_EQ(KUtils::checkCpuCompatibilityOf(15 | (1u << 9), message, sizeof message), -2);
    const std::string full = "Incompatible CPU detected! (supported: 0000000f, required: 0000003f)";
    EXPECT_EQ(std::string(message), full.substr(0, 63));
    // Exactly the 68 characters and their terminator. The form with names, 67 characters here,
    // would fit too, so the choice does not depend on that.
    char exactly[69];
    KUtils::checkCpuCompatibilityOf(15, exactly, sizeof exactly);
    EXPECT_EQ(std::string(exactly), full);
}

TEST(CpuCheck, WithoutABufferOnlyTheResultIsGiven) {
    EXPECT_EQ(KUtils::checkCpuCompatibilityOf(1, nullptr, 1024), -2);
}

TEST(CpuCheck, ThisMachinePasses) {
    EXPECT_EQ(KUtils::getSupportedInstructionSets(KUtils::kRequiredInstructionSets),
              KUtils::kRequiredInstructionSets);
    char message[1024] = "";
    EXPECT_EQ(KUtils::checkCpuCompatibility(message, sizeof message), 0) << message;
}

} // namespace
