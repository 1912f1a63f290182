#include "core/StringHashMap.h"

namespace KUtils::HashTableDetail {

namespace {
constexpr uint32_t kMinCapacity = 8;
constexpr uint32_t kMaxCapacity = uint32_t{1} << 31;
} // namespace

uint32_t initialCapacity(uint32_t expectedCount, float requestedGrowLimit) {
    uint32_t capacity = kMinCapacity;
    while (capacity < kMaxCapacity && static_cast<float>(capacity) * requestedGrowLimit < static_cast<float>(expectedCount))
        capacity *= 2;
    return capacity;
}

uint32_t roundCapacity(uint64_t wanted) {
    uint64_t capacity = kMinCapacity;
    while (capacity < wanted)
        capacity *= 2;
    return capacity > kMaxCapacity ? 0 : static_cast<uint32_t>(capacity);
}

bool liesWithin(uint32_t home, uint32_t target, uint32_t probeLimit, uint32_t capacity) {
    if (home < target)
        return target - home < probeLimit;
    if (home > target)
        return uint64_t{target} + capacity - home < probeLimit;
    return false;
}

char* copyKey(const char* key) {
    const size_t size = std::strlen(key) + 1;
    char* copy = static_cast<char*>(memAlloc(size));
    if (copy)
        std::memcpy(copy, key, size);
    return copy;
}

} // namespace KUtils::HashTableDetail
