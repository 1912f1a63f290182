#include "core/QuickSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

TEST(QuickSort, SortsByKeyWithPayloadsAttached) {
    KUtils::SortPair pairs[] = {{5, 50}, {1, 10}, {4, 40}, {1, 11}};
    KUtils::quickSort(pairs, 0, 3);
    EXPECT_EQ(pairs[0].key, 1);
    EXPECT_EQ(pairs[1].key, 1);
    EXPECT_EQ(pairs[2].key, 4);
    EXPECT_EQ(pairs[3].key, 5);
    EXPECT_EQ(pairs[2].value, 40);
    EXPECT_EQ(pairs[3].value, 50);
}

TEST(QuickSort, MatchesAReferenceSortOnManyShapes) {
    std::mt19937_64 random(7);
    for (int size : {0, 1, 2, 10, 11, 12, 50, 1000, 5000}) {
        for (int shape = 0; shape < 4; ++shape) {
            std::vector<KUtils::SortPair> pairs(static_cast<size_t>(size));
            for (int i = 0; i < size; ++i) {
                int64_t key = static_cast<int64_t>(random() % 1000) - 500;
                if (shape == 1) key = i;                  // sorted
                if (shape == 2) key = size - i;           // reversed
                if (shape == 3) key = i % 3;              // many equal keys
                pairs[static_cast<size_t>(i)] = {key, key * 7};
            }
            std::vector<int64_t> expected;
            for (const auto& pair : pairs)
                expected.push_back(pair.key);
            std::sort(expected.begin(), expected.end());
            if (size > 0)
                KUtils::quickSort(pairs.data(), 0, size - 1);
            for (int i = 0; i < size; ++i) {
                ASSERT_EQ(pairs[static_cast<size_t>(i)].key, expected[static_cast<size_t>(i)]) << size << "/" << shape;
                ASSERT_EQ(pairs[static_cast<size_t>(i)].value, pairs[static_cast<size_t>(i)].key * 7);
            }
        }
    }
}
