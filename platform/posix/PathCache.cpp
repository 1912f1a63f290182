#include "platform/posix/PathCache.h"

#include "platform/ErrorCodes.h"
#include "platform/posix/Confinement.h"
#include "platform/FileNameCase.h"
#include "platform/posix/HostPath.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace Platform {

namespace {

// Past this many names in all listings together (some 150 bytes each), the listings start afresh; past
// this many mapped or resolved folders, so do those.
constexpr size_t kMaximumCachedNames = 1'000'000;
constexpr size_t kMaximumKnownFolders = 65'536;

// What tells that a folder changed: its identity, its times, its size and its link count. A change
// within one tick of the clock shows in the change time as well, since the host gives a finer time to a
// change that follows a look at the folder.
struct FolderStamp {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
    off_t size = 0;
    nlink_t links = 0;

    bool operator==(const FolderStamp& other) const {
        return device == other.device && inode == other.inode && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec && changed.tv_sec == other.changed.tv_sec &&
               changed.tv_nsec == other.changed.tv_nsec && size == other.size && links == other.links;
    }
};

std::optional<FolderStamp> freshStampOf(const std::string& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    return FolderStamp{status.st_dev, status.st_ino, status.st_mtim, status.st_ctim, status.st_size,
                       status.st_nlink};
}

// What the look under way on this thread saw: a call looks at a handful of folders.
struct LookMemory {
    struct Entry {
        std::string path;
        int error = 0;
        struct stat status {};
    };

    int depth = 0;
    std::vector<std::pair<std::string, std::optional<FolderStamp>>> seen;
    std::vector<Entry> entries;

    std::optional<FolderStamp>* find(const std::string& folder) {
        for (auto& [path, stamp] : seen)
            if (path == folder)
                return &stamp;
        return nullptr;
    }
};

thread_local LookMemory lookMemory;

void forgetLooks() {
    lookMemory.seen.clear();
    lookMemory.entries.clear();
}

// The folder's stamp as the look under way saw it, else as it is now.
std::optional<FolderStamp> stampOf(const std::string& folder) {
    if (lookMemory.depth == 0)
        return freshStampOf(folder);
    if (std::optional<FolderStamp>* seen = lookMemory.find(folder))
        return *seen;
    std::optional<FolderStamp> stamp = freshStampOf(folder);
    lookMemory.seen.emplace_back(folder, stamp);
    return stamp;
}

// stampOf, taken again when what the look saw disagrees with `expected`: the look may be older than a
// change that another thread of this process made and told meanwhile.
std::optional<FolderStamp> stampAgreeingWith(const std::string& folder, const FolderStamp* expected) {
    std::optional<FolderStamp> stamp = stampOf(folder);
    if (lookMemory.depth == 0 || !expected || (stamp && *stamp == *expected))
        return stamp;
    stamp = freshStampOf(folder);
    if (std::optional<FolderStamp>* seen = lookMemory.find(folder))
        *seen = stamp;
    return stamp;
}

} // namespace

PathCache::Look::Look() {
    ++lookMemory.depth;
}

PathCache::Look::~Look() {
    if (--lookMemory.depth == 0)
        forgetLooks();
}

bool PathCache::Look::isExistingFolder(const std::string& folder) {
    return stampOf(folder).has_value();
}

int PathCache::Look::entryStatus(const std::string& path, struct stat& statusOut) {
    if (lookMemory.depth > 0) {
        for (const LookMemory::Entry& entry : lookMemory.entries) {
            if (entry.path == path) {
                statusOut = entry.status;
                return entry.error;
            }
        }
    }
    const int error = ::lstat(path.c_str(), &statusOut) == 0 ? 0 : errno;
    if (lookMemory.depth > 0)
        lookMemory.entries.push_back(LookMemory::Entry{path, error, statusOut});
    return error;
}

struct PathCache::Listing {
    std::mutex lock;
    bool valid = false;
    FolderStamp stamp;
    // Changes of this process under way in the folder, and how many ever began: while one is under way
    // the folder's stamp is the changes' to settle, and the names they told are kept true.
    int changing = 0;
    uint64_t begun = 0;
    // Folded name -> the names that fold to it, sorted.
    std::unordered_map<std::u32string, std::vector<std::string>> names;

    void add(std::string_view name) {
        std::vector<std::string>& variants = names[foldFileName(name)];
        auto at = std::lower_bound(variants.begin(), variants.end(), name);
        if (at == variants.end() || *at != name)
            variants.insert(at, std::string(name));
    }

