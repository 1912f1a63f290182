// MD5 message digest (RFC 1321): the digest of package entries, of files compared with them, and of the
// installer file's checksum trailer. Incremental, or in one call.
//
//   MD5 md5;  md5.update(part1, n1);  md5.update(part2, n2);  MD5::Digest d = md5.final();
//   uint8_t out[16];  MD5::digest(data, length, out);
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

class MD5 {
public:
    static constexpr std::size_t digestSize = 16;
    using Digest = std::array<uint8_t, digestSize>;

    MD5() { init(); }
    ~MD5();

    // Starts a new message.
    void init();
    // Feeds the next length bytes of the message.
    void update(const void* data, std::size_t length);
    // Pads the message, writes its digest and clears the working state; call init before reusing.
    void final(uint8_t out[digestSize]);
    Digest final();

    // The digest of length bytes in one call.
    static void digest(const void* data, uint32_t length, uint8_t out[digestSize]);
    // The digest of a buffer of any length in one call.
    static Digest digest(std::span<const uint8_t> data);

private:
    void transform(const uint8_t block[64]);
    void clear();

    std::array<uint32_t, 4> state_{};
    uint64_t byteCount_ = 0;
    std::array<uint8_t, 64> pending_{};
};
