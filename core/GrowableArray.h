// The program's growable array: a count, a growth step, a capacity and one block of elements.
// PStringArray, PIntArray, TextItemArray and the record lists of the installation model are instances.
// Growth never shrinks; slots between count and capacity keep what they held until a growth copies
// over them or the array is destroyed.
//
//   PIntArray positions(32);
//   if (!positions.setCount(positions.count + 1)) return -1;   // allocation failed, array unchanged
//   positions[positions.count - 1] = offset;
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

// How elements move between blocks. Elements that are class types copy, move and destroy themselves;
// raw handles specialise this (see PString.h).
template <class T>
struct ArrayElementTraits {
    static void copy(T& target, const T& source) { target = source; }
    static void move(T& target, T& source) { target = std::move(source); }
    static void destroy(T&) {}
};

// The capacity the resize rule gives for a new count above the present capacity, or -1 when it does
// not fit a signed 32-bit count. A positive step gives the next multiple of the step strictly above
// the count (100 with step 100 gives 200); otherwise an empty array takes the count exactly and a used
// one doubles until the count fits.
constexpr int64_t growableArrayCapacity(int32_t capacity, int32_t step, int32_t newCount, bool exact) {
    int64_t wanted = newCount;
    if (!exact) {
        if (step > 0) {
            wanted = int64_t{newCount} + step - newCount % step;
        } else if (capacity >= 1) {
            wanted = capacity;
            while (wanted < newCount)
                wanted *= 2;
        }
    }
    return wanted > INT32_MAX ? -1 : wanted;
}

template <class T>
class GrowableArray {
public:
    using Traits = ArrayElementTraits<T>;

    int32_t count = 0;
    int32_t growthStep = 0;
    int32_t capacity = 0;
    T* items = nullptr;

    explicit GrowableArray(int32_t step = 0) noexcept : growthStep(step) {}

    // A copy holds the used elements (handles with their counts raised) in a block of exactly that size;
    // it is empty when that block cannot be allocated.
    GrowableArray(const GrowableArray& other) : growthStep(other.growthStep) { copyFrom(other); }
    GrowableArray& operator=(const GrowableArray& other) {
        if (this != &other) {
            destroyItems();
            growthStep = other.growthStep;
            copyFrom(other);
        }
        return *this;
    }
    GrowableArray(GrowableArray&& other) noexcept
        : count(other.count), growthStep(other.growthStep), capacity(other.capacity), items(other.items) {
        other.count = other.capacity = 0;
        other.items = nullptr;
    }
    GrowableArray& operator=(GrowableArray&& other) noexcept {
        if (this != &other) {
            destroyItems();
            count = std::exchange(other.count, 0);
            growthStep = other.growthStep;
            capacity = std::exchange(other.capacity, 0);
            items = std::exchange(other.items, nullptr);
        }
        return *this;
    }
    ~GrowableArray() { destroyItems(); }

    // Sets the count, growing the block by the resize rule when it is too small. New slots hold
    // value-initialised elements (null handles, zero numbers). False when the count is negative or the
    // block cannot be allocated; the array is then unchanged.
    bool setCount(int32_t newCount, bool exact = false) {
        if (newCount < 0)
            return false;
        if (newCount <= capacity) {
            count = newCount;
            return true;
        }
        const int64_t newCapacity = growableArrayCapacity(capacity, growthStep, newCount, exact);
        if (newCapacity < 0)
            return false;
        T* block = new (std::nothrow) T[static_cast<size_t>(newCapacity)]();
        if (!block)
            return false;
        for (int32_t i = 0; i < count; ++i)
            Traits::move(block[i], items[i]);
        destroyBlock();
        items = block;
        capacity = static_cast<int32_t>(newCapacity);
        count = newCount;
        return true;
    }
    bool resize(int32_t newCount, bool exact = false) { return setCount(newCount, exact); }

    // Makes the block hold at least `wanted` elements, growing it to exactly that many when it is
    // smaller; the count stays. For a list whose final size is known before it is filled. False when the
    // block cannot be allocated; the array is then unchanged.
    bool reserve(int32_t wanted) {
        if (wanted <= capacity)
            return true;
        const int32_t kept = count;
        if (!setCount(wanted, true))
            return false;
        count = kept;
        return true;
    }

    // Releases every slot up to the capacity and frees the block; the growth step is kept.
    void destroyItems() {
        destroyBlock();
        items = nullptr;
        count = capacity = 0;
    }

    T& operator[](int32_t index) { return items[index]; }
    const T& operator[](int32_t index) const { return items[index]; }
    T* begin() { return items; }
    T* end() { return items + count; }
    const T* begin() const { return items; }
    const T* end() const { return items + count; }

private:
    void destroyBlock() {
        for (int32_t i = 0; i < capacity; ++i)
            Traits::destroy(items[i]);
        delete[] items;
    }

    void copyFrom(const GrowableArray& other) {
        count = capacity = 0;
        items = nullptr;
        if (other.count < 1)
            return;
        T* block = new (std::nothrow) T[static_cast<size_t>(other.count)]();
        if (!block)
            return;
        for (int32_t i = 0; i < other.count; ++i)
            Traits::copy(block[i], other.items[i]);
        items = block;
        capacity = count = other.count;
    }
};

// Arrays of pointers (owned or borrowed as their owner says); new slots are null.
template <class T>
using PtrArray = GrowableArray<T*>;
