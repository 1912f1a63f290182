// Whether the payload folder holds the files that a description's FN and InstallationBinary elements
// name, looked up on worker threads from the moment it is made while the description check's other rules
// run on; asking for one element waits for that element's answer only. A description of 100,000 files
// asks for 100,000 paths, each resolved component by component as Windows resolves it.
//
//   Pack::PayloadPresence payload(document, "C:\\project\\payload");
//   ...                                             // other rules
//   if (payload.present(tag) == false) ...          // nullopt: an element it does not look up
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/pack/WorkQueue.h"

class PXML;

namespace Pack {

class PayloadPresence {
public:
    static constexpr std::size_t kTagsPerTask = 256;
    static constexpr uint32_t kMostThreads = 16;

    // `document` must stay as it is while this lives. An empty folder looks nothing up.
    PayloadPresence(const PXML& document, const std::string& folder);
    // Waits for the lookups still running.
    ~PayloadPresence();
    PayloadPresence(const PayloadPresence&) = delete;
    PayloadPresence& operator=(const PayloadPresence&) = delete;

    // Whether the file that the element's text names lies in the payload; empty for a tag that is not a
    // looked-up element (not FN or InstallationBinary, no text, or no folder).
    std::optional<bool> present(int32_t tag);

private:
    void lookUp(std::size_t first, std::size_t end);

    const PXML& document_;
    std::string folder_;
    std::vector<int32_t> tags_;        // the elements looked up, in table order
    std::vector<char> found_;          // by position in tags_
    std::vector<char> taskDone_;       // by task: tags_[task * kTagsPerTask...] answered
    std::mutex lock_;
    std::condition_variable answered_;
    std::unique_ptr<WorkQueue> queue_; // last: it waits for its tasks before the rest goes
};

} // namespace Pack
