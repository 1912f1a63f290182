/*
 * Moves entries between a list of queued lines and a free list, both linked through the same next
 * field. Memory returns to the system only in clear, so entries from takeAll must be recycled
 * before it and not used after it.
 */
#include "app/DownloadMessageQueue.h"

#include <new>

#include "core/Exceptions.h"

void DownloadMessageQueue::addBlock(int32_t count) {
    const int32_t entries = count > kBlockEntries ? count : kBlockEntries;
    auto* block = new (std::nothrow) Block{new (std::nothrow) Entry[size_t(entries)], blocks_};
    if (!block || !block->entries) {
        delete block;
        // The throw comes before push touches the text, so the caller still owns it.
        throw KUtils::ExceptionMsg("[SequenceDetail::Block] Could not allocate memory");
    }
    blocks_ = block;
    poolBytes_ += sizeof(Block) + sizeof(Entry) * size_t(entries);
    // Every new entry goes to the free list, and push takes the last one first.
    for (int32_t i = 0; i < entries; ++i) {
        block->entries[i].next = free_;
        free_ = &block->entries[i];
    }
}

void DownloadMessageQueue::push(uint32_t code, PString*& text) {
    if (!free_)
        addBlock(1);
    Entry* entry = free_;
    free_ = entry->next;
    entry->code = code;
    entry->text = text;
    text = nullptr;
    entry->next = newest_;
    newest_ = entry;
    ++queued_;
}

DownloadMessageQueue::Entry* DownloadMessageQueue::takeAll() {
    Entry* oldest = nullptr;
    // Moving each head to the front of the result reverses the order: C, B, A becomes A, B, C.
    while (newest_) {
        Entry* entry = newest_;
        newest_ = entry->next;
        entry->next = oldest;
        oldest = entry;
    }
    queued_ = 0;
    return oldest;
}

void DownloadMessageQueue::recycle(Entry* entries) {
    while (entries) {
        Entry* entry = entries;
        entries = entry->next;
        PString::release(entry->text);
        entry->next = free_;
        free_ = entry;
    }
}

void DownloadMessageQueue::clear() {
    recycle(takeAll());
    while (blocks_) {
        Block* block = blocks_;
        blocks_ = block->next;
        delete[] block->entries;
        delete block;
    }
    free_ = nullptr;
    poolBytes_ = 0;
}
