#include "tools/pack/PayloadPresence.h"

#include <algorithm>
#include <cstring>

#include "core/Pxml.h"
#include "core/SystemUtilsFiles.h"
#include "tools/pack/FolderPackage.h"

namespace Pack {

namespace {

bool namesPayloadFile(const PXMLTag& tag) {
    return tag.text && *tag.text && tag.name &&
           (std::strcmp(tag.name, "FN") == 0 || std::strcmp(tag.name, "InstallationBinary") == 0);
}

} // namespace

PayloadPresence::PayloadPresence(const PXML& document, const std::string& folder)
    : document_(document), folder_(folder) {
    if (folder_.empty())
        return;
    for (int32_t tag = 0; tag < document.getTagCount(); ++tag) {
        if (namesPayloadFile(document.tags[tag]))
            tags_.push_back(tag);
    }
    found_.assign(tags_.size(), 0);
    taskDone_.assign((tags_.size() + kTagsPerTask - 1) / kTagsPerTask, 0);
    queue_ = std::make_unique<WorkQueue>(WorkQueue::automaticThreads(kMostThreads), 0);
    for (std::size_t first = 0; first < tags_.size(); first += kTagsPerTask) {
        const std::size_t end = std::min(tags_.size(), first + kTagsPerTask);
        queue_->submit([this, first, end] { lookUp(first, end); }, 0);
    }
}

PayloadPresence::~PayloadPresence() = default;

void PayloadPresence::lookUp(std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
        const std::string path = joinPath(folder_, document_.tags[tags_[i]].text);
        found_[i] = KUtils::fileExists(path.c_str()) ? 1 : 0;
    }
    std::lock_guard<std::mutex> guard(lock_);
    taskDone_[first / kTagsPerTask] = 1;
    answered_.notify_all();
}

std::optional<bool> PayloadPresence::present(int32_t tag) {
    const auto at = std::lower_bound(tags_.begin(), tags_.end(), tag);
    if (at == tags_.end() || *at != tag)
        return std::nullopt;
    const std::size_t position = static_cast<std::size_t>(at - tags_.begin());
    std::unique_lock<std::mutex> guard(lock_);
    answered_.wait(guard, [&] { return taskDone_[position / kTagsPerTask] != 0; });
    return found_[position] != 0;
}

} // namespace Pack
