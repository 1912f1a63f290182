// Whether the payload folder holds the files that a description's FN and InstallationBinary elements
// name, looked up on worker threads from the moment it is made while the description check's other rules
// run on; asking for one element waits for that element's answer only. A description of 100,000 files
// names 100,000 paths: each folder is listed once and its files are found in the listing by the machine's
// comparison of names; a path with an unusual component, a link and a name the listing lacks are resolved
// one by one instead, as Windows resolves them.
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
#include <unordered_map>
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
    // One folder's entries by their folded names, and whether each is a link.
    struct Listing {
        std::unordered_map<std::u32string, bool> links;
    };

    void lookUp(std::size_t first, std::size_t end);
    bool isPresent(const char* text);
    // The listing of a folder below the payload folder ("" for itself, else "a\b"), listed once.
    std::shared_ptr<const Listing> listing(const std::string& folder);

    const PXML& document_;
    std::string folder_;
    std::vector<int32_t> tags_;        // the elements looked up, in table order
    std::vector<char> found_;          // by position in tags_
    std::vector<char> taskDone_;       // by task: tags_[task * kTagsPerTask...] answered
    std::mutex lock_;                  // guards taskDone_ and listings_
    std::condition_variable answered_;
    std::unordered_map<std::string, std::shared_ptr<const Listing>> listings_;
    std::unique_ptr<WorkQueue> queue_; // last: it waits for its tasks before the rest goes
};

} // namespace Pack
