// The processor's instruction sets, as the start-up check asks for them: each set is one bit of a mask,
// tested with the CPUID instruction. The operating system's support for the AVX register state is not
// examined. On a processor that has no CPUID, no set is reported.
//
//   uint32_t present = Platform::getSupportedInstructionSets(Platform::kRequiredInstructionSets);
//   if (present != Platform::kRequiredInstructionSets) ...   // names: Platform::instructionSetName(bit)
#pragma once

#include <cstdint>
#include <string_view>

namespace Platform {

// Bit numbers; the bit value is 1 << number.
enum InstructionSet : uint32_t {
    kInstructionSetSSE = 0,
    kInstructionSetSSE2 = 1,
    kInstructionSetSSE3 = 2,
    kInstructionSetSSSE3 = 3,
    kInstructionSetSSE41 = 4,
    kInstructionSetSSE42 = 5,
    kInstructionSetPOPCNT = 6,
    kInstructionSetSSE4a = 7,
    kInstructionSetAVX = 8,
    kInstructionSetAVX2 = 9,
    kInstructionSetBMI = 10, // BMI1 and BMI2
};

inline constexpr uint32_t kInstructionSetCount = 11;
// What the program is built for: SSE up to SSE4.2.
inline constexpr uint32_t kRequiredInstructionSets = 63;

// "SSE", "SSE2", "SSE3", "SSSE3", "SSE4.1", "SSE4.2", "POPCNT", "SSE4a", "AVX", "AVX2", "BMI"; null for a bit
// number beyond them.
const char* instructionSetName(uint32_t bitNumber);

namespace MachineSetting {
// A mask (decimal, or hexadecimal after "0x") of sets the current machine's processor is taken to lack, so
// that tests see the start-up refuse a processor.
inline constexpr std::string_view kMissingInstructionSets = "missingInstructionSets";
} // namespace MachineSetting

// The subset of `wanted` (a mask of the bits above) that the processor supports, less the sets the current
// machine withdraws. The extended leaves are asked only for the sets that need them.
uint32_t getSupportedInstructionSets(uint32_t wanted);

// The sets the current machine's kMissingInstructionSets setting withdraws (the emulation's test switch;
// none on Windows).
uint32_t withdrawnInstructionSets();

} // namespace Platform
