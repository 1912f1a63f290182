// HeapText: a NUL-terminated text in a block of the program's allocator (KUtils::memAlloc) that grows by
// a quarter at a time and reports a failed allocation instead of ending the program. The RTF reader and
// its word wrap write their output into one; the reader hands the block out as its result.
//
//   HeapText text;
//   if (!text.reserve(1000) || !text.append("abc", 3)) { /* allocation failed */ }
//   const char* result = text.data();
#pragma once

#include <cstdint>

class HeapText {
public:
    // The largest capacity, terminator included: lengths are 32-bit.
    static constexpr int64_t kMaxCapacity = INT32_MAX;

    HeapText() = default;
    HeapText(const HeapText&) = delete;
    HeapText& operator=(const HeapText&) = delete;
    ~HeapText();

    // Frees the block; the text is then none (null data, length and capacity 0).
    void free() noexcept;
    // Replaces the block by an empty text of the given capacity (at least 1, at most kMaxCapacity).
    bool reserve(int64_t capacity) noexcept;
    // Appends bytes, growing the block to 1.25 times its capacity until they fit; false (text
    // unchanged) when the block cannot grow.
    bool append(const char* bytes, int64_t count) noexcept;
    bool appendRepeated(char character, int64_t count) noexcept;
    // Moves the other's block into this one (freeing this one's); the other is left empty.
    void takeFrom(HeapText& other) noexcept;

    const char* data() const noexcept { return data_; }
    int32_t length() const noexcept { return length_; }
    int32_t capacity() const noexcept { return capacity_; }

private:
    bool makeRoom(int64_t count) noexcept;

    char* data_ = nullptr;
    int32_t length_ = 0;
    int32_t capacity_ = 0;
};
