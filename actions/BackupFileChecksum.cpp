/*
 * Folds bytes into a running exclusive-or, so content can be added in pieces.
 */
#include "actions/BackupFileChecksum.h"

void BackupFileChecksum::add(const void* data, size_t length) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    const size_t words = length / 4;
    for (size_t i = 0; i < words; ++i) {
        const uint8_t* word = bytes + i * 4;
        value_ ^= static_cast<uint32_t>(word[0]) | static_cast<uint32_t>(word[1]) << 8 |
                  static_cast<uint32_t>(word[2]) << 16 | static_cast<uint32_t>(word[3]) << 24;
    }
    // Leftover bytes are not shifted: of() on the bytes 01 00 00 00 02 gives 5 ^ 1 ^ 2 = 6.
    for (size_t i = words * 4; i < length; ++i)
        value_ ^= bytes[i];
}

uint32_t BackupFileChecksum::of(const void* data, size_t length) {
    BackupFileChecksum sum(length);
    sum.add(data, length);
    return sum.value();
}
