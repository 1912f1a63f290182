#include "tools/pack/SolidBlob.h"

#include "tests/tools/pack/PackageChecker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using PackCheck::Bytes;

Bytes counting(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = uint8_t(i * 31 + i / 256);
    }
    return bytes;
}

TEST(SolidBlob, StripesTileTheContentsInNearlyEqualParts) {
    struct Case {
        std::size_t total;
        uint32_t stripes;
    };
    for (const Case c : {Case{1, 1}, Case{1000, 1}, Case{1000, 3}, Case{1001, 7}, Case{256, 256}, Case{70001, 256}}) {
        SCOPED_TRACE(std::to_string(c.total) + " bytes in " + std::to_string(c.stripes) + " stripes");
        const Bytes contents = counting(c.total);
        Bytes blob;
        std::string error;
        ASSERT_TRUE(Pack::writeSolidBlob(contents, c.stripes, -1, blob, error)) << error;

        ASSERT_TRUE(PackCheck::isSolidBlob(blob));
        std::vector<PackCheck::Stripe> stripes;
        ASSERT_TRUE(PackCheck::readStripes(blob, stripes, error)) << error;
        ASSERT_EQ(stripes.size(), c.stripes);
        int64_t nextCompressed = int64_t(20 + 32 * c.stripes);
        for (uint32_t i = 0; i < c.stripes; ++i) {
            EXPECT_EQ(stripes[i].uncompressedOffset, int64_t(i * c.total / c.stripes));
            EXPECT_EQ(stripes[i].uncompressedOffset + stripes[i].uncompressedSize,
                      int64_t((i + 1) * c.total / c.stripes));
            EXPECT_EQ(stripes[i].compressedOffset, nextCompressed) << "streams follow the table in stripe order";
            nextCompressed += stripes[i].compressedSize;
        }
        EXPECT_EQ(nextCompressed, int64_t(blob.size()));
        Bytes inflated;
        ASSERT_TRUE(PackCheck::inflateSolid(blob, inflated, error)) << error;
        EXPECT_EQ(inflated, contents);
    }
}

TEST(SolidBlob, StripeCountOutsideItsRangeOrAboveTheContentSizeIsRefused) {
    struct Case {
        std::size_t total;
        uint32_t stripes;
        const char* reason;
    };
    for (const Case c : {Case{1000, 0, "1 to 256 stripes"}, Case{1000, 257, "1 to 256 stripes"},
                         Case{10, 11, "cannot be cut into 11 stripes"}}) {
        Bytes blob;
        std::string error;
        EXPECT_FALSE(Pack::writeSolidBlob(counting(c.total), c.stripes, -1, blob, error));
        EXPECT_THAT(error, testing::HasSubstr(c.reason));
        EXPECT_TRUE(blob.empty());
    }
}

} // namespace
