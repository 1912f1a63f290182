/*
 * Writes new files into an output folder and gives them their final names later, keeping track of
 * those that must go if the run does not finish. Creating a file enters its path in uncommitted_,
 * a successful commit without keep takes it out, and discardUncommitted, which the destructor also
 * calls, deletes what is left. Writers on several threads share that set under lock_.
 * CreatedFolders does the like for directories, removing on destruction what create added unless
 * keep was called.
 */
#include "tools/pack/ExtractedFiles.h"

#include "core/SystemUtilsFiles.h"
#include "platform/ErrorCodes.h"
#include "platform/File.h"
#include "platform/Files.h"
#include "tools/pack/AliasNames.h"
#include "tools/pack/ErrorText.h"
#include "tools/pack/FolderPackage.h"

#include <algorithm>

namespace Pack {

namespace {

constexpr std::size_t kLargestWrite = 1 << 30;
// Temporary names taken by files of others, tried before giving up.
constexpr int kNameAttempts = 1000;

bool writePieces(Platform::File& file, std::span<const std::span<const uint8_t>> pieces, uint32_t& code) {
    for (std::span<const uint8_t> piece : pieces) {
        for (std::size_t done = 0; done < piece.size();) {
            // The count passed to write has 32 bits, so a piece goes out in parts of at most 1
            // GiB: 2.5 GiB takes writes of 1, 1 and 0.5 GiB when each is taken whole.
            const uint32_t count = uint32_t(std::min(kLargestWrite, piece.size() - done));
            uint32_t written = 0;
            code = file.write(piece.data() + done, count, written);
            if (code != 0)
                return false;
            done += written;
        }
    }
    return true;
}

} // namespace

bool ExtractedFiles::createExclusively(std::string& partial, void* opened, std::string& error,
                                       const std::string& preferred) {
    auto& file = *static_cast<Platform::File*>(opened);
    // A name that is taken, or that cannot be created for any other reason, falls back to a temporary
    // file, which the commit then reports on as it always has.
    if (!preferred.empty() && file.open(preferred, Platform::FileOpenOptions::creatingNew()) == 0) {
        partial = preferred;
        std::lock_guard<std::mutex> guard(lock_);
        // The path is entered only after the exclusive creation succeeded, so a file that was
        // there before does not get onto the list of files to delete.
        uncommitted_.insert(partial);
        return true;
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        // The counter is atomic, so threads draw different numbers without the lock, and a number
        // whose name was taken is not tried again.
        partial = joinPath(folder_, temporaryFileName(nextNumber_++));
        const uint32_t code = file.open(partial, Platform::FileOpenOptions::creatingNew());
        if (code == 0) {
            std::lock_guard<std::mutex> guard(lock_);
            uncommitted_.insert(partial);
            return true;
        }
        if (code != Platform::kErrorFileExists) {
            error = "cannot create " + partial + ": " + systemErrorText(code);
            return false;
        }
    }
    error = "cannot create a temporary file in " + folder_ + ": every name tried is taken";
    return false;
}

bool ExtractedFiles::write(std::span<const std::span<const uint8_t>> pieces, std::string& partial, std::string& error,
                           const std::string& preferred) {
    Platform::File file;
    if (!createExclusively(partial, &file, error, preferred))
        return false;
    uint32_t code = 0;
    const bool written = writePieces(file, pieces, code);
    // The file is closed on failure too, before forget deletes it, and a failing close counts as a
    // failed write.
    const uint32_t closed = file.close();
    if (written && closed == 0)
        return true;
    error = "cannot write " + partial + ": " + systemErrorText(written ? closed : code);
    forget(partial);
    return false;
}

bool ExtractedFiles::writeEach(const NextPiece& next, std::string& partial, std::string& error) {
    Platform::File file;
    if (!createExclusively(partial, &file, error))
        return false;
    uint32_t code = 0;
    bool stopped = false;
    std::span<const uint8_t> piece;
    bool written = true;
    // written is tested first, so next is not asked for more after a failed write. stopped is
    // looked at only after the loop: next sets it and also answers false to end.
    while (written && next(piece, stopped))
        written = writePieces(file, std::span(&piece, 1), code);
    const uint32_t closed = file.close();
    if (written && !stopped && closed == 0)
        return true;
    // A stop leaves error untouched; its reason has to come from the side of next.
    if (!stopped)
        error = "cannot write " + partial + ": " + systemErrorText(written ? closed : code);
    forget(partial);
    return false;
}

void ExtractedFiles::forget(const std::string& partial) {
    Platform::deleteFile(partial);
    std::lock_guard<std::mutex> guard(lock_);
    uncommitted_.erase(partial);
}

ExtractedFiles::Commit ExtractedFiles::commitNew(const std::string& source, const std::string& target, bool keep,
                                                 std::string& error) {
    // A file written under its preferred name is already in place, so committing only takes it off
    // the list.
    if (source == target && !keep) {
        std::lock_guard<std::mutex> guard(lock_);
        uncommitted_.erase(source);
        return Commit::Done;
    }
    const uint32_t code = keep ? Platform::copyFile(source, target, true) : Platform::renameFile(source, target);
    // An existing target is reported without setting error, because commit goes on to replace it.
    if (code == Platform::kErrorAlreadyExists || code == Platform::kErrorFileExists)
        return Commit::TargetExists;
    if (code != 0) {
        error = (keep ? "cannot copy " : "cannot rename ") + source + " to " + target + ": " + systemErrorText(code);
        return Commit::Failed;
    }
    // A copied source stays on the list and is deleted in the end unless a later commit without
    // keep takes it. For two targets, keep the first time and rename the second.
    if (!keep) {
        std::lock_guard<std::mutex> guard(lock_);
        uncommitted_.erase(source);
    }
    return Commit::Done;
}

bool ExtractedFiles::commit(const std::string& source, const std::string& target, bool keep, std::string& error) {
    const Commit fresh = commitNew(source, target, keep, error);
    if (fresh != Commit::TargetExists)
        return fresh == Commit::Done;
    // A file of an earlier run or of the user's: extraction replaces it, as it always has.
    if (Platform::isDirectory(target)) {
        error = "cannot write " + target + ": it is a folder";
        return false;
    }
    uint32_t code = 0;
    if (keep) {
        // Here the copy may overwrite, where commitNew passes true to refuse; a rename needs the
        // target deleted first.
        code = Platform::copyFile(source, target, false);
    } else if ((code = Platform::deleteFile(target)) != 0) {
        error = "cannot replace " + target + ": " + systemErrorText(code);
        return false;
    } else {
        code = Platform::renameFile(source, target);
    }
    if (code != 0) {
        error = (keep ? "cannot copy " : "cannot rename ") + source + " to " + target + ": " + systemErrorText(code);
        return false;
    }
    std::lock_guard<std::mutex> guard(lock_);
    // What was replaced may have been a file of this run written under its alias for a record that lost
    // the alias to this one: the name holds a committed file now.
    uncommitted_.erase(target);
    if (!keep)
        uncommitted_.erase(source);
    return true;
}

void ExtractedFiles::discardUncommitted() {
    std::lock_guard<std::mutex> guard(lock_);
    for (const std::string& partial : uncommitted_)
        Platform::deleteFile(partial);
    uncommitted_.clear();
}

CreatedFolders::~CreatedFolders() {
    // Deepest first, since a parent cannot be removed while its subfolder exists. A folder that
    // holds files stays.
    for (auto folder = created_.rbegin(); folder != created_.rend(); ++folder)
        Platform::removeDirectory(*folder);
}

bool CreatedFolders::create(const std::string& folder, std::string& error) {
    // The missing folders, from the deepest up to the first that exists.
    std::vector<std::string> missing;
    // This must run before the creation, after which nothing is missing. With only "C:\out"
    // present, "C:\out\a\b" yields itself and "C:\out\a". The walk also ends at a drive such as
    // "C:" or at the first component of a relative path.
    for (std::string path = folder; !path.empty() && path.back() != ':' && !Platform::fileExists(path);) {
        missing.push_back(path);
        const std::size_t separator = path.find_last_of("\\/");
        if (separator == std::string::npos)
            break;
        path.resize(separator);
    }
    KUtils::ErrorRecord* chain = nullptr;
    if (KUtils::createPathImpl(chain, folder.c_str(), true)) {
        error = "cannot create the folder " + folder + ": " + takeErrorText(chain);
        // Some parents may have been created although the call failed, so they are recorded for
        // removal here too.
        created_.assign(missing.rbegin(), missing.rend());
        return false;
    }
    created_.assign(missing.rbegin(), missing.rend());
    return true;
}

} // namespace Pack
