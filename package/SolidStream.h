// A solid blob read where it lies in the installer file: its stripes inflated forward into bounded rings
// of the inflated bytes, so that its records are walked and its files read in order with a few tens of MiB
// whatever the blob's size. Each read takes a cursor of its own (a stripe's inflation and its ring) from a
// small pool, the one that already holds or leads to its bytes, so that readers of different stripes inflate
// on their cores at once while each reader of a stripe in order goes on where the one before stopped. A read
// behind what a cursor still holds inflates that stripe again from its start (correct, only slower).
//
//   SolidStream stream;
//   if (stream.open(error, std::move(file), blobPosition, blobSize) || stream.readRecords(error, entries)) ...
//   stream.copyTo(error, entry.position + 616, entry.record.storedSize(), out, progress);
//   stream.stripeOf(entry.position + 616);   // the stripe (in inflated order) whose reads go in turn
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/ErrorChain.h"
#include "core/PStream.h"
#include "package/DecompressHelpers.h"
#include "package/PackageFormat.h"
#include "package/SolidDecompressor.h"
#include "package/ZlibStreamInflater.h"
#include "platform/ReadOnlyFile.h"

class SolidStream {
public:
    using ErrorRecord = KUtils::ErrorRecord;

    // The inflated bytes kept, by all cursors together: those a read may still come back to, besides the
    // piece being inflated.
    static constexpr int64_t kRingSize = 48ll << 20;
    static constexpr uint32_t kPieceSize = 4u << 20;
    // Cursors kept: more than the readers of a stripe each that inflate at once, so that the position of a
    // reader that comes back for its stripe's next file is seldom taken over meanwhile.
    static constexpr uint32_t kMostCursors = 16;

    // `ringSize` bounds the inflated bytes kept (smaller in tests, to reach its edges with small files).
    explicit SolidStream(int64_t ringSize = kRingSize) : ringLimit_(ringSize) {}
    SolidStream(const SolidStream&) = delete;
    SolidStream& operator=(const SolidStream&) = delete;
    ~SolidStream();

    // Reads the header and the stripe table of the blob of `size` bytes at `position` of the file and checks
    // them as the whole-blob inflation does.
    ErrorRecord* open(ErrorRecord*& error, Platform::ReadOnlyFile file, int64_t position, int64_t size);
    // The inflated size of the blob.
    int64_t size() const { return total_; }
    // The ordinal, in inflated order, of the stripe that holds the byte at `position` (0 beyond the end).
    uint32_t stripeOf(int64_t position) const;

    // Inflates the whole blob once, appending an entry for every record up to the end record; a damaged
    // stripe is reported before a damaged record, the first in table order, as the whole-blob inflation does.
    ErrorRecord* readRecords(ErrorRecord*& error, PackageFileEntries& entries);

    // The `size` inflated bytes at `position`, into memory or into a stream a piece at a time (`progress`
    // hears the count after each piece).
    ErrorRecord* copyTo(ErrorRecord*& error, int64_t position, int64_t size, uint8_t* into);
    ErrorRecord* copyTo(ErrorRecord*& error, int64_t position, int64_t size, PStream& out,
                        const FileManager::ExtractionProgress& progress);

private:
    // One stripe's inflation and the ring of the bytes it inflated last; used by one reader at a time.
    struct Cursor {
        std::vector<uint8_t> ring;
        int64_t ringStart = 0;   // the inflated range [ringStart, ringEnd) is in the ring
        int64_t ringEnd = 0;
        uint32_t current = 0;    // ordinal of the stripe being inflated
        bool inflating = false;
        std::unique_ptr<ZlibStreamInflater> inflater;   // the stripe's
        std::vector<uint8_t> input;
        int64_t inputRead = 0;   // compressed bytes of the stripe read so far
        int64_t failedStripe = -1;
        int32_t failedResult = 0;
        bool busy = false;
        uint64_t lastUse = 0;
    };

    // A cursor for a read at `position`, taken from the pool (waiting while every cursor is busy); back with
    // release.
    Cursor& acquire(int64_t position);
    void release(Cursor& cursor);
    // Makes the cursor's ring hold the byte at `position` (< total_), inflating forward or starting a stripe
    // again.
    ErrorRecord* reach(ErrorRecord*& error, Cursor& cursor, int64_t position);
    // Inflates the next piece of the cursor's stripe into its ring, or into `direct` (at most `directRoom`
    // bytes, which the ring then does not keep); a damaged stripe sets the cursor's failedStripe (its table
    // index) and failedResult besides the error.
    ErrorRecord* inflateNext(ErrorRecord*& error, Cursor& cursor, uint8_t* direct = nullptr, uint32_t directRoom = 0);
    // Inflates every stripe not yet inflated to its end, keeping the first failure in table order.
    ErrorRecord* verifyRest(ErrorRecord*& error, Cursor& cursor, std::vector<int32_t>& results);
    // Begins stripe `ordinal` (in inflated order) with an empty ring at its start.
    void startStripe(Cursor& cursor, uint32_t ordinal);
    static void endStripe(Cursor& cursor);
    ErrorRecord* stripeFailure(ErrorRecord*& error, Cursor& cursor, int result);
    // Copies bytes of [position, position + count) that the cursor's ring holds.
    void takeFromRing(const Cursor& cursor, int64_t position, uint8_t* into, uint32_t count) const;
    // `direct`: bytes that come next from the stripe being inflated are inflated straight into `into`, for a
    // reader that goes forward a piece at a time (one copy less; a read behind them inflates the stripe again).
    ErrorRecord* readWith(ErrorRecord*& error, Cursor& cursor, int64_t position, uint8_t* into, uint32_t count,
                          bool direct = false);

    Platform::ReadOnlyFile file_;
    int64_t blobPosition_ = 0;
    int64_t total_ = 0;
    SolidStripe table_[PackageFormat::maxStripes];
    uint32_t count_ = 0;
    std::vector<uint32_t> order_;   // table indices by inflated offset

    int64_t ringLimit_;
    int64_t ringCapacity_ = 1;      // of each cursor
    std::mutex pool_;
    std::condition_variable cursorFree_;
    std::vector<std::unique_ptr<Cursor>> cursors_;
    uint64_t uses_ = 0;
    // By ordinal: inflated to its end without fault.
    std::unique_ptr<std::atomic<bool>[]> inflatedWhole_;
};
