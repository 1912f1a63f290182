/*
 * Finds which wanted instruction sets the processor has, using a table that ties each mask bit to
 * a CPUID leaf, register and bit pattern. getSupportedInstructionSets makes one pass over the
 * table per leaf, joins the partial masks and strikes out the withdrawn sets last. Names come from
 * the same table, so its order serves both lookups.
 */
#include "platform/InstructionSets.h"

#include <cstdlib>
#include <optional>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace Platform {

namespace {

enum class Register { Ebx, Ecx, Edx };

struct InstructionSetTest {
    const char* name;
    uint32_t leaf;
    Register reg;
    uint32_t bits; // all must be set
};

// Indexed by bit number.
constexpr InstructionSetTest kTests[kInstructionSetCount] = {
    {"SSE", 1, Register::Edx, 1u << 25},
    {"SSE2", 1, Register::Edx, 1u << 26},
    {"SSE3", 1, Register::Ecx, 1u << 0},
    {"SSSE3", 1, Register::Ecx, 1u << 9},
    {"SSE4.1", 1, Register::Ecx, 1u << 19},
    {"SSE4.2", 1, Register::Ecx, 1u << 20},
    {"POPCNT", 1, Register::Ecx, 1u << 23},
    {"SSE4a", 0x80000001, Register::Ecx, 1u << 6},
    {"AVX", 1, Register::Ecx, 1u << 28},
    {"AVX2", 7, Register::Ebx, 1u << 5},
    {"BMI", 7, Register::Ebx, (1u << 3) | (1u << 8)},
};

struct Registers {
    uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;

    uint32_t get(Register reg) const { return reg == Register::Ebx ? ebx : reg == Register::Ecx ? ecx : edx; }
};

// Executes CPUID; false when the processor does not have the leaf.
bool cpuid(uint32_t leaf, Registers& out) {
#if defined(__x86_64__) || defined(__i386__)
    // Basic and extended leaves have separate maxima: 0x80000001 is checked against the one
    // reported at 0x80000000, 7 against the one at 0.
    unsigned int highest = __get_cpuid_max(leaf & 0x80000000u, nullptr);
    if (highest == 0 || leaf > highest)
        return false;
    // Leaf 7 has subleaves; the AVX2 and BMI bits are in subleaf 0.
    __cpuid_count(leaf, 0, out.eax, out.ebx, out.ecx, out.edx);
    return true;
#else
    (void)leaf;
    (void)out;
    return false;
#endif
}

uint32_t testLeaf(uint32_t leaf, uint32_t wanted) {
    uint32_t found = 0;
    Registers registers;
    bool asked = false;
    for (uint32_t bit = 0; bit < kInstructionSetCount; ++bit) {
        const InstructionSetTest& test = kTests[bit];
        if (test.leaf != leaf || (wanted & (1u << bit)) == 0)
            continue;
        // CPUID runs at most once per call, and not at all when `wanted` holds no set of this
        // leaf.
        if (!asked) {
            if (!cpuid(leaf, registers))
                return 0;
            asked = true;
        }
        // A partial match does not count: BMI needs 0x108, so 0x008 alone fails.
        if ((registers.get(test.reg) & test.bits) == test.bits)
            found |= 1u << bit;
    }
    return found;
}

} // namespace

const char* instructionSetName(uint32_t bitNumber) {
    return bitNumber < kInstructionSetCount ? kTests[bitNumber].name : nullptr;
}

uint32_t getSupportedInstructionSets(uint32_t wanted) {
    // With 63 wanted and present, withdrawing 32 leaves 31.
    return (testLeaf(1, wanted) | testLeaf(0x80000001, wanted) | testLeaf(7, wanted)) & ~withdrawnInstructionSets();
}

} // namespace Platform
