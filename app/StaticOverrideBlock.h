// The executable's own 4,096-byte override block (see CommandLineOverride.h), as the packaging step
// finds it: the text "_INSTALL_STATIC_CMD_OVERRIDE_" followed by zero bytes, until it writes its rules
// there.
#pragma once

#include <cstddef>
#include <cstdint>

// A copy of the block's bytes into `out` (CommandLineOverride::kBlockSize bytes).
void copyStaticOverrideBlock(uint8_t* out);
