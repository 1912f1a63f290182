/*
 * Stores attribute names and values as copies in a chain of memory blocks and keeps pointers to
 * them in an ordered array. append copies the texts first and adds the entry last, so a failure on
 * the way leaves the entries as they were. Lookups walk the array from its end, so the last of
 * several equal names wins. Blocks never move and are freed only with the pool, so the stored
 * pointers hold as long as the list.
 */
#include "core/PxmlAttributes.h"

#include <cstring>

#include "core/Memory.h"

namespace {

// Each block starts with the address of the next block of the chain.
constexpr size_t kBlockHeader = sizeof(char*);

char* nextBlock(const char* block) {
    char* next = nullptr;
    std::memcpy(&next, block, sizeof next);
    return next;
}

void linkBlock(char* block, char* next) { std::memcpy(block, &next, sizeof next); }

} // namespace

PXMLStringPool::~PXMLStringPool() {
    for (char* block = chain_; block;) {
        // The link lies inside the block, so it must be read before the block is freed.
        char* next = nextBlock(block);
        KUtils::memFree(block);
        block = next;
    }
}

char* PXMLStringPool::addBlock(size_t size, bool aside) {
    char* block = static_cast<char*>(KUtils::memAlloc(kBlockHeader + size));
    if (!block)
        return nullptr;
    // A block set aside goes second in the chain, which keeps the current block's free bytes
    // usable: adding X to A, B gives A, X, B.
    if (aside && chain_) {
        linkBlock(block, nextBlock(chain_));
        linkBlock(chain_, block);
    } else {
        linkBlock(block, chain_);
        chain_ = block;
        blockSize_ = size;
        // A block set aside while there is no current one is full from the start.
        usedInBlock_ = aside ? size : 0;
    }
    ++blockCount_;
    return block + kBlockHeader;
}

bool PXMLStringPool::reserve(size_t bytes) {
    // With 64 bytes in the block and 50 used, a request for 20 does not fit the remaining 14: a
    // new block of 20 starts and the 14 stay unused.
    if (bytes == 0 || (chain_ && blockSize_ - usedInBlock_ >= bytes))
        return true;
    if (bytes >= SIZE_MAX / 2)
        return false;
    return addBlock(bytes, false) != nullptr;
}

char* PXMLStringPool::copy(const char* bytes, size_t length) {
    if (length >= SIZE_MAX / 2)
        return nullptr;
    // The NUL counts towards the limit: if the current block lacks room, a text of 255 bytes
    // starts an ordinary block, while one of 256 needs 257 and is set aside.
    const size_t size = length + 1;
    char* target = nullptr;
    if (chain_ && blockSize_ - usedInBlock_ >= size) {
        target = chain_ + kBlockHeader + usedInBlock_;
        usedInBlock_ += size;
    } else if (size > kBlockSize) {
        target = addBlock(size, true);
    } else {
        target = addBlock(kBlockSize, false);
        if (target)
            usedInBlock_ = size;
    }
    if (!target)
        return nullptr;
    if (length > 0)
        std::memcpy(target, bytes, length);
    target[length] = '\0';
    return target;
}

bool PXMLAttributeList::reserve(int32_t count, size_t bytes) {
    // Compared by subtraction, because the sum of the two counts could overflow.
    if (count < 0 || entries.count > INT32_MAX - count)
        return false;
    return entries.reserve(entries.count + count) && pool.reserve(bytes);
}

bool PXMLAttributeList::append(const char* name, size_t nameLength, const char* value, size_t valueLength) {
    const char* nameCopy = pool.copy(name, nameLength);
    if (!nameCopy)
        return false;
    const char* valueCopy = nullptr;
    if (value) {
        valueCopy = pool.copy(value, valueLength);
        if (!valueCopy)
            return false;
    }
    if (!entries.setCount(entries.count + 1))
        return false;
    // The entry keeps the address of this list's pool, which stays right because the list can be
    // neither copied nor moved.
    entries[entries.count - 1] = PXMLAttribute{nameCopy, valueCopy, &pool};
    return true;
}

bool PXMLAttributeList::append(const char* name, const char* value) {
    if (!name)
        return false;
    return append(name, std::strlen(name), value, value ? std::strlen(value) : 0);
}

int32_t PXMLAttributeList::findLastIndex(const char* name) const {
    if (!name)
        return -1;
    for (int32_t i = entries.count - 1; i >= 0; --i) {
        if (std::strcmp(entries[i].name, name) == 0)
            return i;
    }
    return -1;
}

const char* PXMLAttributeList::findLast(const char* name) const {
    const int32_t index = findLastIndex(name);
    return index < 0 ? nullptr : entries[index].value;
}

bool PXMLAttributeList::setValue(int32_t index, const char* value) {
    if (index < 0 || index >= entries.count)
        return false;
    if (!value) {
        entries[index].value = nullptr;
        return true;
    }
    // Copied before the entry changes, so a failure keeps the old value.
    const char* copy = pool.copy(value, std::strlen(value));
    if (!copy)
        return false;
    entries[index].value = copy;
    return true;
}
