#include "app/StaticOverrideBlock.h"

#include "app/CommandLineOverride.h"

namespace {

// Volatile, so that every read looks at the bytes the file carries instead of the value the compiler saw;
// writable data, so that the block lies in the file as these bytes.
volatile uint8_t staticOverrideBlock[CommandLineOverride::kBlockSize] = {
    '_', 'I', 'N', 'S', 'T', 'A', 'L', 'L', '_', 'S', 'T', 'A', 'T', 'I', 'C', '_',
    'C', 'M', 'D', '_', 'O', 'V', 'E', 'R', 'R', 'I', 'D', 'E', '_'};

} // namespace

void copyStaticOverrideBlock(uint8_t* out) {
    for (size_t i = 0; i < CommandLineOverride::kBlockSize; ++i)
        out[i] = staticOverrideBlock[i];
}
