// SHA-256 (FIPS 180-4) of a byte stream, fed in pieces as a download arrives, and its lower-case hex text.
//
//   Sha256 digest;
//   digest.update(bytes, count);        // as often as pieces come
//   std::string hex = digest.finishHex();
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class Sha256 {
public:
    Sha256();
    void update(const void* data, size_t size);
    // The digest of everything given; the object is spent afterwards.
    std::array<uint8_t, 32> finish();
    std::string finishHex();

private:
    void compress(const uint8_t* block);

    std::array<uint32_t, 8> state_;
    std::array<uint8_t, 64> block_{};
    size_t blockUsed_ = 0;
    uint64_t totalBytes_ = 0;
};
