// The start-up check that the processor has the instruction sets the program is built for (SSE up to
// SSE4.2), with the message main shows when it has not. The sets and their bits: platform/InstructionSets.h.
//
//   char message[1024];
//   if (KUtils::checkCpuCompatibility(message, sizeof message) != 0) { /* report message, stop */ }
#pragma once

#include <cstddef>
#include <cstdint>

namespace KUtils {

// The required sets: bits 0 to 5.
inline constexpr uint32_t kRequiredInstructionSets = 63;

// The subset of `wanted` that the processor supports.
uint32_t getSupportedInstructionSets(uint32_t wanted);

// 0 when the processor has every required set, else -2 with a message in `buffer` (when given; `size`
// bytes, always terminated): above 69 bytes "Incompatible CPU detected! Missing instruction sets: %s" (the
// missing names in bit order, ", " between, the list cut at 255 characters), else "Incompatible CPU
// detected! (supported: %08x, required: %08x)".
int checkCpuCompatibility(char* buffer, size_t size);
// The same for a processor that supports `supported` of the required sets.
int checkCpuCompatibilityOf(uint32_t supported, char* buffer, size_t size);

} // namespace KUtils
