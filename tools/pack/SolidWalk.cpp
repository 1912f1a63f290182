// The pass over a solid blob: stripes are read in the order of their streams and inflated by the work
// queue, at most a few more than it has workers at once; the records are walked in the order of the
// inflated contents, and each file is written straight from the stripes that hold it.
#include "tools/pack/ExtractionWalkSupport.h"

#include "core/Memory.h"
#include "package/SolidDecompressor.h"
#include "tools/pack/ErrorText.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace Pack {

namespace {

constexpr int64_t kRecordSize = int64_t(PackageFormat::fileRecordSize);

// One stripe's state. The walk's thread alone uses `read`; the inflating task sets inflated,
// failure and data together under the lock.
struct StripeSlot {
    SolidStripe stripe;
    uint32_t index = 0;        // in the stripe table
    bool read = false;
    bool inflated = false;     // the task has run: data, or a failure
    std::string failure;
    std::shared_ptr<uint8_t> data;   // the walk's reference; dropped once the walk has passed the stripe
};

// Walks one solid blob on the caller's thread while the queue's workers inflate stripes and write
// files. Offsets called `at` count in the inflated contents, as if the stripes were joined. ensure
// makes a range of them available, piecesOf finds its bytes, and release gives up what lies
// behind. The queue's tasks refer to this object and its slots, so neither may move or go away
// while tasks run.
class SolidWalk {
public:
    SolidWalk(BlobWalk& walk, int64_t blobStart, int64_t blobSize)
        : walk_(walk), blobStart_(blobStart), blobSize_(blobSize),
          aliveLimit_(int(walk.queue.threadCount()) + 2) {}
    ~SolidWalk() {
        // Tasks write into the slots: none may run once they are gone.
        walk_.queue.waitIdle();
        slots_.clear();
    }

    bool run(BlobKind kind, WalkedBlob& blob, WalkFailure& failure);

private:
    bool readTable(WalkFailure& failure);
    bool readNextStripe(WalkFailure& failure);
    void readAhead(WalkFailure& failure);
    bool ensure(int64_t end, WalkFailure& failure);
    void copyOut(int64_t at, int64_t count, uint8_t* into) const;
    void piecesOf(int64_t at, int64_t count, std::vector<std::span<const uint8_t>>& pieces,
                  std::vector<std::shared_ptr<uint8_t>>& holders) const;
    void release(int64_t before);
    void writeFile(WalkedRecord& walked, int64_t at);