    void remove(std::string_view name) {
        auto found = names.find(foldFileName(name));
        if (found == names.end())
            return;
        std::vector<std::string>& variants = found->second;
        variants.erase(std::remove(variants.begin(), variants.end(), name), variants.end());
        if (variants.empty())
            names.erase(found);
    }
};

std::shared_ptr<PathCache::Listing> PathCache::listingOf(const std::string& folder, bool create) {
    std::lock_guard guard(lock_);
    auto found = listings_.find(folder);
    if (found != listings_.end())
        return found->second;
    if (!create)
        return nullptr;
    if (cachedNames_ > kMaximumCachedNames) {
        listings_.clear();
        cachedNames_ = 0;
    }
    return listings_.emplace(folder, std::make_shared<Listing>()).first->second;
}

// Called with the listing's lock held.
void PathCache::read(Listing& listing, const std::string& folder) {
    listing.valid = false;
    listing.names.clear();
    // The stamp is taken first: a change while the folder is read makes the next look read it again.
    std::optional<FolderStamp> stamp = freshStampOf(folder);
    if (std::optional<FolderStamp>* seen = lookMemory.depth > 0 ? lookMemory.find(folder) : nullptr)
        *seen = stamp;
    if (!stamp)
        return;
    DIR* directory = ::opendir(folder.c_str());
    if (!directory)
        return;
    listingReads_.fetch_add(1);
    size_t count = 0;
    while (dirent* entry = ::readdir(directory)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        listing.add(name);
        ++count;
    }
    ::closedir(directory);
    listing.stamp = *stamp;
    listing.valid = true;
    std::lock_guard guard(lock_);
    cachedNames_ += count;
}

std::optional<std::string> PathCache::existingName(const std::string& folder, std::string_view name) {
    std::shared_ptr<Listing> listing = listingOf(folder, true);
    std::lock_guard guard(listing->lock);
    // While changes of this process are under way the folder differs from the stamp until they end: the
    // listing, which they keep true, is taken as it is.
    if (!listing->valid || listing->changing == 0) {
        // Taken under the listing's lock: a stamp taken before it would miss a change that another thread
        // of this process made meanwhile and told, and the listing would be read again for nothing.
        std::optional<FolderStamp> stamp = stampAgreeingWith(folder, listing->valid ? &listing->stamp : nullptr);
        if (!stamp)
            return std::nullopt;
        if (!listing->valid || !(listing->stamp == *stamp))
            read(*listing, folder);
    }
    auto found = listing->names.find(foldFileName(name));
    if (found == listing->names.end())
        return std::nullopt;
    const std::vector<std::string>& variants = found->second;
    if (std::find(variants.begin(), variants.end(), name) != variants.end())
        return std::string(name);
    return variants.front();
}

std::optional<std::string> PathCache::knownFolder(std::unordered_map<std::string, KnownFolder>& table,
                                                  const std::string& key) {
    KnownFolder known;
    {
        std::lock_guard guard(lock_);
        auto found = table.find(key);
        if (found == table.end())
            return std::nullopt;
        known = found->second;
    }
    std::optional<FolderStamp> stamp = stampOf(known.path);
    if (!stamp || stamp->device != known.device || stamp->inode != known.inode)
        return std::nullopt;
    return known.path;
}

std::optional<std::string> PathCache::mappedFolder(const std::string& key) {
    return knownFolder(mappedFolders_, key);
}

void PathCache::rememberMappedFolder(const std::string& key, const std::string& hostFolder) {
    std::optional<FolderStamp> stamp = stampOf(hostFolder);
    if (!stamp)
        return;
    std::lock_guard guard(lock_);
    if (mappedFolders_.size() > kMaximumKnownFolders)
        mappedFolders_.clear();
    mappedFolders_[key] = KnownFolder{hostFolder, stamp->device, stamp->inode};
}

std::optional<std::string> PathCache::resolvedFolder(const std::string& folder) {
    std::optional<FolderStamp> stamp = stampOf(folder);
    if (!stamp)
        return std::nullopt;
    {
        std::lock_guard guard(lock_);
        auto found = resolvedFolders_.find(folder);
        if (found != resolvedFolders_.end() && found->second.device == stamp->device &&
            found->second.inode == stamp->inode)
            return found->second.path;
    }
    std::string landing;
    if (resolveLanding(folder, true, landing) != kErrorSuccess)
        return std::nullopt;
    // What the folder led to while it was resolved; a change since then shows as another identity.
    std::optional<FolderStamp> resolved = freshStampOf(landing);
    if (!resolved || resolved->device != stamp->device || resolved->inode != stamp->inode)
        return std::nullopt;
    std::lock_guard guard(lock_);
    if (resolvedFolders_.size() > kMaximumKnownFolders)
        resolvedFolders_.clear();
    resolvedFolders_[folder] = KnownFolder{landing, stamp->device, stamp->inode};
    return landing;
}

