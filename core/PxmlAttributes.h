// The attributes of one XML tag: an ordered list of name and value pairs (names may repeat) whose texts
// live in a per-list string pool of 256-byte blocks, freed with the list and never one by one. Used by
// PXML (core/Pxml.h); callers normally reach attributes through PXML::getAttribute and setAttribute.
//
//   PXMLAttributeList attributes;
//   attributes.append("Name", 4, "Path", 4);
//   const char* value = attributes.findLast("Name");   // "Path"
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/GrowableArray.h"

// Copies of texts in blocks: a text goes into the current 256-byte block while more bytes are left there
// than it needs (its NUL included), else a new block is started; a text of more than 256 bytes gets a block
// of exactly its size, kept before the current one.
class PXMLStringPool {
public:
    static constexpr size_t kBlockSize = 256;

    PXMLStringPool() = default;
    PXMLStringPool(const PXMLStringPool&) = delete;
    PXMLStringPool& operator=(const PXMLStringPool&) = delete;
    ~PXMLStringPool();

    // A NUL-terminated copy of `length` bytes; null when memory ran out.
    char* copy(const char* bytes, size_t length);

    int32_t blockCount() const { return blocks_.count; }
    size_t usedInCurrentBlock() const { return usedInBlock_; }

private:
    bool addBlock(char* block, bool beforeCurrent);

    size_t usedInBlock_ = 0;       // bytes used in the current block
    char* currentBlock_ = nullptr; // the last 256-byte block started, null before the first
    PtrArray<char> blocks_{8};     // every block, the current one last
};

struct PXMLAttribute {
    const char* name = nullptr;   // in the pool
    const char* value = nullptr;  // in the pool, or null (set so through PXML::setAttribute)
    PXMLStringPool* pool = nullptr;
};

class PXMLAttributeList {
public:
    static constexpr int32_t kGrowthStep = 20;

    PXMLAttributeList() = default;
    PXMLAttributeList(const PXMLAttributeList&) = delete;
    PXMLAttributeList& operator=(const PXMLAttributeList&) = delete;

    int32_t count() const { return entries.count; }
    const PXMLAttribute& operator[](int32_t index) const { return entries[index]; }

    // Appends copies of a name and a value (a null value stays null). False when memory ran out; the list
    // is then unchanged (the pool may keep a copy).
    bool append(const char* name, size_t nameLength, const char* value, size_t valueLength);
    bool append(const char* name, const char* value);

    // The index of the last attribute of that name (exact comparison), -1 when none.
    int32_t findLastIndex(const char* name) const;
    // Its value; null when there is none (or it has no value).
    const char* findLast(const char* name) const;

    // Gives attribute `index` a copy of the value (null allowed); the old copy stays in the pool. False
    // when memory ran out or the index is out of range.
    bool setValue(int32_t index, const char* value);

    GrowableArray<PXMLAttribute> entries{kGrowthStep};
    PXMLStringPool pool;
};
