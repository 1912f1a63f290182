/*
 * Computes MD5 over a message fed in parts: update gathers bytes into 64-byte blocks, transform
 * folds each full block into the four state words, and final pads the message and writes the state
 * out. Bytes short of a block wait in pending_, and byteCount_ modulo 64 is the only record of how
 * many are waiting. final ends by clearing the state to zeros, so an object needs init before its
 * next message.
 */
#include "package/Md5.h"

#include <algorithm>
#include <cstring>

namespace {

// floor(|sin(i + 1)| * 2^32) for the 64 steps.
constexpr uint32_t sineTable[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

uint32_t rotateLeft(uint32_t value, unsigned count) {
    // count has to lie in 1 to 31, since a shift by 32 is undefined for a 32-bit value; the steps
    // pass 4 to 23.
    return (value << count) | (value >> (32 - count));
}

// One step: the register `a` advanced by the mixed value of the other three, a word and the step's constant.
inline uint32_t roundStep(uint32_t a, uint32_t b, uint32_t mixed, uint32_t word, uint32_t constant, unsigned rotation) {
    return b + rotateLeft(a + (constant + word) + mixed, rotation);
}

uint32_t loadLittleEndian32(const uint8_t* bytes) {
    // Each byte is widened before its shift, as a promoted int could overflow at 24 bits. Bytes 78
    // 56 34 12 give 0x12345678 on any host.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void storeLittleEndian32(uint8_t* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = uint8_t(value >> (8 * i));
    }
}

} // namespace

MD5::~MD5() {
    clear();
}

void MD5::init() {
    state_ = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    byteCount_ = 0;
    pending_.fill(0);
}

void MD5::clear() {
    state_.fill(0);
    byteCount_ = 0;
    pending_.fill(0);
}

void MD5::transform(const uint8_t block[64]) {
    uint32_t words[16];
    for (int i = 0; i < 16; ++i) {
        words[i] = loadLittleEndian32(block + 4 * i);
    }
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    // Four steps at a time, each round's mixing function and word order fixed, so that the compiler
    // unrolls the whole block with every index and rotation a constant.
    for (unsigned step = 0; step < 16; step += 4) {
        // The mix picks, bit by bit, c where b is 1 and d where b is 0. Each line reads the
        // register the line before it wrote, so their order is fixed.
        a = roundStep(a, b, d ^ (b & (c ^ d)), words[step], sineTable[step], 7);
        d = roundStep(d, a, c ^ (a & (b ^ c)), words[step + 1], sineTable[step + 1], 12);
        c = roundStep(c, d, b ^ (d & (a ^ b)), words[step + 2], sineTable[step + 2], 17);
        b = roundStep(b, c, a ^ (c & (d ^ a)), words[step + 3], sineTable[step + 3], 22);
    }
    for (unsigned step = 16; step < 32; step += 4) {
        // The two masked halves share no set bit, so + gives the same as |. Step i takes word (5 *
        // i + 1) % 16: steps 16 to 19 use words 1, 6, 11 and 0.
        a = roundStep(a, b, (b & d) + (c & ~d), words[(5 * step + 1) % 16], sineTable[step], 5);
        d = roundStep(d, a, (a & c) + (b & ~c), words[(5 * step + 6) % 16], sineTable[step + 1], 9);
        c = roundStep(c, d, (d & b) + (a & ~b), words[(5 * step + 11) % 16], sineTable[step + 2], 14);
        b = roundStep(b, c, (c & a) + (d & ~a), words[(5 * step + 16) % 16], sineTable[step + 3], 20);
    }
    for (unsigned step = 32; step < 48; step += 4) {
        a = roundStep(a, b, b ^ c ^ d, words[(3 * step + 5) % 16], sineTable[step], 4);
        d = roundStep(d, a, a ^ b ^ c, words[(3 * step + 8) % 16], sineTable[step + 1], 11);
        c = roundStep(c, d, d ^ a ^ b, words[(3 * step + 11) % 16], sineTable[step + 2], 16);
        b = roundStep(b, c, c ^ d ^ a, words[(3 * step + 14) % 16], sineTable[step + 3], 23);
    }
    for (unsigned step = 48; step < 64; step += 4) {
        a = roundStep(a, b, c ^ (b | ~d), words[(7 * step) % 16], sineTable[step], 6);
        d = roundStep(d, a, b ^ (a | ~c), words[(7 * step + 7) % 16], sineTable[step + 1], 10);
        c = roundStep(c, d, a ^ (d | ~b), words[(7 * step + 14) % 16], sineTable[step + 2], 15);
        b = roundStep(b, c, d ^ (c | ~a), words[(7 * step + 21) % 16], sineTable[step + 3], 21);
    }
    // The result is added to the state the block started from, which is why the rounds work on
    // copies.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    std::fill(std::begin(words), std::end(words), 0u);
}

void MD5::update(const void* data, std::size_t length) {
    if (length == 0) {
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Read before byteCount_ grows, since it stands for what earlier calls left in pending_.
    std::size_t used = std::size_t(byteCount_ % 64);
    byteCount_ += length;
    if (used > 0) {
        const std::size_t take = std::min(length, 64 - used);
        std::memcpy(pending_.data() + used, bytes, take);
        bytes += take;
        length -= take;
        used += take;
        if (used < 64) {
            return;
        }
        transform(pending_.data());
    }
    // Nothing is waiting in pending_ by now, so whole blocks are hashed straight from the caller's
    // memory.
    for (; length >= 64; bytes += 64, length -= 64) {
        transform(bytes);
    }
    if (length > 0) {
        std::memcpy(pending_.data(), bytes, length);
    }
}

void MD5::final(uint8_t out[digestSize]) {
    // Taken before the padding, because update counts the padding bytes in byteCount_ too.
    const uint64_t bitCount = byteCount_ * 8;
    // Padding: one 1 bit, zeros up to 56 bytes modulo 64, then the message length in bits.
    uint8_t padding[72] = {0x80};
    const std::size_t used = std::size_t(byteCount_ % 64);
    // Fills up to byte 56 of a block: 3 bytes used give 53, 55 give 1, and 56 give 64, which runs
    // into a further block. The result is 1 to 64, so the leading 1 bit is written in every case.
    const std::size_t padLength = used < 56 ? 56 - used : 120 - used;
    update(padding, padLength);
    uint8_t lengthBytes[8];
    for (int i = 0; i < 8; ++i) {
        lengthBytes[i] = uint8_t(bitCount >> (8 * i));
    }
    // These 8 bytes take the block from 56 to 64, which makes update hash it and completes state_.
    update(lengthBytes, sizeof lengthBytes);
    for (int i = 0; i < 4; ++i) {
        storeLittleEndian32(out + 4 * i, state_[i]);
    }
    clear();
}

MD5::Digest MD5::final() {
    Digest out;
    final(out.data());
    return out;
}

void MD5::digest(const void* data, uint32_t length, uint8_t out[digestSize]) {
    MD5 md5;
    md5.update(data, length);
    md5.final(out);
}

MD5::Digest MD5::digest(std::span<const uint8_t> data) {
    MD5 md5;
    md5.update(data.data(), data.size());
    return md5.final();
}
