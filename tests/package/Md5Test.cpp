/*
 * Checks the MD5 class against known digests, through the one-call form, the span form and the
 * init, update and final sequence. knownDigests feeds two of the tests, and toHex turns results
 * into text so that a failure prints readable digests.
 */
#include "package/Md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string toHex(const uint8_t* digest) {
    std::string text;
    // Room for two hex digits and the NUL that snprintf writes. The digits are lowercase, as in
    // the expected strings, because the comparison is exact.
    char pair[3];
    for (std::size_t i = 0; i < MD5::digestSize; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        text += pair;
    }
    return text;
}

std::string oneShot(const std::string& message) {
    uint8_t out[MD5::digestSize];
    MD5::digest(message.data(), uint32_t(message.size()), out);
    return toHex(out);
}

struct KnownDigest {
    std::string message;
    const char* hex;
};

// The test suite of RFC 1321, then lengths around the padding boundaries (56 and 64 bytes modulo 64).
std::vector<KnownDigest> knownDigests() {
    // Padding adds one byte and an 8-byte length. A message of 55 bytes therefore fills a block
    // exactly (55 + 1 + 8 = 64), while 56 bytes need a second one.
    return {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(57, 'a'), "652b906d60af96844ebd21b674f35e93"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
        {std::string(127, 'a'), "020406e1d05cdc2aa287641f7ae2cc39"},
        {std::string(128, 'a'), "e510683b3f5ffe4093d021808bc6ff70"},
    };
}

TEST(MD5, OneCallDigestMatchesKnownDigests) {
    for (const auto& known : knownDigests()) {
        EXPECT_EQ(oneShot(known.message), known.hex) << "length " << known.message.size();
    }
}

TEST(MD5, EverySplitOfTheMessageGivesTheSameDigest) {
    for (const auto& known : knownDigests()) {
        const std::string& message = known.message;
        // Both ends are included, so one of the two updates is empty at split 0 and at the full
        // length. In between, the first update leaves the block partly filled, or exactly full at
        // split 64.
        for (std::size_t split = 0; split <= message.size(); ++split) {
            MD5 md5;
            md5.update(message.data(), split);
            md5.update(message.data() + split, message.size() - split);
            EXPECT_EQ(toHex(md5.final().data()), known.hex) << "length " << message.size() << " split " << split;
        }
    }
}

TEST(MD5, ByteByByteMillionCharactersMatchesKnownDigest) {
    MD5 md5;
    const char a = 'a';
    // The total is 15625 blocks of 64 bytes, so the message ends on a block border and the padding
    // forms a block of its own.
    for (int i = 0; i < 1000000; ++i) {
        md5.update(&a, 1);
    }
    EXPECT_EQ(toHex(md5.final().data()), "7707d6ae4e027c70eea2a935c2296f21");
}

// Compares the two forms with each other, not with a known value. 100000 is not a multiple of 64,
// so 32 bytes remain for the last block.
TEST(MD5, SpanDigestEqualsOneCallDigest) {
    const std::vector<uint8_t> bytes(100000, 0x5a);
    uint8_t out[MD5::digestSize];
    MD5::digest(bytes.data(), uint32_t(bytes.size()), out);
    const MD5::Digest fromSpan = MD5::digest(std::span<const uint8_t>(bytes));
    EXPECT_EQ(toHex(fromSpan.data()), toHex(out));
}

TEST(MD5, InitStartsAFreshMessageAfterFinal) {
    MD5 md5;
    md5.update("abc", 3);
    (void)md5.final();
    // Without this call the second message would start from the state that final left behind.
    md5.init();
    md5.update("message digest", 14);
    EXPECT_EQ(toHex(md5.final().data()), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(MD5, EmptyUpdateWithoutDataChangesNothing) {
    MD5 md5;
    md5.update("ab", 2);
    // Comes while two bytes wait in the block, so it shows that a null pointer with length 0
    // neither loses them nor adds to the length: the result is the digest of "abc".
    md5.update(nullptr, 0);
    md5.update("c", 1);
    EXPECT_EQ(toHex(md5.final().data()), "900150983cd24fb0d6963f7d28e17f72");
}

} // namespace
