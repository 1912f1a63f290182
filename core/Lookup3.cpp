#include "core/Lookup3.h"


namespace KUtils {

namespace {

constexpr uint32_t rotate(uint32_t value, int bits) {
    return (value << bits) | (value >> (32 - bits));
}

// Reversibly mixes three state words.
void mix(uint32_t& a, uint32_t& b, uint32_t& c) {
    a -= c; a ^= rotate(c, 4);  c += b;
    b -= a; b ^= rotate(a, 6);  a += c;
    c -= b; c ^= rotate(b, 8);  b += a;
    a -= c; a ^= rotate(c, 16); c += b;
    b -= a; b ^= rotate(a, 19); a += c;
    c -= b; c ^= rotate(b, 4);  b += a;
}

// Final mixing of three state words into c.
void finalMix(uint32_t& a, uint32_t& b, uint32_t& c) {
    c ^= b; c -= rotate(b, 14);
    a ^= c; a -= rotate(c, 11);
    b ^= a; b -= rotate(a, 25);
    c ^= b; c -= rotate(b, 16);
    a ^= c; a -= rotate(c, 4);
    b ^= a; b -= rotate(a, 14);
    c ^= b; c -= rotate(b, 24);
}

// Up to four bytes as a little-endian word; missing bytes count as zero.
uint32_t littleEndianWord(const unsigned char* bytes, size_t available) {
    uint32_t word = 0;
    for (size_t i = 0; i < available && i < 4; ++i)
        word |= uint32_t{bytes[i]} << (8 * i);
    return word;
}

} // namespace

// Reads the key as little-endian words byte by byte, which gives what the word-reading form gives on a
// little-endian machine without reading past the end of the key.
uint32_t hashlittle(const void* bytes, size_t length, uint32_t initialValue) {
    const auto* key = static_cast<const unsigned char*>(bytes);
    uint32_t a = 0xdeadbeef + static_cast<uint32_t>(length) + initialValue;
    uint32_t b = a;
    uint32_t c = a;
    while (length > 12) {
        a += littleEndianWord(key, 4);
        b += littleEndianWord(key + 4, 4);
        c += littleEndianWord(key + 8, 4);
        mix(a, b, c);
        length -= 12;
        key += 12;
    }
    if (length == 0)
        return c;
    a += littleEndianWord(key, length);
    if (length > 4)
        b += littleEndianWord(key + 4, length - 4);
    if (length > 8)
        c += littleEndianWord(key + 8, length - 8);
    finalMix(a, b, c);
    return c;
}

uint32_t lookup3Hash(const void* bytes, size_t length) {
    return hashlittle(bytes, length, 0);
}

} // namespace KUtils
