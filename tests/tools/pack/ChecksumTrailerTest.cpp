/*
 * Appends each kind of trailer to a byte buffer and has PackCheck::checkTrailer confirm it, then
 * asks for trailers over empty ranges and expects a refusal that leaves the size alone.
 */
#include "tools/pack/ChecksumTrailer.h"

#include "tests/tools/pack/PackageChecker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using PackCheck::Bytes;

TEST(ChecksumTrailer, TrailerCoversItsKindsRange) {
    struct Case {
        Pack::TrailerKind kind;
        const char* marker;
    };
    for (const Case c : {Case{Pack::TrailerKind::Md5Sum, "MD5SUM: "}, Case{Pack::TrailerKind::V2Sum, "v2sum: "},
                         Case{Pack::TrailerKind::V3Sum, "v3sum: "}}) {
        Bytes file(9000);
        for (std::size_t i = 0; i < file.size(); ++i) {
            // Mixing in the high byte makes neighbouring 256-byte blocks differ (offsets 0 and 256
            // hold 0 and 1), so a range that starts one block off covers other bytes.
            file[i] = uint8_t(i ^ (i >> 8));
        }
        std::string error;
        ASSERT_TRUE(Pack::appendChecksumTrailer(file, c.kind, 7000, error)) << error;
        std::string marker;
        EXPECT_TRUE(PackCheck::checkTrailer(file, 9000, 7000, marker, error)) << error;
        EXPECT_EQ(marker, c.marker);
        // The trailer is the marker and 16 bytes: 9024 in all for "MD5SUM: ", 9023 for the others.
        EXPECT_EQ(file.size(), 9000 + marker.size() + 16);
    }
}

TEST(ChecksumTrailer, EmptyRangeIsRefused) {
    struct Case {
        Pack::TrailerKind kind;
        std::size_t fileSize;
        uint64_t packageOffset;
    };
    for (const Case c : {Case{Pack::TrailerKind::V2Sum, 5000, 0}, Case{Pack::TrailerKind::V3Sum, 300, 300},
                         Case{Pack::TrailerKind::Md5Sum, 0, 0}}) {
        Bytes file(c.fileSize, 1);
        std::string error;
        EXPECT_FALSE(Pack::appendChecksumTrailer(file, c.kind, c.packageOffset, error));
        EXPECT_THAT(error, testing::HasSubstr("trailer needs bytes after"));
        EXPECT_EQ(file.size(), c.fileSize);
    }
}

} // namespace
