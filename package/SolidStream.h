// A solid blob read where it lies in the installer file: its stripes inflated one after another into a
// bounded ring of the inflated bytes, so that its records are walked and its files read in order with a few
// tens of MiB whatever the blob's size. A read behind what the ring still holds inflates that stripe again
// from its start (correct, only slower). Reads may come from several threads; they take turns.
//
//   SolidStream stream;
//   if (stream.open(error, std::move(file), blobPosition, blobSize) || stream.readRecords(error, entries)) ...
//   stream.copyTo(error, entry.position + 616, entry.record.storedSize(), out, progress);
#pragma once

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

    // The inflated bytes kept: those a read may still come back to, besides the piece being inflated.
    static constexpr int64_t kRingSize = 48ll << 20;
    static constexpr uint32_t kPieceSize = 4u << 20;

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

    // Inflates the whole blob once, appending an entry for every record up to the end record; a damaged
    // stripe is reported before a damaged record, the first in table order, as the whole-blob inflation does.
    ErrorRecord* readRecords(ErrorRecord*& error, PackageFileEntries& entries);

    // The `size` inflated bytes at `position`, into memory or into a stream a piece at a time (`progress`
    // hears the count after each piece).
    ErrorRecord* copyTo(ErrorRecord*& error, int64_t position, int64_t size, uint8_t* into);
    ErrorRecord* copyTo(ErrorRecord*& error, int64_t position, int64_t size, PStream& out,
                        const FileManager::ExtractionProgress& progress);

private:
    // Makes the ring hold the byte at `position` (< total_), inflating forward or starting a stripe again.
    ErrorRecord* reach(ErrorRecord*& error, int64_t position);
    // Inflates the next piece of the current stripe into the ring, or into `direct` (at most `directRoom`
    // bytes, which the ring then does not keep); a damaged stripe sets failedStripe_ (its table index) and
    // failedResult_ besides the error.
    ErrorRecord* inflateNext(ErrorRecord*& error, uint8_t* direct = nullptr, uint32_t directRoom = 0);
    // Inflates every stripe not yet inflated to its end, keeping the first failure in table order.
    ErrorRecord* verifyRest(ErrorRecord*& error, std::vector<int32_t>& results);
    // Begins stripe `ordinal` (in inflated order) with an empty ring at its start.
    void startStripe(uint32_t ordinal);
    void endStripe();
    ErrorRecord* stripeFailure(ErrorRecord*& error, int result);
    // Copies bytes of [position, position + count) that the ring holds.
    void takeFromRing(int64_t position, uint8_t* into, uint32_t count) const;
    // `direct`: bytes that come next from the stripe being inflated are inflated straight into `into`, for a
    // reader that goes forward a piece at a time (one copy less; a read behind them inflates the stripe again).
    ErrorRecord* readLocked(ErrorRecord*& error, int64_t position, uint8_t* into, uint32_t count, bool direct = false);

    Platform::ReadOnlyFile file_;
    int64_t blobPosition_ = 0;
    int64_t total_ = 0;
    SolidStripe table_[PackageFormat::maxStripes];
    uint32_t count_ = 0;
    std::vector<uint32_t> order_;   // table indices by inflated offset

    std::mutex turn_;
    std::vector<uint8_t> ring_;
    int64_t ringLimit_;
    int64_t ringCapacity_ = 1;
    int64_t ringStart_ = 0;   // the inflated range [ringStart_, ringEnd_) is in the ring
    int64_t ringEnd_ = 0;
    uint32_t current_ = 0;    // ordinal of the stripe being inflated
    bool inflating_ = false;
    std::unique_ptr<ZlibStreamInflater> inflater_;   // the stripe's
    std::vector<uint8_t> input_;
    int64_t inputRead_ = 0;   // compressed bytes of the stripe read so far
    std::vector<bool> inflatedWhole_;   // by ordinal: inflated to its end without fault
    int64_t failedStripe_ = -1;
    int32_t failedResult_ = 0;
};
