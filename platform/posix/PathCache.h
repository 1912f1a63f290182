// The per-machine cache that makes mapping a path cost O(1) amortised per component: the listings of host
// folders folded for case (read once per folder, kept true by this process's own creations, renames and
// deletions, read again when the folder changed under it: another identity, change time, modification
// time, size or link count), the host folders that Windows prefixes mapped to, and the real paths (links
// followed) of folders, which the confinement of writes asks for. Safe from several threads: each listing
// has a lock of its own, so that threads working in different folders do not wait for each other.
// The targets of the drive links are kept while the folder of the links stays as it was. Within one
// service call (a PathCache::Look on its thread), each folder is looked at once.
//
//   std::optional<std::string> name = cache.existingName("/m/drive_c/Data", "readme.txt");  // "ReadMe.TXT"
//   {
//       PathCache::FolderChange change(cache, "/m/drive_c/Data");
//       if (::mkdir("/m/drive_c/Data/New", 0777) == 0) change.added("New");
//   }
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

namespace Platform {

class PathCache {
public:
    PathCache() = default;
    PathCache(const PathCache&) = delete;
    PathCache& operator=(const PathCache&) = delete;

    // The name under which `name` exists in the host folder `folder`: itself when it exists so, else the
    // least (in byte order) of the names equal to it without regard to case. Nothing when none exists or
    // the folder cannot be read.
    std::optional<std::string> existingName(const std::string& folder, std::string_view name);

    // The host folder that a Windows folder prefix (its key: the drive's folder and the folded components)
    // was mapped to, while that host folder is still the same folder; and remembering one.
    std::optional<std::string> mappedFolder(const std::string& key);
    void rememberMappedFolder(const std::string& key, const std::string& hostFolder);

    // The real path of the existing host folder `folder` (links followed), while it is the same folder;
    // nothing when it is no folder that exists.
    std::optional<std::string> resolvedFolder(const std::string& folder);

    // The target of the drive link `drive` in the folder `links` as `read` reads it, read again when that
    // folder changed (a link is replaced, never changed in place, so its folder shows every change).
    std::optional<std::string> driveTarget(const std::string& links, char drive,
                                           const std::function<std::optional<std::string>()>& read);

    // The folders of a machine's drives as `find` finds them, found again when the folder of its drive
    // links changed. They are real paths, and so are the places a write is judged by: a drive folder that
    // was replaced meanwhile can only refuse a write, never let one out of the folders below it.
    std::vector<std::string> drives(const std::string& links, const std::function<std::vector<std::string>()>& find);

    // Forgets the listings at and below `hostPath` and every mapped and resolved folder: a folder or a
    // link was renamed, removed or made, so a prefix may lead elsewhere now.
    void forgetStructure(const std::string& hostPath);

    // How many times a folder was read (a test's window on the cost of mapping).
    uint64_t listingReads() const { return listingReads_.load(); }

    struct Listing;

    // One service call of this thread (the mapping of a path, the confinement of its write, the change
    // itself) while the object lives: each folder it looks at is looked at once, and the identity and
    // stamp of that look answer the listing, the mapped and the resolved folder alike. A change told to
    // the cache (FolderChange) ends what the look remembers, so that this process's own changes are
    // always seen; a stamp that disagrees with a listing is taken again before the listing is read again.
    // Looks nest: an inner one shares the outermost's memory.
    class Look {
    public:
        Look();
        ~Look();
        Look(const Look&) = delete;
        Look& operator=(const Look&) = delete;

        // Whether `folder` is a folder that exists, as the look under way saw it (else as it is now).
        static bool isExistingFolder(const std::string& folder);
        // lstat of `path` as the look under way saw it (else as it is now): 0 or the errno value.
        static int entryStatus(const std::string& path, struct stat& statusOut);
    };

    // One change of this process to the host folder `folder`, made while the object lives; several threads
    // may change one folder at once. What the change did is told with added and removed; a listing that
    // was current stays so, one whose folder changed otherwise (by another process, or by a change that
    // told nothing) is read again next time.
    class FolderChange {
    public:
        FolderChange(PathCache& cache, const std::string& folder);
        ~FolderChange();
        FolderChange(const FolderChange&) = delete;
        FolderChange& operator=(const FolderChange&) = delete;

        void added(std::string_view name);
        void removed(std::string_view name);

    private:
        std::string folder_;
        std::shared_ptr<Listing> listing_;
        uint64_t aloneAt_ = 0; // the listing's count of changes begun when this one began alone; 0: not alone
        std::vector<std::pair<bool, std::string>> changes_; // true: added
    };

private:
    struct KnownFolder {
        std::string path;
        uint64_t device = 0;
        uint64_t inode = 0;
    };

    std::shared_ptr<Listing> listingOf(const std::string& folder, bool create);
    void read(Listing& listing, const std::string& folder);
    std::optional<std::string> knownFolder(std::unordered_map<std::string, KnownFolder>& table,
                                           const std::string& key);

    std::mutex lock_; // guards the tables, not the listings in them
    std::unordered_map<std::string, std::shared_ptr<Listing>> listings_;
    std::unordered_map<std::string, KnownFolder> mappedFolders_;
    std::unordered_map<std::string, KnownFolder> resolvedFolders_;
    std::shared_ptr<void> driveLinksStamp_; // the stamp of the drive links' folder when drives_ was found
    std::vector<std::string> drives_;
    std::shared_ptr<void> driveTargetsStamp_; // the same when driveTargets_ began
    std::unordered_map<char, std::optional<std::string>> driveTargets_;
    size_t cachedNames_ = 0; // names held by all listings, approximately: bounds the memory
    std::atomic<uint64_t> listingReads_{0};
};

} // namespace Platform
