// The attributes of one XML tag: an ordered list of name and value pairs (names may repeat) whose texts
// live in a per-list string pool, freed with the list and never one by one. Used by
// PXML (core/Pxml.h); callers normally reach attributes through PXML::getAttribute and setAttribute.
//
//   PXMLAttributeList attributes;
//   attributes.append("Name", 4, "Path", 4);
//   const char* value = attributes.findLast("Name");   // "Path"
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/GrowableArray.h"

// Copies of texts in blocks, each block sized to what it holds: a text goes into the current block while
// at least the bytes it needs (its NUL included) are left there, else a new block of 256 bytes is
// started; a text of more than 256 bytes gets a block of exactly its size, kept beside the current one.
// reserve() makes the next block exactly as large as the texts about to be copied, so that the parser
// gives each tag one block of its attributes' own size. The blocks are chained through their first bytes
// and freed with the pool, never one by one.
class PXMLStringPool {
public:
    static constexpr size_t kBlockSize = 256;

    PXMLStringPool() = default;
    PXMLStringPool(const PXMLStringPool&) = delete;
    PXMLStringPool& operator=(const PXMLStringPool&) = delete;
    ~PXMLStringPool();

    // A NUL-terminated copy of `length` bytes; null when memory ran out.
    char* copy(const char* bytes, size_t length);
    // Makes room for texts of `bytes` bytes in all (their NULs included) in the current block, starting
    // a block of exactly that size when it has less left. False when memory ran out.
    bool reserve(size_t bytes);

    int32_t blockCount() const { return blockCount_; }
    size_t usedInCurrentBlock() const { return usedInBlock_; }

private:
    // A new block of `size` bytes chained in; it becomes the current one unless `aside`.
    char* addBlock(size_t size, bool aside);

    char* chain_ = nullptr;        // the current block's header, which links to the other blocks
    size_t blockSize_ = 0;         // bytes of the current block after its header
    size_t usedInBlock_ = 0;       // of which used
    int32_t blockCount_ = 0;
};

struct PXMLAttribute {
    const char* name = nullptr;   // in the pool
    const char* value = nullptr;  // in the pool, or null (set so through PXML::setAttribute)
    PXMLStringPool* pool = nullptr;
};

class PXMLAttributeList {
public:
    // The entries grow by doubling from the count first asked for: a parsed tag's list holds exactly its
    // attributes.
    static constexpr int32_t kGrowthStep = -1;

    PXMLAttributeList() = default;
    PXMLAttributeList(const PXMLAttributeList&) = delete;
    PXMLAttributeList& operator=(const PXMLAttributeList&) = delete;

    int32_t count() const { return entries.count; }
    const PXMLAttribute& operator[](int32_t index) const { return entries[index]; }

    // Appends copies of a name and a value (a null value stays null). False when memory ran out; the list
    // is then unchanged (the pool may keep a copy).
    bool append(const char* name, size_t nameLength, const char* value, size_t valueLength);
    bool append(const char* name, const char* value);
    // Room for `count` more attributes whose names and values take `bytes` bytes (their NULs included),
    // so that appending them allocates nothing more. False when memory ran out.
    bool reserve(int32_t count, size_t bytes);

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
