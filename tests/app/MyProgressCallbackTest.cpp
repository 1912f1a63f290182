#include "app/MyProgressCallback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> takeLines(MyProgressCallback& callback) {
    std::vector<std::string> lines;
    DownloadMessageQueue::Entry* entries = callback.takeMessages();
    for (auto* entry = entries; entry; entry = entry->next)
        lines.push_back(std::to_string(entry->code) + " " + PString::text(entry->text));
    callback.recycleMessages(entries);
    return lines;
}

TEST(MyProgressCallback, TotalsBelowOneAreTakenAsOne) {
    KUtils::AutoResetEvent event;
    MyProgressCallback callback(event);
    EXPECT_EQ(callback.getTotal(), 1);
    callback.setTotal(0);
    EXPECT_EQ(callback.getTotal(), 1);
    PString* text = nullptr;
    PString::assign(text, "");
    callback.beginStage(text, -5, 2);
    EXPECT_EQ(callback.getTotal(), 1);
    EXPECT_EQ(callback.getDone(), 2u);
    EXPECT_TRUE(callback.isStageActive());
    PString::release(text);
    EXPECT_TRUE(takeLines(callback).empty()) << "an empty stage text logs nothing";
}

TEST(MyProgressCallback, LinesAreQueuedInArrivalOrderWithoutTheirLineEnds) {
    KUtils::AutoResetEvent event;
    MyProgressCallback callback(event);
    PString* text = nullptr;
    PString::assign(text, "Fetching");
    callback.beginStage(text, 10, 0);
    PString::release(text);
    callback.logMessage(0, "failed %d times\r\n", 3);
    callback.endStage();
    callback.info("%s", "plain");
    EXPECT_TRUE(event.wait(0)) << "each change sets the progress event";
    EXPECT_EQ(takeLines(callback), (std::vector<std::string>{"20000 Fetching...", "0 failed 3 times",
                                                             "20000 Fetching...: done", "20000 plain"}));
    EXPECT_TRUE(takeLines(callback).empty());
}

TEST(MyProgressCallback, ResetClearsTheStateOfTheLastDownload) {
    KUtils::AutoResetEvent event;
    MyProgressCallback callback(event);
    PString* text = nullptr;
    PString::assign(text, "Fetching");
    callback.setStatusText(text);
    PString::release(text);
    callback.setAborted(1);
    callback.setDone(5);
    callback.setTotal(9);
    EXPECT_EQ(callback.isAborted(), 1u);
    callback.reset();
    EXPECT_EQ(callback.isAborted(), 0u);
    EXPECT_EQ(callback.getDone(), 0u);
    EXPECT_EQ(callback.getTotal(), 1);
    EXPECT_FALSE(callback.isStageActive());
    EXPECT_EQ(callback.copyStatusText(), nullptr);
}

} // namespace
