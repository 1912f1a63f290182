// The lookup3 hash (hashlittle) over a run of bytes: the hash of the program's hash tables.
//
//   uint32_t hash = KUtils::lookup3Hash(key, std::strlen(key));   // initial value 0
#pragma once

#include <cstddef>
#include <cstdint>

namespace KUtils {

// hashlittle of `length` bytes with an initial value; the same result whatever the alignment.
uint32_t hashlittle(const void* bytes, size_t length, uint32_t initialValue);

// hashlittle with initial value 0.
uint32_t lookup3Hash(const void* bytes, size_t length);

} // namespace KUtils