    BlobWalk& walk_;
    const int64_t blobStart_;
    const int64_t blobSize_;
    // Two stripes more than there are workers: 8 workers allow 10. Only readAhead heeds the limit;
    // ensure reads on regardless, because the walk cannot continue without the stripe it waits
    // for.
    const int aliveLimit_;
    int64_t headerSize_ = 0;
    int64_t total_ = 0;
    std::mutex lock_;
    std::condition_variable changed_;
    std::atomic<int> alive_{0};                 // stripes read and not freed yet
    std::vector<StripeSlot> slots_;             // by uncompressed offset
    std::vector<std::size_t> readOrder_;        // slots by compressed offset
    std::size_t nextRead_ = 0;
    std::size_t firstKept_ = 0;                 // slots before it were released
};

// Reads and checks the header and stripe table, then sets up the slots in both orders. slots_ must
// not grow or be sorted afterwards, since the inflating tasks keep references to its elements.
bool SolidWalk::readTable(WalkFailure& failure) {
    const int64_t most = std::min<int64_t>(blobSize_, int64_t(PackageFormat::solidHeaderSize) +
                                                          int64_t(PackageFormat::maxStripes) *
                                                              int64_t(PackageFormat::stripeDescriptorSize));
    std::vector<uint8_t> head(PackageFormat::solidHeaderSize);
    if (!walk_.reader.read(head.data(), int64_t(head.size())))
        return readFailure(walk_.reader, failure);
    const uint32_t announced = PackageFormat::getU32(head, PackageFormat::solidStripeCountField);
    // The announced count is not checked yet, so the size is capped by the blob and by the largest
    // table. Four stripes give 20 + 4 * 32 = 148 bytes; a count in the millions still reads no
    // more than a full table.
    const int64_t wanted = std::min<int64_t>(most, int64_t(PackageFormat::solidHeaderSize) +
                                                       int64_t(announced) * int64_t(PackageFormat::stripeDescriptorSize));
    head.resize(std::size_t(wanted));
    if (!walk_.reader.read(head.data() + PackageFormat::solidHeaderSize,
                           wanted - int64_t(PackageFormat::solidHeaderSize)))
        return readFailure(walk_.reader, failure);
    SolidStripe table[PackageFormat::maxStripes];
    uint32_t count = 0;
    KUtils::ErrorRecord* chain = nullptr;
    if (parseSolidHeader(chain, head.data(), int64_t(head.size()), table, count))
        return packageFailure(chain, failure);
    headerSize_ = int64_t(PackageFormat::solidHeaderSize) + int64_t(count) * int64_t(PackageFormat::stripeDescriptorSize);
    if (checkSolidStripeTable(chain, table, count, headerSize_, blobSize_, total_))
        return packageFailure(chain, failure);
    for (uint32_t i = 0; i < count; ++i) {
        if (checkSolidStripeSource(chain, table, i, headerSize_, blobSize_))
            return packageFailure(chain, failure);
        StripeSlot& slot = slots_.emplace_back();
        slot.stripe = table[i];
        slot.index = i;
    }
    std::stable_sort(slots_.begin(), slots_.end(), [](const StripeSlot& a, const StripeSlot& b) {
        return a.stripe.uncompressedOffset < b.stripe.uncompressedOffset;
    });
    for (std::size_t i = 0; i < slots_.size(); ++i)
        readOrder_.push_back(i);
    // Streams may be stored in another order than their contents. If the second stripe's stream
    // comes first in the file, readOrder_ is {1, 0}, which lets the reader move only forward.
    std::stable_sort(readOrder_.begin(), readOrder_.end(), [this](std::size_t a, std::size_t b) {
        return slots_[a].stripe.compressedOffset < slots_[b].stripe.compressedOffset;
    });
    return true;
}

// Reads the next stream in file order and hands it to the queue for inflation. There must be one
// left: nextRead_ is not checked here.
bool SolidWalk::readNextStripe(WalkFailure& failure) {
    StripeSlot& slot = slots_[readOrder_[nextRead_++]];
    const SolidStripe& stripe = slot.stripe;
    if (!walk_.reader.skipTo(blobStart_ + stripe.compressedOffset))
        return readFailure(walk_.reader, failure);
    // Asks for at least one byte, so that a null result means a failed allocation and not an empty
    // stream. The task's copy of the pointer keeps the stream until it is inflated.
    std::shared_ptr<uint8_t> compressed(
        static_cast<uint8_t*>(KUtils::memAlloc(std::size_t(std::max<int64_t>(stripe.compressedSize, 1)))),
        [](uint8_t* block) { KUtils::memFree(block); });
    if (!compressed)
        return allocationFailure("a compressed stripe", stripe.compressedSize, failure);
    if (!walk_.reader.read(compressed.get(), stripe.compressedSize))
        return readFailure(walk_.reader, failure);
    slot.read = true;
    ++alive_;
    walk_.queue.submit(
        [this, &slot, compressed] {
            std::shared_ptr<uint8_t> data(
                static_cast<uint8_t*>(KUtils::memAlloc(std::size_t(std::max<int64_t>(slot.stripe.uncompressedSize, 1)))),
                [this](uint8_t* block) {
                    KUtils::memFree(block);
                    --alive_;
                });
            std::string failed;
            KUtils::ErrorRecord* chain = nullptr;
            if (!data) {
                --alive_;
                failed = "Failed to allocate memory for stripe " + std::to_string(slot.index) + " (size: " +
                         std::to_string(slot.stripe.uncompressedSize) + ")";
            } else if (inflateSolidStripe(chain, slot.stripe, slot.index, data.get(), compressed.get())) {
                failed = takeErrorText(chain);
                data.reset();
            }
            // Everything the walk looks at is set under the lock before the wake-up, so once it
            // sees inflated, data and failure are final.
            std::lock_guard<std::mutex> guard(lock_);
            slot.data = std::move(data);
            slot.failure = std::move(failed);
            slot.inflated = true;
            changed_.notify_all();
        },
        0);
    return true;
}

// Keeps the workers supplied without waiting for them. A failure is left in `failure`, which the
// caller must check.
void SolidWalk::readAhead(WalkFailure& failure) {
    while (nextRead_ < readOrder_.size() && alive_ < aliveLimit_ && failure.kind == WalkFailure::Kind::None) {
        if (!readNextStripe(failure))
            return;
    }
}

// Waits until every stripe that begins before `end` is inflated. Called before piecesOf or
// copyOut, which take the data as present.
bool SolidWalk::ensure(int64_t end, WalkFailure& failure) {
    for (std::size_t i = firstKept_; i < slots_.size() && slots_[i].stripe.uncompressedOffset < end; ++i) {
        // The wanted stripe may come later in the file than others, so all streams before it are
        // read and submitted on the way.
        while (!slots_[i].read) {
            if (!readNextStripe(failure))
                return false;
        }
        std::unique_lock<std::mutex> guard(lock_);
        changed_.wait(guard, [&] { return slots_[i].inflated; });
        // A stripe's failure is looked at when the walk needs its bytes, so failures surface in
        // the order of the contents, whichever task ended first.
        if (!slots_[i].failure.empty()) {
            failure = {WalkFailure::Kind::Package, slots_[i].failure};
            return false;
        }
    }
    return true;
}

// Splits a range at the stripe borders without copying. With stripes [0, 100) and [100, 200), 30
// bytes at 90 give 10 bytes from offset 90 of the first and 20 from the start of the second. Each
// piece's holder must be kept as long as the piece is used.
void SolidWalk::piecesOf(int64_t at, int64_t count, std::vector<std::span<const uint8_t>>& pieces,
                         std::vector<std::shared_ptr<uint8_t>>& holders) const {
    for (std::size_t i = firstKept_; i < slots_.size() && count > 0; ++i) {
        const SolidStripe& stripe = slots_[i].stripe;
        if (stripe.uncompressedOffset + stripe.uncompressedSize <= at)
            continue;
        const int64_t from = at - stripe.uncompressedOffset;
        const int64_t piece = std::min(count, stripe.uncompressedSize - from);
        pieces.emplace_back(slots_[i].data.get() + from, std::size_t(piece));
        holders.push_back(slots_[i].data);
        at += piece;
        count -= piece;
    }
}

// For records, which are needed in one block but may straddle two stripes.
void SolidWalk::copyOut(int64_t at, int64_t count, uint8_t* into) const {
    std::vector<std::span<const uint8_t>> pieces;
    std::vector<std::shared_ptr<uint8_t>> holders;
    piecesOf(at, count, pieces, holders);
    for (std::span<const uint8_t> piece : pieces)
        into = std::copy(piece.begin(), piece.end(), into);
}

// Gives up the stripes that end at or before `before`; one that reaches beyond it stays for the
// next record. Only the walk's reference goes, so a file still being written keeps its bytes
// through its holders.
void SolidWalk::release(int64_t before) {
    while (firstKept_ < slots_.size() &&
           slots_[firstKept_].stripe.uncompressedOffset + slots_[firstKept_].stripe.uncompressedSize <= before) {
        std::lock_guard<std::mutex> guard(lock_);
        slots_[firstKept_++].data.reset();
    }
}

void SolidWalk::writeFile(WalkedRecord& walked, int64_t at) {
    auto pieces = std::make_shared<std::vector<std::span<const uint8_t>>>();
    auto holders = std::make_shared<std::vector<std::shared_ptr<uint8_t>>>();
    const int64_t size = walked.record.storedSize();
    piecesOf(at, size, *pieces, *holders);
    ExtractedFiles& files = walk_.files;
    walk_.queue.submit(
        [&files, &walked, pieces, holders, size] {
            // The bytes are checked before anything is written, so a damaged file produces no
            // output. finish is called in every case, after damage, partial and outputFailure are
            // settled.
            walked.damage = checkFileBytes(walked.record, *pieces, uint64_t(size));
            if (walked.damage.empty() && !files.write(*pieces, walked.partial, walked.outputFailure, walked.aliasTarget))
                walked.partial.clear();
            walked.finish();
        },
        0);
}

bool SolidWalk::run(BlobKind kind, WalkedBlob& blob, WalkFailure& failure) {
    if (!readTable(failure))
        return false;
    for (int64_t at = 0;;) {
        readAhead(failure);
        // The record must fit into the contents before ensure waits for it, and must be inflated
        // before it is copied out.
        if (failure.kind != WalkFailure::Kind::None || !recordFits(total_, at, failure) ||
            !ensure(at + kRecordSize, failure))
            return false;
        PackageFormat::PackageFileRecord record;
        copyOut(at, kRecordSize, record.bytes);
        WalkedRecord* admitted = nullptr;
        if (!admitRecord(walk_, kind, record, at, total_, 1, blob, admitted, failure))
            return false;
        // No record admitted and no failure: the sequence has ended.
        if (!admitted)
            return true;
        WalkedRecord& walked = *admitted;
        const int64_t stored = record.storedSize();
        if (walked.chosen && stored <= 0) {
            writeStoredNothing(walk_, walked);
        } else if (walked.chosen) {
            // Only a chosen file's contents are waited for here. For others the walk just steps
            // over the stored bytes.
            if (!ensure(at + kRecordSize + stored, failure))
                return false;
            writeFile(walked, at + kRecordSize);
        }
        at += kRecordSize + stored;
        release(at);
    }
}

} // namespace

// The reader must stand at the blob's first byte, as stream offsets count from there. The
// destructor waits for the queue, so the file tasks have ended when this returns; their failures
// are in the walked records, not in the result.
bool walkSolid(BlobWalk& walk, BlobKind kind, int64_t size, WalkedBlob& blob, WalkFailure& failure) {
    SolidWalk solid(walk, walk.reader.position(), size);
    return solid.run(kind, blob, failure);
}

} // namespace Pack
