// An in-place quicksort for arrays of (64-bit key, 64-bit payload) pairs, ascending by key; equal keys
// keep no particular order. Small ranges are finished by selection.
//
//   KUtils::SortPair hits[] = {{5, 0}, {1, 1}, {4, 2}};
//   KUtils::quickSort(hits, 0, 2);                      // keys 1, 4, 5
#pragma once

#include <cstdint>
#include <utility>

namespace KUtils {

struct SortPair {
    int64_t key;
    int64_t value;
};

namespace QuickSortDetail {

inline constexpr int64_t kSelectionRange = 10;

inline void selectionSort(SortPair* pairs, int64_t first, int64_t last) {
    for (int64_t i = first; i < last; ++i) {
        int64_t smallest = i;
        for (int64_t j = i + 1; j <= last; ++j)
            if (pairs[j].key < pairs[smallest].key)
                smallest = j;
        std::swap(pairs[i], pairs[smallest]);
    }
}

// Partitions around the middle element and returns the pivot's final place.
inline int64_t partition(SortPair* pairs, int64_t first, int64_t last) {
    std::swap(pairs[first + (last - first) / 2], pairs[last]);
    const int64_t pivot = pairs[last].key;
    int64_t i = first;
    int64_t j = last - 1;
    for (;;) {
        while (pairs[i].key < pivot)
            ++i;
        while (j >= i && pivot < pairs[j].key)
            --j;
        if (i >= j)
            break;
        std::swap(pairs[i], pairs[j]);
        ++i;
        --j;
    }
    std::swap(pairs[i], pairs[last]);
    return i;
}

} // namespace QuickSortDetail

// Sorts pairs[first .. last] (both included); nothing when last <= first.
inline void quickSort(SortPair* pairs, int64_t first, int64_t last) {
    while (last - first >= QuickSortDetail::kSelectionRange) {
        const int64_t middle = QuickSortDetail::partition(pairs, first, last);
        // The smaller side recursively, the larger one in this loop: the depth stays logarithmic.
        if (middle - first < last - middle) {
            quickSort(pairs, first, middle - 1);
            first = middle + 1;
        } else {
            quickSort(pairs, middle + 1, last);
            last = middle - 1;
        }
    }
    if (last > first)
        QuickSortDetail::selectionSort(pairs, first, last);
}

} // namespace KUtils
