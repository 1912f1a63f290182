#include "core/CpuCheck.h"

#include <cstdio>
#include <string>

#include "platform/InstructionSets.h"

namespace KUtils {

namespace {
constexpr size_t kShortMessageLimit = 69;
constexpr size_t kNameListLimit = 255;
} // namespace

uint32_t getSupportedInstructionSets(uint32_t wanted) {
    return Platform::getSupportedInstructionSets(wanted);
}

int checkCpuCompatibility(char* buffer, size_t size) {
    return checkCpuCompatibilityOf(getSupportedInstructionSets(kRequiredInstructionSets), buffer, size);
}

int checkCpuCompatibilityOf(uint32_t supported, char* buffer, size_t size) {
    supported &= kRequiredInstructionSets;
    if (supported == kRequiredInstructionSets)
        return 0;
    if (!buffer || size == 0)
        return -2;
    if (size <= kShortMessageLimit) {
        std::snprintf(buffer, size, "Incompatible CPU detected! (supported: %08x, required: %08x)", supported,
                      kRequiredInstructionSets);
        return -2;
    }
    std::string missing;
    for (uint32_t bit = 0; bit < Platform::kInstructionSetCount; ++bit) {
        const uint32_t value = 1u << bit;
        if (!(kRequiredInstructionSets & value) || (supported & value))
            continue;
        if (!missing.empty())
            missing += ", ";
        missing += Platform::instructionSetName(bit);
    }
    if (missing.size() > kNameListLimit)
        missing.resize(kNameListLimit);
    std::snprintf(buffer, size, "Incompatible CPU detected! Missing instruction sets: %s", missing.c_str());
    return -2;
}

} // namespace KUtils
