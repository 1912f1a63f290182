// The checksum stream: whatever the lengths of the pieces written into it, its checksum is that of the
// whole content at once.
#include "actions/ChecksumStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ChecksumStream, PiecesOfAnyLengthGiveTheChecksumOfTheWholeContent) {
    std::string content;
    for (int i = 0; i < 1000; ++i)
        content.push_back(static_cast<char>(i * 37 + i / 7));
    const struct {
        const char* why;
        std::vector<size_t> pieces;   // lengths; the rest of the content is the last piece
    } cases[] = {
        {"one piece", {}},
        {"words", {4, 8, 400}},
        {"a byte at a time at first", {1, 1, 1, 1, 1, 1, 1}},
        {"pieces that split words", {3, 5, 2, 7, 1, 501}},
        {"empty pieces between", {0, 3, 0, 0, 6}},
    };
    for (const auto& c : cases) {
        for (const size_t length : {size_t(1000), size_t(999), size_t(997)}) {
            ChecksumStream sum(length);
            KUtils::ErrorRecord* error = nullptr;
            size_t done = 0;
            for (const size_t piece : c.pieces) {
                uint32_t written = 0;
                ASSERT_EQ(sum.Write(error, content.data() + done, static_cast<uint32_t>(piece), written), nullptr);
                EXPECT_EQ(written, piece);
                done += piece;
            }
            uint32_t written = 0;
            sum.Write(error, content.data() + done, static_cast<uint32_t>(length - done), written);
            EXPECT_EQ(sum.value(), BackupFileChecksum::of(content.data(), length)) << c.why << ", " << length;
        }
    }
}

} // namespace
