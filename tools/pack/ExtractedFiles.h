// The files that `installer-pack extract` writes into its output folder: each is written whole under a
// temporary name, or under its alias when the caller asks for that and the name is free (created
// exclusively either way: a file already there, the user's or another run's, is never touched), and a
// temporary file is renamed to its alias only when the whole extraction has succeeded, without replacing a
// file on the way. Files that are not committed are deleted, and only those. Writing is safe from several
// threads at once; committing and discarding run on one.
//
//   Pack::ExtractedFiles files("C:\\out");
//   std::string partial, error;
//   if (!files.write({bytes}, partial, error)) ...          // on a worker thread
//   if (!files.commit(partial, "C:\\out\\readme.txt", error)) ...
//   files.discardUncommitted();
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace Pack {

class ExtractedFiles {
public:
    explicit ExtractedFiles(std::string folder) : folder_(std::move(folder)) {}
    ~ExtractedFiles() { discardUncommitted(); }
    ExtractedFiles(const ExtractedFiles&) = delete;
    ExtractedFiles& operator=(const ExtractedFiles&) = delete;

    const std::string& folder() const { return folder_; }

    // Writes the pieces, in order, as a new file of the folder: `preferred` when it is given and free, else
    // a temporary file; its path goes to `partial`. Either is deleted unless it is committed.
    bool write(std::span<const std::span<const uint8_t>> pieces, std::string& partial, std::string& error,
               const std::string& preferred = {});
    // As write, with the pieces asked of `next` one at a time until it answers false; `stopped` (set by
    // next) ends the file as a failure that is not the writing's, and the temporary file is deleted.
    using NextPiece = std::function<bool(std::span<const uint8_t>& piece, bool& stopped)>;
    bool writeEach(const NextPiece& next, std::string& partial, std::string& error);
    // Renames a temporary file (or another file this run committed) to `target`, which must not exist yet;
    // with `keep` the file is copied instead, so that it can serve another target too. A file written
    // under `target` itself is committed where it is.
    enum class Commit { Done, TargetExists, Failed };
    Commit commitNew(const std::string& source, const std::string& target, bool keep, std::string& error);
    // As commitNew; a file that is there already is replaced (a folder is not).
    bool commit(const std::string& source, const std::string& target, bool keep, std::string& error);
    // Deletes every temporary file written and not committed.
    void discardUncommitted();

private:
    bool createExclusively(std::string& partial, void* file, std::string& error, const std::string& preferred = {});
    void forget(const std::string& partial);

    const std::string folder_;
    std::atomic<uint64_t> nextNumber_{0};
    std::mutex lock_;
    std::set<std::string> uncommitted_;
};

// The folders of a path that do not exist yet, created; removed again (when still empty) unless kept.
class CreatedFolders {
public:
    ~CreatedFolders();
    // Creates `folder` and its missing parents; false with the reason when it cannot.
    bool create(const std::string& folder, std::string& error);
    void keep() { created_.clear(); }

private:
    std::vector<std::string> created_;   // deepest last
};

} // namespace Pack
