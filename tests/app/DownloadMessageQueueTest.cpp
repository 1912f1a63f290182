/*
 * Checks that the queue keeps the order of its lines, takes over their text and reuses its memory.
 * Lines are pushed, taken out as one linked list and handed back with recycle(), which is what
 * lets later rounds do without new blocks.
 */
#include "app/DownloadMessageQueue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void pushLines(DownloadMessageQueue& queue, int count) {
    for (int i = 0; i < count; ++i) {
        PString* text = nullptr;
        PString::assign(text, std::to_string(i).c_str());
        queue.push(uint32_t(i), text);
        ASSERT_EQ(text, nullptr) << "the entry takes the text";
    }
}

TEST(DownloadMessageQueue, LinesComeOutOldestFirstAndEntriesAreReused) {
    DownloadMessageQueue queue;
    pushLines(queue, 1500);
    EXPECT_EQ(queue.queuedCount(), 1500);
    // Measured after the first full round; later rounds of the same size must not exceed it.
    const size_t pool = queue.poolBytes();
    DownloadMessageQueue::Entry* lines = queue.takeAll();
    int expected = 0;
    for (auto* line = lines; line; line = line->next, ++expected)
        ASSERT_EQ(PString::text(line->text), std::to_string(expected));
    EXPECT_EQ(expected, 1500);
    EXPECT_EQ(queue.queuedCount(), 0);
    queue.recycle(lines);
    // The blocks of the first round serve the next ones: the pool does not grow.
    for (int round = 0; round < 3; ++round) {
        pushLines(queue, 1500);
        queue.recycle(queue.takeAll());
    }
    EXPECT_EQ(queue.poolBytes(), pool);
    // Recycling keeps the blocks, clear() gives them up.
    queue.clear();
    EXPECT_EQ(queue.poolBytes(), 0u);
    EXPECT_EQ(queue.takeAll(), nullptr);
}

} // namespace
