// The program's allocator: thin forwarders to the C run time, stored in every PString and used for
// every block whose allocation failure must be reported instead of ending the program.
//
//   char* block = static_cast<char*>(KUtils::memAlloc(size));
//   if (!block) { /* report "Failed to allocate memory for ..." */ }
//   KUtils::memFree(block);
#pragma once

#include <cstddef>

namespace KUtils {

// malloc: null when the block cannot be had.
void* memAlloc(size_t size) noexcept;

// realloc: the new block, or null (the old block then stays valid and owned by the caller).
void* memRealloc(void* block, size_t size) noexcept;

// free: a null block is nothing to do.
void memFree(void* block) noexcept;

} // namespace KUtils
