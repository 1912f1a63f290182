/*
 * Hashes each known input twice, in one call and in uneven pieces, and expects the same digest
 * from both, so the state carried between update calls is covered too.
 */
#include "tools/downloader/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Sha256, DigestsMatchTheStandardsVectors) {
    const struct {
        std::string input;
        const char* hex;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& entry : cases) {
        Sha256 whole;
        whole.update(entry.input.data(), entry.input.size());
        EXPECT_EQ(whole.finishHex(), entry.hex) << entry.input.size();
        // Fed in uneven pieces, as a transfer hands them over, the digest is the same.
        Sha256 pieces;
        // The steps run 1, 4, 13, 40, 24, 73, 26 and so on; the + 1 keeps them above zero, so the
        // loop ends. Empty input makes no update call at all.
        for (size_t at = 0, step = 1; at < entry.input.size(); at += step, step = step * 3 % 97 + 1)
            pieces.update(entry.input.data() + at, std::min(step, entry.input.size() - at));
        EXPECT_EQ(pieces.finishHex(), entry.hex) << entry.input.size();
    }
}

} // namespace
