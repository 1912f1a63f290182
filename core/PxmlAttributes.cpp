#include "core/PxmlAttributes.h"

#include <cstring>

#include "core/Memory.h"

PXMLStringPool::~PXMLStringPool() {
    for (char* block : blocks_)
        KUtils::memFree(block);
}

bool PXMLStringPool::addBlock(char* block, bool beforeCurrent) {
    if (!blocks_.setCount(blocks_.count + 1))
        return false;
    if (beforeCurrent && currentBlock_) {
        blocks_[blocks_.count - 1] = currentBlock_;
        blocks_[blocks_.count - 2] = block;
    } else {
        blocks_[blocks_.count - 1] = block;
    }
    return true;
}

char* PXMLStringPool::copy(const char* bytes, size_t length) {
    if (length >= SIZE_MAX / 2)
        return nullptr;
    const size_t size = length + 1;
    char* target = nullptr;
    if (size > kBlockSize) {
        target = static_cast<char*>(KUtils::memAlloc(size));
        if (!target)
            return nullptr;
        if (!addBlock(target, true)) {
            KUtils::memFree(target);
            return nullptr;
        }
    } else if (currentBlock_ && kBlockSize - usedInBlock_ > size) {
        target = currentBlock_ + usedInBlock_;
        usedInBlock_ += size;
    } else {
        char* block = static_cast<char*>(KUtils::memAlloc(kBlockSize));
        if (!block)
            return nullptr;
        if (!addBlock(block, false)) {
            KUtils::memFree(block);
            return nullptr;
        }
        currentBlock_ = block;
        usedInBlock_ = size;
        target = block;
    }
    if (length > 0)
        std::memcpy(target, bytes, length);
    target[length] = '\0';
    return target;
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
    const char* copy = pool.copy(value, std::strlen(value));
    if (!copy)
        return false;
    entries[index].value = copy;
    return true;
}