std::optional<std::string> PathCache::driveTarget(const std::string& links, char drive,
                                                  const std::function<std::optional<std::string>()>& read) {
    // Taken before the link is read: a change meanwhile makes the next call read it again.
    std::optional<FolderStamp> now = stampOf(links);
    if (!now)
        return read();
    {
        std::lock_guard guard(lock_);
        auto* then = static_cast<const FolderStamp*>(driveTargetsStamp_.get());
        if (then && *then == *now) {
            auto found = driveTargets_.find(drive);
            if (found != driveTargets_.end())
                return found->second;
        } else {
            driveTargets_.clear();
            driveTargetsStamp_ = std::make_shared<FolderStamp>(*now);
        }
    }
    std::optional<std::string> target = read();
    std::lock_guard guard(lock_);
    auto* then = static_cast<const FolderStamp*>(driveTargetsStamp_.get());
    if (then && *then == *now)
        driveTargets_[drive] = target;
    return target;
}

std::vector<std::string> PathCache::drives(const std::string& links,
                                           const std::function<std::vector<std::string>()>& find) {
    // Taken before the drives are found: a change meanwhile makes the next call find them again.
    std::optional<FolderStamp> now = stampOf(links);
    {
        std::lock_guard guard(lock_);
        auto* then = static_cast<const FolderStamp*>(driveLinksStamp_.get());
        if (now && then && *then == *now)
            return drives_;
    }
    std::vector<std::string> found = find();
    std::lock_guard guard(lock_);
    driveLinksStamp_ = now ? std::make_shared<FolderStamp>(*now) : nullptr;
    drives_ = found;
    return found;
}

void PathCache::forgetStructure(const std::string& hostPath) {
    forgetLooks();
    std::lock_guard guard(lock_);
    mappedFolders_.clear();
    resolvedFolders_.clear();
    for (auto at = listings_.begin(); at != listings_.end();) {
        if (hostPathIsWithin(at->first, hostPath))
            at = listings_.erase(at);
        else
            ++at;
    }
}

PathCache::FolderChange::FolderChange(PathCache& cache, const std::string& folder)
    : folder_(folder), listing_(cache.listingOf(folder, false)) {
    if (!listing_) {
        forgetLooks();
        return; // never read: nothing to keep true
    }
    // The lock is not held across the change itself, so that threads changing one folder wait only for
    // each other's bookkeeping. A change alone in the folder is judged by the folder's stamps before and
    // after it; changes that overlap tell their names, which hold whichever order the host made them in,
    // and the last to end takes the folder's stamp.
    std::lock_guard guard(listing_->lock);
    aloneAt_ = ++listing_->begun;
    if (++listing_->changing > 1) {
        aloneAt_ = 0;
        forgetLooks();
        return;
    }
    if (!listing_->valid) {
        forgetLooks();
        return;
    }
    // The look of the call that makes the change will do: it was taken just before, for its mapping.
    std::optional<FolderStamp> stamp = stampAgreeingWith(folder_, &listing_->stamp);
    forgetLooks();
    if (!stamp || !(listing_->stamp == *stamp))
        listing_->valid = false; // changed by others since it was looked at
}

PathCache::FolderChange::~FolderChange() {
    if (!listing_) {
        forgetLooks();
        return;
    }
    std::lock_guard guard(listing_->lock);
    forgetLooks();
    const bool alone = aloneAt_ != 0 && listing_->begun == aloneAt_;
    const bool last = --listing_->changing == 0;
    if (!listing_->valid)
        return; // read again at the next look
    std::optional<FolderStamp> stamp;
    if (alone || last) {
        stamp = freshStampOf(folder_);
        // A folder that changed while nothing was told changed in a way the listing does not know.
        if (!stamp || (alone && changes_.empty() && !(listing_->stamp == *stamp))) {
            listing_->valid = false;
            return;
        }
    }
    for (const auto& [added, name] : changes_) {
        if (added)
            listing_->add(name);
        else
            listing_->remove(name);
    }
    if (stamp)
        listing_->stamp = *stamp;
}

void PathCache::FolderChange::added(std::string_view name) {
    changes_.emplace_back(true, std::string(name));
}

void PathCache::FolderChange::removed(std::string_view name) {
    changes_.emplace_back(false, std::string(name));
}

} // namespace Platform
