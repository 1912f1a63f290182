#include "tools/pack/PayloadPresence.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/Pxml.h"
#include "core/SystemUtilsFiles.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "tools/pack/FolderPackage.h"

namespace Pack {

namespace {

bool namesPayloadFile(const PXMLTag& tag) {
    return tag.text && *tag.text && tag.name &&
           (std::strcmp(tag.name, "FN") == 0 || std::strcmp(tag.name, "InstallationBinary") == 0);
}

// A name that a folder's listing answers for as the path's own resolution would: not empty, not "." or
// "..", no character that a Windows name cannot hold, no dot or space at its end (which Windows drops).
bool isPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.back() == '.' || name.back() == ' ')
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 32 || std::strchr("<>:\"|?*", c) != nullptr;
    });
}

// The folder part and the name of a relative path whose every component is plain; false for any other.
bool splitPlainPath(std::string_view path, std::string& folder, std::string_view& name) {
    folder.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find_first_of("/\\", start);
        const std::string_view component = path.substr(start, end == std::string_view::npos ? end : end - start);
        if (!isPlainName(component))
            return false;
        if (end == std::string_view::npos) {
            name = component;
            return true;
        }
        if (!folder.empty())
            folder += '\\';
        folder.append(component);
        start = end + 1;
    }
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

std::shared_ptr<const PayloadPresence::Listing> PayloadPresence::listing(const std::string& folder) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (const auto known = listings_.find(folder); known != listings_.end())
            return known->second;
    }
    auto made = std::make_shared<Listing>();
    std::vector<Platform::DirectoryEntry> entries;
    const std::string path = folder.empty() ? folder_ : joinPath(folder_, folder);
    // A folder that cannot be listed lists nothing: each of its files is then looked up on its own.
    if (Platform::listDirectory(path, "*", entries) != 0)
        entries.clear();
    for (const Platform::DirectoryEntry& entry : entries) {
        const bool link = (entry.info.attributes & Platform::kFileAttributeReparsePoint) != 0;
        made->links[Platform::fileNameKey(entry.name)] = link;
    }
    std::lock_guard<std::mutex> guard(lock_);
    return listings_.emplace(folder, std::move(made)).first->second;
}

bool PayloadPresence::isPresent(const char* text) {
    std::string folder;
    std::string_view name;
    if (splitPlainPath(text, folder, name)) {
        const std::shared_ptr<const Listing> entries = listing(folder);
        const auto entry = entries->links.find(Platform::fileNameKey(name));
        // A link is left to the path's own resolution, which follows it; so is a name the listing lacks,
        // which that resolution may still find (a short name on Windows) and which is rare: it is an error.
        if (entry != entries->links.end() && !entry->second)
            return true;
    }
    return KUtils::fileExists(joinPath(folder_, text).c_str());
}

void PayloadPresence::lookUp(std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i)
        found_[i] = isPresent(document_.tags[tags_[i]].text) ? 1 : 0;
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
