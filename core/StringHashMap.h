// StringHashMap: the program's text-keyed hash table. Open addressing with lookup3 hashes, linear
// probing inside a bounded neighbourhood (the probe limit) of each entry's home slot, and a displacement
// step that moves entries closer so that every entry stays within that neighbourhood. Keys are owned
// copies; the table never shrinks. StringHashTable<Value> serves the other value kinds (colour values,
// variable records); StringHashMap maps texts to PString handles.
//
//   StringHashMap map(10, 0.8f, 0.25f);
//   map.insert("name", value);                        // value's count raised; an existing key keeps its value
//   uint32_t slot = map.find("name");
//   if (slot != map.capacity) use(map.slots[slot].value);
#pragma once

#include <cstdint>
#include <cstring>
#include <new>

#include "core/GrowableArray.h"
#include "core/Lookup3.h"
#include "core/Memory.h"
#include "core/PString.h"

namespace KUtils::HashTableDetail {

// 8, doubled while capacity x requested grow limit is below the expected count.
uint32_t initialCapacity(uint32_t expectedCount, float requestedGrowLimit);
// The smallest power of two of at least 8 that is not below `wanted` (0 when none fits 32 bits).
uint32_t roundCapacity(uint64_t wanted);
// True when slot `target` lies less than `probeLimit` slots after `home`, counting around the end.
bool liesWithin(uint32_t home, uint32_t target, uint32_t probeLimit, uint32_t capacity);
// An owned copy of a key (plain allocation), or null when memory ran out.
char* copyKey(const char* key);

} // namespace KUtils::HashTableDetail

template <class Value>
class StringHashTable {
public:
    using Traits = ArrayElementTraits<Value>;

    struct Slot {
        char* key = nullptr;  // null: empty
        uint32_t hash = 0;
        Value value{};
    };

    // Where insert left a key: the slot index (the capacity when nothing could be stored) and whether
    // the given value went in (false: the key was there already, or memory ran out).
    struct Position {
        StringHashTable* table;
        uint32_t index;
        bool inserted;
    };

    static constexpr uint32_t kInitialProbeLimit = 4;
    static constexpr uint32_t kProbeLimitStep = 4;
    static constexpr uint32_t kProbeLimitBeforeGrowing = 32;
    static constexpr float kMaxGrowLimit = 0.85f;

    Slot* slots = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
    uint32_t probeLimit = kInitialProbeLimit;
    float shrinkLimit = 0.0f;
    float growLimit = 0.0f;
    uint32_t expectedCount = 0;

    StringHashTable(uint32_t expected, float requestedGrowLimit, float requestedShrinkLimit)
        : expectedCount(expected) {
        growLimit = requestedGrowLimit < kMaxGrowLimit ? requestedGrowLimit : kMaxGrowLimit;
        const float shrinkFromGrow = requestedGrowLimit * 0.4f;
        shrinkLimit = shrinkFromGrow < requestedShrinkLimit ? shrinkFromGrow : requestedShrinkLimit;
        capacity = KUtils::HashTableDetail::initialCapacity(expected, requestedGrowLimit);
        slots = new (std::nothrow) Slot[capacity]();
    }
    StringHashTable(const StringHashTable& other) { copyFrom(other); }
    StringHashTable& operator=(const StringHashTable& other) {
        if (this != &other) {
            destroySlots();
            copyFrom(other);
        }
        return *this;
    }
    ~StringHashTable() { destroySlots(); }

    bool isOccupied(uint32_t index) const { return index < capacity && slots && slots[index].key; }

    // Slot index of the key, or the capacity when it is absent.
    uint32_t find(const char* key) const {
        if (!key || !slots)
            return capacity;
        const uint32_t hash = KUtils::lookup3Hash(key, std::strlen(key));
        const uint32_t mask = capacity - 1;
        for (uint32_t step = 0, i = hash & mask; step < probeLimit && step < capacity; ++step, i = (i + 1) & mask) {
            const Slot& slot = slots[i];
            if (!slot.key)
                break;
            if (slot.hash == hash && std::strcmp(slot.key, key) == 0)
                return i;
        }
        return capacity;
    }

