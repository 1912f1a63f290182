// DownloadMessageQueue: the log lines that the downloader library reports from its thread, kept until the
// download's monitor passes them on. Entries come from blocks of at least 1000 and are reused once taken,
// so that queueing a line allocates only its text. Not locked: its owner (MyProgressCallback) holds its
// critical section around every call.
//
//   queue.push(20000, text);                  // takes the text
//   DownloadMessageQueue::Entry* lines = queue.takeAll();   // oldest first
//   for (auto* line = lines; line; line = line->next) show(line->code, PString::text(line->text));
//   queue.recycle(lines);
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/PString.h"

class DownloadMessageQueue {
public:
    static constexpr int32_t kBlockEntries = 1000;

    struct Entry {
        uint32_t code = 0;
        PString* text = nullptr;
        Entry* next = nullptr;
    };

    DownloadMessageQueue() = default;
    DownloadMessageQueue(const DownloadMessageQueue&) = delete;
    DownloadMessageQueue& operator=(const DownloadMessageQueue&) = delete;
    ~DownloadMessageQueue() { clear(); }

    // Queues a line; the entry takes `text` (the handle becomes null). Throws KUtils::ExceptionMsg
    // "[SequenceDetail::Block] Could not allocate memory" when no entry can be had.
    void push(uint32_t code, PString*& text);
    // Every queued line, oldest first; the queue is empty afterwards. Null when nothing is queued.
    Entry* takeAll();
    // Gives taken entries back (their texts released).
    void recycle(Entry* entries);
    int32_t queuedCount() const { return queued_; }
    size_t poolBytes() const { return poolBytes_; }
    // Releases every text and frees every block.
    void clear();

private:
    struct Block {
        Entry* entries;
        Block* next;
    };

    void addBlock(int32_t count);

    Entry* newest_ = nullptr;  // the queued lines, newest at the head
    Entry* free_ = nullptr;
    int32_t queued_ = 0;
    size_t poolBytes_ = 0;
    Block* blocks_ = nullptr;
};
