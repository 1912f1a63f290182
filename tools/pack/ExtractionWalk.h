// One pass of `installer-pack extract` over a blob of a package, straight from the installer file: its
// records are read in order and the files chosen are inflated and written as temporary files by worker
// threads while the pass reads on. A plain blob's entries are read one by one and each inflated on its
// own; a solid blob's stripes are read and inflated in parallel, and each file is written straight from the
// inflated stripes that hold it. What is in memory is bounded by what is in flight: the work queue's limit
// for a plain blob, the stripes being inflated or written from for a solid one.
//
//   Pack::WalkedBlob blob;
//   Pack::BlobWalk walk{reader, queue, files, chooser};
//   if (!walk.run(BlobKind::Data, position, size, count, blob, failure)) ...
#pragma once

#include "package/Md5.h"
#include "package/PackageFormat.h"
#include "tools/pack/ExtractedFiles.h"
#include "tools/pack/PackManifest.h"
#include "tools/pack/SequentialReader.h"
#include "tools/pack/WorkQueue.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

namespace Pack {

// A record of the blob, and what became of its file.
struct WalkedRecord {
    PackageFormat::PackageFileRecord record;
    bool chosen = false;
    // Set by the task that wrote the file, which then finishes the record; read once it is finished.
    std::string partial;         // the file written; empty when none was
    std::string aliasTarget;     // where the file is written when that name is free; empty: a temporary file
    std::string damage;          // why the file cannot be extracted: its data is damaged
    std::string outputFailure;   // why it could not be written

    // The file was written under its own alias, where it is to stay.
    bool underAlias() const { return !aliasTarget.empty() && partial == aliasTarget; }

    // Notified under the lock, so that a waiter that returns (and may free the record) never races the
    // notification. A condition variable rather than a wait on an atomic flag: mingw-w64's waits on
    // atomics can miss a wake-up.
    void finish() {
        std::lock_guard<std::mutex> hold(lock_);
        finished_ = true;
        changed_.notify_all();
    }
    // Waits until a chosen record's file was written or found damaged.
    void waitFinished() const {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [this] { return finished_; });
    }

private:
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    bool finished_ = false;
};

struct WalkedBlob {
    bool present = false;
    std::deque<WalkedRecord> records;   // in blob order; a deque, so that tasks keep their element
};

// Picks the files to write as their records are met.
class RecordChooser {
public:
    virtual ~RecordChooser() = default;
    // True when the file of this (non-duplicate) record is to be written. A refusal, when set, ends the
    // pass with it.
    virtual bool choose(BlobKind blob, std::size_t index, const PackageFormat::PackageFileRecord& record,
                        std::string& refusal) = 0;
    // True when every alias met is also extracted under its own name, so that a file may be written there
    // at once when the name is free (the package was verified before, and a failure deletes it again).
    virtual bool writesUnderAlias() const { return false; }
};

// Why a pass ended early.
struct WalkFailure {
    enum class Kind { None, Package, Refusal, Output } kind = Kind::None;
    std::string text;
};

struct BlobWalk {
    SequentialReader& reader;
    WorkQueue& queue;
    ExtractedFiles& files;
    RecordChooser& chooser;

    // The blob at `position` of the file, of `size` bytes, announcing `count` files.
    bool run(BlobKind kind, int64_t position, int64_t size, int32_t count, WalkedBlob& blob, WalkFailure& failure);
};

// The bytes of a file checked against its record: as many as it says, and its MD5 when it carries one.
// Empty when they agree, else why not.
std::string checkFileBytes(const PackageFormat::PackageFileRecord& record, std::span<const std::span<const uint8_t>> pieces,
                           uint64_t size);
// The same for a file whose size and digest were found as it was written.
std::string checkSizeAndDigest(const PackageFormat::PackageFileRecord& record, uint64_t size, const MD5::Digest& digest);

} // namespace Pack