    // Stores a copy of the key with the value; a key already present keeps its entry and value.
    Position insert(const char* key, const Value& value) {
        if (!key)
            return {this, capacity, false};
        const uint32_t hash = KUtils::lookup3Hash(key, std::strlen(key));
        for (;;) {
            if (!slots || static_cast<float>(count) / static_cast<float>(capacity) > growLimit)
                rehash(capacity * 2);
            if (!slots || count >= capacity)
                return {this, capacity, false};
            const uint32_t found = find(key);
            if (found != capacity)
                return {this, found, false};
            const uint32_t mask = capacity - 1;
            const uint32_t home = hash & mask;
            uint32_t distance = distanceToFreeSlot(home);
            bool grown = false;
            while (distance >= probeLimit) {
                if (moveCloser(home, distance))
                    continue;
                if (probeLimit >= kProbeLimitBeforeGrowing && 2 * count >= capacity && rehash(capacity * 2)) {
                    grown = true;
                    break;
                }
                probeLimit += kProbeLimitStep;
            }
            if (grown)
                continue;
            Slot& slot = slots[(home + distance) & mask];
            slot.key = KUtils::HashTableDetail::copyKey(key);
            if (!slot.key)
                return {this, capacity, false};
            slot.hash = hash;
            Traits::copy(slot.value, value);
            ++count;
            return {this, (home + distance) & mask, true};
        }
    }

    // Moves every entry into a table of `newCapacity` slots (a power of two above the count). False when
    // the block cannot be allocated or would not hold the entries; the table is then unchanged.
    bool rehash(uint32_t newCapacity) {
        const uint32_t rounded = KUtils::HashTableDetail::roundCapacity(newCapacity);
        if (rounded == 0 || rounded <= count)
            return false;
        Slot* fresh = new (std::nothrow) Slot[rounded]();
        if (!fresh)
            return false;
        Slot* old = slots;
        const uint32_t oldCapacity = old ? capacity : 0;
        slots = fresh;
        capacity = rounded;
        probeLimit = kInitialProbeLimit;
        for (uint32_t i = 0; i < oldCapacity; ++i) {
            if (old[i].key)
                placeMoved(old[i]);
        }
        delete[] old;
        return true;
    }

    // The displacement step: the free slot at `distance` from `home` takes the farthest entry before it
    // that may live there; the freed slot is then nearer home. False when no entry may move.
    bool moveCloser(uint32_t home, uint32_t& distance) {
        const uint32_t mask = capacity - 1;
        const uint32_t freeSlot = (home + distance) & mask;
        for (uint32_t j = 0; j < probeLimit; ++j) {
            const uint32_t candidate = (freeSlot - probeLimit + j) & mask;
            Slot& moving = slots[candidate];
            if (!moving.key)
                continue;
            if (!KUtils::HashTableDetail::liesWithin(moving.hash & mask, freeSlot, probeLimit, capacity))
                continue;
            Slot& target = slots[freeSlot];
            target.key = moving.key;
            target.hash = moving.hash;
            Traits::move(target.value, moving.value);
            moving.key = nullptr;
            distance = distance - probeLimit + j;
            return true;
        }
        return false;
    }

private:
    // Slots from home up to the first empty one, going on around the end; the capacity when full.
    uint32_t distanceToFreeSlot(uint32_t home) const {
        const uint32_t mask = capacity - 1;
        uint32_t distance = 0;
        while (distance < capacity && slots[(home + distance) & mask].key)
            ++distance;
        return distance;
    }

    // Places an entry taken from an old block; a rehash never starts another one.
    void placeMoved(Slot& entry) {
        const uint32_t mask = capacity - 1;
        const uint32_t home = entry.hash & mask;
        uint32_t distance = distanceToFreeSlot(home);
        while (distance >= probeLimit) {
            if (!moveCloser(home, distance))
                probeLimit += kProbeLimitStep;
        }
        Slot& target = slots[(home + distance) & mask];
        target.key = entry.key;
        target.hash = entry.hash;
        Traits::move(target.value, entry.value);
        entry.key = nullptr;
    }

    void destroySlots() {
        if (slots) {
            for (uint32_t i = 0; i < capacity; ++i) {
                KUtils::memFree(slots[i].key);
                slots[i].key = nullptr;
                Traits::destroy(slots[i].value);
            }
        }
        delete[] slots;
        slots = nullptr;
        count = 0;
    }

    void copyFrom(const StringHashTable& other) {
        capacity = other.capacity;
        count = 0;
        probeLimit = other.probeLimit;
        shrinkLimit = other.shrinkLimit;
        growLimit = other.growLimit;
        expectedCount = other.expectedCount;
        slots = other.slots ? new (std::nothrow) Slot[capacity]() : nullptr;
        if (!slots)
            return;
        for (uint32_t i = 0; i < capacity; ++i) {
            if (!other.slots[i].key)
                continue;
            slots[i].key = KUtils::HashTableDetail::copyKey(other.slots[i].key);
            if (!slots[i].key)
                continue;
            slots[i].hash = other.slots[i].hash;
            Traits::copy(slots[i].value, other.slots[i].value);
            ++count;
        }
    }
};

// The utility layer's map from texts to PString handles; each stored value holds one count.
using StringHashMap = StringHashTable<PString*>;
