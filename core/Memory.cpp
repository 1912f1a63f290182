#include "core/Memory.h"

#include <cstdlib>

namespace KUtils {

void* memAlloc(size_t size) noexcept {
    return std::malloc(size);
}

void* memRealloc(void* block, size_t size) noexcept {
    return std::realloc(block, size);
}

void memFree(void* block) noexcept {
    std::free(block);
}

} // namespace KUtils
