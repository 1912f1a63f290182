/*
 * Keeps one heap block with its used length, and sends appended bytes through makeRoom, which
 * enlarges the block before anything is written. reserve must succeed before an append can,
 * because makeRoom refuses to work without a block. Each successful write puts the NUL back after
 * the last character.
 */
#include "document/HeapText.h"

#include <cmath>
#include <cstring>

#include "core/Memory.h"

HeapText::~HeapText() {
    free();
}

void HeapText::free() noexcept {
    KUtils::memFree(data_);
    data_ = nullptr;
    length_ = 0;
    capacity_ = 0;
}

bool HeapText::reserve(int64_t capacity) noexcept {
    // Freed before the range check, so a refused capacity also leaves no text.
    free();
    if (capacity < 1 || capacity > kMaxCapacity)
        return false;
    data_ = static_cast<char*>(KUtils::memAlloc(static_cast<size_t>(capacity)));
    if (!data_)
        return false;
    data_[0] = '\0';
    capacity_ = static_cast<int32_t>(capacity);
    return true;
}

bool HeapText::makeRoom(int64_t count) noexcept {
    if (!data_ || count < 0)
        return false;
    const int64_t needed = int64_t{length_} + count + 1;
    if (needed <= capacity_)
        return true;
    if (needed > kMaxCapacity)
        return false;
    int64_t grown = capacity_;
    // A capacity of 4 that must hold 7 goes 4, 5, 6, 8. From 1 the rounding gives 1 again, so the
    // step of at least 1 is what ends the loop.
    while (grown < needed) {
        const int64_t next = std::llround(static_cast<double>(grown) * 1.25);
        grown = next > grown ? next : grown + 1;
    }
    if (grown > kMaxCapacity)
        grown = kMaxCapacity;
    void* block = KUtils::memRealloc(data_, static_cast<size_t>(grown));
    if (!block)
        return false;
    data_ = static_cast<char*>(block);
    capacity_ = static_cast<int32_t>(grown);
    return true;
}

bool HeapText::append(const char* bytes, int64_t count) noexcept {
    if (count == 0)
        return data_ != nullptr;
    if (!bytes || !makeRoom(count))
        return false;
    std::memcpy(data_ + length_, bytes, static_cast<size_t>(count));
    length_ += static_cast<int32_t>(count);
    data_[length_] = '\0';
    return true;
}

bool HeapText::appendRepeated(char character, int64_t count) noexcept {
    if (count == 0)
        return data_ != nullptr;
    if (!makeRoom(count))
        return false;
    std::memset(data_ + length_, character, static_cast<size_t>(count));
    length_ += static_cast<int32_t>(count);
    data_[length_] = '\0';
    return true;
}

void HeapText::takeFrom(HeapText& other) noexcept {
    if (&other == this)
        return;
    free();
    data_ = other.data_;
    length_ = other.length_;
    capacity_ = other.capacity_;
    // Without this both destructors would free the same block.
    other.data_ = nullptr;
    other.length_ = 0;
    other.capacity_ = 0;
}
