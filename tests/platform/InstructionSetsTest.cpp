/*
 * Compares the reported processor instruction sets with the flags Linux lists in /proc/cpuinfo,
 * and checks masking, naming and a machine setting that hides sets. Sets are numbered bits: a
 * caller passes a mask of those it wants and gets back the ones present. The tables in these tests
 * are indexed by bit number, so their order must follow the constants.
 */
#include "platform/InstructionSets.h"

#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

using namespace Platform;

namespace {

// The flags the kernel reports for the first processor.
std::set<std::string> cpuinfoFlags() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        // Matches the word only at the start of a line. The first such line ends the search; a
        // processor that reports none gives an empty set, and the caller then skips its test.
        if (line.rfind("flags", 0) != 0)
            continue;
        std::istringstream words(line.substr(line.find(':') + 1));
        std::set<std::string> flags;
        for (std::string flag; words >> flag;)
            flags.insert(flag);
        return flags;
    }
    return {};
}

TEST(InstructionSets, ReportsTheSetsOfThisProcessor) {
    std::set<std::string> flags = cpuinfoFlags();
    if (flags.empty())
        GTEST_SKIP() << "no processor flags in /proc/cpuinfo";
    // The kernel's names of the same CPUID bits; BMI needs both of its parts.
    const std::vector<std::vector<std::string>> kernelNames = {
        {"sse"},    {"sse2"},  {"pni"}, {"ssse3"}, {"sse4_1"},       {"sse4_2"},
        {"popcnt"}, {"sse4a"}, {"avx"}, {"avx2"},  {"bmi1", "bmi2"},
    };
    // One bit for each known set: eleven sets would give 0x7FF.
    uint32_t all = (1u << kInstructionSetCount) - 1;
    uint32_t supported = getSupportedInstructionSets(all);
    for (uint32_t bit = 0; bit < kInstructionSetCount; ++bit) {
        bool expected = true;
        for (const std::string& name : kernelNames[bit])
            expected = expected && flags.count(name) > 0;
        EXPECT_EQ((supported >> bit) & 1, expected ? 1u : 0u) << instructionSetName(bit);
    }
}

TEST(InstructionSets, ReportsOnlyTheWantedSets) {
    uint32_t all = getSupportedInstructionSets((1u << kInstructionSetCount) - 1);
    // The last mask asks for bits beyond the known sets, and these must come back as zero.
    for (uint32_t wanted :
         {0u, 1u, 63u, 1u << kInstructionSetSSE4a, (1u << kInstructionSetAVX2) | 4u, 0xFFFFFFFFu})
        EXPECT_EQ(getSupportedInstructionSets(wanted), all & wanted) << wanted;
}

// A class of its own, because GoogleTest does not allow TEST and TEST_F to share one suite name.
class InstructionSetsOfMachine : public TemporaryMachine {};

TEST_F(InstructionSetsOfMachine, AMachineSettingWithdrawsSets) {
    const uint32_t present = getSupportedInstructionSets(kRequiredInstructionSets);
    // Values may be decimal or hexadecimal. 16 withdraws bit 4, SSE4.1, and 0x30 withdraws bits 4
    // and 5, SSE4.1 and SSE4.2. Each call sees the new value at once, so the result cannot be
    // cached across a change of the setting.
    for (const auto& [value, withdrawn] : {std::pair{"16", 16u}, std::pair{"0x30", 0x30u}, std::pair{"0", 0u}}) {
        ASSERT_EQ(machine_->settings().set(MachineSetting::kMissingInstructionSets, value), 0u);
        EXPECT_EQ(getSupportedInstructionSets(kRequiredInstructionSets), present & ~withdrawn) << value;
    }
    ASSERT_EQ(machine_->settings().remove(MachineSetting::kMissingInstructionSets), 0u);
    EXPECT_EQ(getSupportedInstructionSets(kRequiredInstructionSets), present);
}

TEST(InstructionSets, NamesEverySet) {
    const char* names[] = {"SSE",    "SSE2",  "SSE3", "SSSE3", "SSE4.1", "SSE4.2",
                           "POPCNT", "SSE4a", "AVX",  "AVX2",  "BMI"};
    for (uint32_t bit = 0; bit < kInstructionSetCount; ++bit)
        EXPECT_STREQ(instructionSetName(bit), names[bit]);
    // The number one past the last set has no name and gives nullptr.
    EXPECT_EQ(instructionSetName(kInstructionSetCount), nullptr);
}

} // namespace
