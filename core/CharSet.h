// A set of byte values: 256 bits in 8 unsigned 32-bit words, byte b in bit (b mod 32) of word (b / 32).
// The filters, trims and splits of the text functions take their characters in this form.
//
//   KUtils::CharSet digits = KUtils::makeCharRange('0', '9');
//   if (digits.contains(byte)) ...
#pragma once

#include <cstdint>

namespace KUtils {

struct CharSet {
    uint32_t words[8] = {};

    constexpr bool contains(unsigned char byte) const { return (words[byte >> 5] >> (byte & 31)) & 1u; }
    constexpr void add(unsigned char byte) { words[byte >> 5] |= 1u << (byte & 31); }

    // The set of the bytes of a NUL-terminated text (empty for null).
    static constexpr CharSet of(const char* characters) {
        CharSet set;
        for (const char* p = characters; p && *p; ++p)
            set.add(static_cast<unsigned char>(*p));
        return set;
    }
};

} // namespace KUtils
