/*
 * Turns a solid blob held in memory into one contiguous output buffer. createSolidDecompressor
 * probes the header, decompressData parses it into a stripe table, and stripedDecompressData
 * checks the table, allocates the output and inflates the stripes, on several threads when there
 * is more than one. The order matters: the arithmetic and the unlocked writes of the later steps
 * rely on the table checks having passed. Failures come back as a non-null error record, and the
 * caller's output is set only on full success.
 */
#include "package/SolidDecompressor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

#include "core/WinThreadManager.h"
#include "package/Inflate.h"
#include "package/PackageFormat.h"

using KUtils::ErrorRecord;

// The capability this reader announces in the executable image: solid blobs with 64-bit offsets and sizes.
// Stored whenever the factory runs, so that the text cannot be dropped; nothing reads it.
const char* volatile solidCapabilityMarker = nullptr;

namespace {

constexpr const char* kCapabilityText = "SupportsSolid64bitSizeZlib";
constexpr const char* kStripedSource = "StripedSolidDecompressor::stripedDecompressData";
constexpr const char* kZlibSource = "ZlibSolidDecompressor::decompressData";
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();

bool hasSolidHeader(const uint8_t* data, int64_t size) {
    // The size test comes first because all the reads below need the full 20 bytes. A mismatch is
    // just a false here, with no error record made.
    if (!data || size < int64_t(PackageFormat::solidHeaderSize)) {
        return false;
    }
    const std::span<const uint8_t> header(data, PackageFormat::solidHeaderSize);
    const uint32_t stripes = PackageFormat::getU32(header, PackageFormat::solidStripeCountField);
    return std::equal(PackageFormat::solidMagic.begin(), PackageFormat::solidMagic.end(), data) &&
           PackageFormat::getU32(header, PackageFormat::solidVersionField) == PackageFormat::solidVersion &&
           PackageFormat::getU32(header, PackageFormat::solidDateField) == PackageFormat::solidDateStamp &&
           stripes >= 1 && stripes <= PackageFormat::maxStripes;
}

// Sizes are non-negative and neither range end passes the largest 64-bit number.
bool hasSoundSizes(const SolidStripe& stripe) {
    // The sizes are tested for sign first, so the subtractions can't overflow, while adding offset
    // and size could. With a size of 10, the largest offset accepted is kInt64Max - 10.
    return stripe.uncompressedSize >= 0 && stripe.compressedSize >= 0 &&
           stripe.uncompressedOffset <= kInt64Max - stripe.uncompressedSize &&
           stripe.compressedOffset <= kInt64Max - stripe.compressedSize;
}

// Two ranges overlap when the start of either lies in [start, end) of the other or the end of either lies
// in (start, end] of the other: an empty range touching a non-empty one overlaps it, two empty ones never do.
bool rangesOverlap(int64_t firstStart, int64_t firstSize, int64_t secondStart, int64_t secondSize) {
    // These sums need ranges that have passed hasSoundSizes. [0, 10) and [10, 15) only touch and
    // don't overlap, but an empty range at 10 does overlap [0, 10), because its end lies in (0,
    // 10].
    const int64_t firstEnd = firstStart + firstSize;
    const int64_t secondEnd = secondStart + secondSize;
    const auto startIn = [](int64_t point, int64_t start, int64_t end) { return point >= start && point < end; };
    const auto endIn = [](int64_t point, int64_t start, int64_t end) { return point > start && point <= end; };
    return startIn(firstStart, secondStart, secondEnd) || startIn(secondStart, firstStart, firstEnd) ||
           endIn(firstEnd, secondStart, secondEnd) || endIn(secondEnd, firstStart, firstEnd);
}

PString* allocationReason() {
    // Falls back to ENOMEM when errno is 0, so the message still has a reason. Call it right after
    // the failed allocation, before another call can change errno; the caller releases the string.
    return KUtils::getErrnoText(errno ? errno : ENOMEM);
}

SolidStripe readStripe(std::span<const uint8_t> table, uint32_t index) {
    // table begins after the 20-byte blob header, so stripe 0 is at 0. Stripe 2 starts at byte 64
    // and its compressed offset is read at byte 80.
    const std::size_t at = std::size_t(index) * PackageFormat::stripeDescriptorSize;
    return SolidStripe{PackageFormat::getI64(table, at + PackageFormat::stripeUncompressedOffset),
                       PackageFormat::getI64(table, at + PackageFormat::stripeUncompressedSize),
                       PackageFormat::getI64(table, at + PackageFormat::stripeCompressedOffset),
                       PackageFormat::getI64(table, at + PackageFormat::stripeCompressedSize)};
}

} // namespace

SolidDecompressor::~SolidDecompressor() = default;

const char* StripedSolidDecompressor::stripeErrorText(int32_t) const {
    // No text by default; stripedDecompressData then prints "<unknown>".
    return nullptr;
}

// Validates the whole table before anything is allocated or inflated, and sets total only when it
// returns null. The first loop checks each stripe by itself and against the later ones; the second
// may then add offsets and sizes freely, since each range is known not to overflow.
ErrorRecord* checkSolidStripeTable(ErrorRecord*& error, const SolidStripe* table, uint32_t count, int64_t headerSize,
                                   int64_t blobSize, int64_t& total) {
    for (uint32_t i = 0; i < count; ++i) {
        const SolidStripe& stripe = table[i];
        // Offsets count from the start of the blob, so a stream can't begin inside the header or
        // the descriptor table.
        if (stripe.compressedOffset < headerSize)
            return KUtils::makeError(error, kStripedSource, -22,
                                     "Compressed offset is less than total header size (corrupted header - %d)",
                                     int(i));
        if (stripe.uncompressedOffset < 0)
            return KUtils::makeError(error, kStripedSource, -23,
                                     "Uncompressed offset is negative (corrupted header - %d)", int(i));
        if (!hasSoundSizes(stripe))
            return KUtils::makeError(error, kStripedSource, -30,
                                     "Stripe size is negative or its range overflows (corrupted header - %d)",
                                     int(i));
        // Starting at i + 1 visits each pair once, at most 32640 pairs for 256 stripes. Disjoint
        // output ranges are what lets the threads write without a lock.
        for (uint32_t j = i + 1; j < count; ++j) {
            const SolidStripe& later = table[j];
            // A later stripe with unsound sizes is reported in its own turn.
            if (!hasSoundSizes(later))
                continue;
            if (rangesOverlap(stripe.compressedOffset, stripe.compressedSize, later.compressedOffset,
                              later.compressedSize) ||
                rangesOverlap(stripe.uncompressedOffset, stripe.uncompressedSize, later.uncompressedOffset,
                              later.uncompressedSize))
                return KUtils::makeError(error, kStripedSource, -24,
                                         "Overlapping offset/size ranges (corrupted header - %d %d)", int(i), int(j));
        }
    }
    int64_t largestEnd = 0;
    int64_t accounted = 0;
    bool accountedOverflows = false;
    for (uint32_t i = 0; i < count; ++i) {
        // The table need not be in output order, so the end of the output is the largest end
        // found, not that of the last stripe.
        largestEnd = std::max(largestEnd, table[i].uncompressedOffset + table[i].uncompressedSize);
        accountedOverflows = accountedOverflows || accounted > kInt64Max - table[i].uncompressedSize;
        if (!accountedOverflows)
            accounted += table[i].uncompressedSize;
    }
    // Without overlaps, a sum equal to the largest end means that the stripes cover the output
    // with no gap. Sizes 100 at 0 and 50 at 100 give 150 and 150; with the second at 120 the end
    // is 170, the sum stays 150, and the table is refused. A gap would leave output bytes that no
    // stripe writes.
    if (accountedOverflows || accounted != largestEnd)
        return KUtils::makeError(error, kStripedSource, -25,
                                 "Accounted size (%d) differs from uncompressed size (%d) as reporterd "
                                 "(corrupted header)",
                                 int32_t(accounted), int32_t(largestEnd));
    // The stripes lie in the blob without overlapping, so together they cannot inflate to more than this;
    // a larger claim is refused before it is allocated.
    if (largestEnd > PackageFormat::maxInflatedSize(blobSize + int64_t(count)))
        return KUtils::makeError(error, kStripedSource, -31,
                                 "Uncompressed size (%lld) is more than a blob of %lld bytes can hold "
                                 "(corrupted header)",
                                 static_cast<long long>(largestEnd), static_cast<long long>(blobSize));
    // Here the claim is within the bound. The stripe count was added to the blob size because each
    // stream gets its own extra byte of allowance: a blob of 1000 bytes with two stripes may claim
    // up to (1002 + 1) * 1032 = 1035096 bytes.
    total = largestEnd;
    return nullptr;
}

// Checks that one stripe's compressed bytes lie inside the blob. It expects a table that
// checkSolidStripeTable has accepted, as it adds the previous stripe's offset and size without
// testing for overflow.
ErrorRecord* checkSolidStripeSource(ErrorRecord*& error, const SolidStripe* table, uint32_t index, int64_t headerSize,
                                    int64_t blobSize) {
    // The previous end serves only the error message. The distance printed can be negative, since
    // the streams may lie in the blob in another order than in the table.
    const SolidStripe& stripe = table[index];
    // The distance of the relative move from the end of the stripe before it in table order.
    const int64_t previousEnd =
        index == 0 ? headerSize : table[index - 1].compressedOffset + table[index - 1].compressedSize;
    // An offset equal to blobSize passes here and fails below unless the stripe is empty. This
    // test must come first so that the subtraction after it can't go negative.
    if (stripe.compressedOffset > blobSize)
        return KUtils::makeError(error, kStripedSource, -27,
                                 "Decompressor (chunk %d): Seeking compressed offset failed (Error: %d) : "
                                 "(off: %lld)",
                                 int(index), -12, static_cast<long long>(stripe.compressedOffset - previousEnd));
    // For a blob of 100 bytes, a stripe of 20 bytes at 90 has only 10 available and is refused
    // with -28.
    const int64_t available = std::min(blobSize - stripe.compressedOffset, stripe.compressedSize);
    if (available < stripe.compressedSize)
        return KUtils::makeError(error, kStripedSource, -28,
                                 "Decompressor (chunk %d): Reading compressed data failed (Error: %d) : "
                                 "(off: %lld, size: %lld, read: %lld)",
                                 int(index), -11, static_cast<long long>(stripe.compressedOffset),
                                 static_cast<long long>(stripe.compressedSize), static_cast<long long>(available));
    return nullptr;
}

// Inflates one stripe into destination, which must have room for uncompressedSize bytes. Unlike
// inflateOneStripe, it compares the size and makes the error itself.
ErrorRecord* inflateSolidStripe(ErrorRecord*& error, const SolidStripe& stripe, uint32_t index, uint8_t* destination,
                                const uint8_t* source) {
    uint64_t produced = 0;
    const int result = Inflate::zlibStream(destination, std::size_t(stripe.uncompressedSize), source,
                                           std::size_t(stripe.compressedSize), produced);
    // A stream that ends properly but yields fewer bytes than the table claims is a failure too,
    // as the rest of its output range would stay unwritten.
    if (result == Inflate::kOk && int64_t(produced) == stripe.uncompressedSize)
        return nullptr;
    return KUtils::makeError(error, kStripedSource, -29,
                             "Decompressor (chunk %d) : Uncompressing data failed (compressed size: %d bytes, "
                             "result: %d, %s)",
                             int(index), int32_t(stripe.compressedSize), result, zlibResultText(result));
}

// Reads the blob header and then the descriptors. table must have room for maxStripes entries.
// Only the date stamp and the count are checked here; the magic and the version are compared in
// hasSolidHeader.
ErrorRecord* parseSolidHeader(ErrorRecord*& error, const uint8_t* data, int64_t size, SolidStripe* table,
                              uint32_t& count) {
    const int64_t headerBytes = std::min<int64_t>(size, int64_t(PackageFormat::solidHeaderSize));
    if (!data || headerBytes < int64_t(PackageFormat::solidHeaderSize))
        return KUtils::makeError(error, kZlibSource, -11, "Could not read the zlib compression header!");
    const std::span<const uint8_t> header(data, PackageFormat::solidHeaderSize);
    count = PackageFormat::getU32(header, PackageFormat::solidStripeCountField);
    // The count is bounded before any entry is written, which keeps the loop below inside the
    // caller's table.
    if (PackageFormat::getU32(header, PackageFormat::solidDateField) != PackageFormat::solidDateStamp || count < 1 ||
        count > PackageFormat::maxStripes)
        return KUtils::makeError(error, kZlibSource, -21, "Invalid zlib compression header!");
    const int64_t tableSize = int64_t(count) * int64_t(PackageFormat::stripeDescriptorSize);
    // size is at least 20 by now, so the subtraction can't go negative. Three stripes need 96
    // bytes of descriptors, so the blob must hold at least 116.
    if (size - int64_t(PackageFormat::solidHeaderSize) < tableSize)
        return KUtils::makeError(error, kZlibSource, -11, "Could not read the thread number info!");
    const std::span<const uint8_t> tableBytes(data + PackageFormat::solidHeaderSize, std::size_t(tableSize));
    for (uint32_t i = 0; i < count; ++i)
        table[i] = readStripe(tableBytes, i);
    return nullptr;
}

const char* zlibResultText(int32_t result) {
    switch (result) {
    case Inflate::kBufferError:
        return "output buffer is not big enough";
    case Inflate::kMemoryError:
        return "insufficient memory";
    case Inflate::kDataError:
        return "corrupted compressed data";
    default:
        // Also what kOk gets, when a stream ended without an error but short of its size.
        return "unknown error";
    }
}

namespace {

// Inflates the stripes of a table on several threads, each taking the next stripe not taken yet; the
// failure of the first stripe in table order that failed is kept.
class StripeInflation : public KUtils::MultiThreadProcedure {
public:
    // Keeps references and pointers to the caller's table, blob and output, which have to outlive
    // the runs. Both result vectors get their full size here, so the threads write separate
    // elements and nothing is reallocated under them.
    StripeInflation(StripedSolidDecompressor& decompressor, const SolidStripe* table, uint32_t count,
                    const uint8_t* blob, uint8_t* output)
        : decompressor_(decompressor), table_(table), count_(count), blob_(blob), output_(output),
          results_(count, 0), produced_(count, 0) {}

    void run(std::atomic<uint32_t>* abortCode, std::atomic<uint32_t>*, uint32_t, uint32_t) override {
        // next_++ is atomic, so each index goes to one thread only, and a thread that gets a short
        // stripe soon takes another. An index taken after an abort is dropped with its result and
        // produced size still 0; firstFailure then finds it by the size, unless the stripe is
        // empty.
        for (uint32_t i = next_++; i < count_ && abortCode->load() == 0; i = next_++) {
            // Goes in as the room at the destination and comes back as the number of bytes
            // written.
            uint32_t produced = static_cast<uint32_t>(table_[i].uncompressedSize);
            results_[i] = decompressor_.inflateOneStripe(output_ + table_[i].uncompressedOffset, produced,
                                                      blob_ + table_[i].compressedOffset,
                                                      static_cast<uint32_t>(table_[i].compressedSize));
            produced_[i] = produced;
        }
    }
    const char* getName() override { return "StripeInflation"; }

    // The first stripe in table order that failed, or count.
    uint32_t firstFailure() const {
        // Call this only after all runs have ended, since it reads the vectors without a lock.
        // Going by table order makes the reported stripe independent of which thread failed first.
        for (uint32_t i = 0; i < count_; ++i) {
            if (results_[i] != 0 || int64_t(produced_[i]) != table_[i].uncompressedSize)
                return i;
        }
        return count_;
    }
    int32_t result(uint32_t i) const { return results_[i]; }

private:
    StripedSolidDecompressor& decompressor_;
    const SolidStripe* table_;
    const uint32_t count_;
    const uint8_t* blob_;
    uint8_t* output_;
    std::atomic<uint32_t> next_{0};
    std::vector<int32_t> results_;
    std::vector<uint32_t> produced_;
};

} // namespace

int32_t StripedSolidDecompressor::inflateOneStripe(uint8_t* destination, uint32_t& destinationSize,
                                                   const uint8_t* source, uint32_t sourceSize) {
    // Gives StripeInflation a way to the derived class's codec. It may be called from several
    // threads at once, so decompressStripe must not change shared state without a lock.
    return decompressStripe(destination, destinationSize, source, sourceSize);
}

ErrorRecord* StripedSolidDecompressor::stripedDecompressData(ErrorRecord*& error, SolidBlobReader& reader,
                                                             PackageBytes& output, int64_t& outputSize,
                                                             const SolidStripe* table, uint32_t count,
                                                             int64_t headerSize) {
    int64_t total = 0;
    // A non-null return means that error is set, so it can be passed on as it is.
    if (checkSolidStripeTable(error, table, count, headerSize, reader.size, total))
        return error;
    // Every stripe's stream lies in the blob, which is in memory already, before any is inflated.
    for (uint32_t i = 0; i < count; ++i) {
        if (checkSolidStripeSource(error, table, i, headerSize, reader.size))
            return error;
    }
    // At least one byte is requested, so a table of empty stripes with a total of 0 doesn't depend
    // on what an allocation of 0 bytes returns.
    PackageBytes contents(static_cast<uint8_t*>(KUtils::memAlloc(static_cast<size_t>(std::max<int64_t>(total, 1)))));
    if (!contents) {
        PString* reason = allocationReason();
        KUtils::makeError(error, kStripedSource, -26,
                          "Failed to allocate memory for the uncompressed cabinet (size: %lld, message: %s)",
                          static_cast<long long>(total), PString::text(reason) ? PString::text(reason) : "");
        // Released only after makeError has formatted the text into the message.
        PString::release(reason);
        return error;
    }
    // The stripes are independent zlib streams, each inflated straight to its place in the output.
    StripeInflation inflation(*this, table, count, reader.data, contents.get());
    // A single stripe runs on the calling thread, with a local abort flag that stays 0, and no
    // thread manager is created.
    if (count == 1) {
        std::atomic<uint32_t> go{0};
        inflation.run(&go, nullptr, 0, 1);
    } else {
        KUtils::WinThreadManager threads;
        // No more threads than stripes, as a further one would find no index to take. The results
        // are read right after this call, so all runs must have ended when it returns.
        threads.runOnThreads(std::min(count, threads.automaticThreadCount()), &inflation, nullptr, 0);
    }
    // One failed stripe fails the whole blob. contents is then freed on return, and output,
    // outputSize and reader.position keep their old values.
    if (const uint32_t failed = inflation.firstFailure(); failed < count) {
        const char* text = stripeErrorText(inflation.result(failed));
        return KUtils::makeError(error, kStripedSource, -29,
                                 "Decompressor (chunk %d) : Uncompressing data failed (compressed size: %d "
                                 "bytes, result: %d, %s)",
                                 int(failed), int32_t(table[failed].compressedSize), int(inflation.result(failed)),
                                 text ? text : "<unknown>");
    }
    // Moves the reader past the stream that ends furthest into the blob, whatever the table order:
    // ends at 500, 900 and 700 leave it at 900.
    reader.position = headerSize;
    for (uint32_t i = 0; i < count; ++i)
        reader.position = std::max(reader.position, table[i].compressedOffset + table[i].compressedSize);
    // Ownership passes to the caller only here, after every stripe has been checked.
    output = std::move(contents);
    outputSize = total;
    return nullptr;
}

ErrorRecord* ZlibSolidDecompressor::decompressData(ErrorRecord*& error, const uint8_t* data, int64_t size,
                                                   PackageBytes& output, int64_t& outputSize) {
    SolidStripe table[PackageFormat::maxStripes];
    uint32_t count = 0;
    if (parseSolidHeader(error, data, size, table, count))
        return error;
    // The descriptors count as header, so with three stripes the first stream may start at 20 + 3
    // * 32 = 116 at the earliest.
    const int64_t headerSize =
        int64_t(PackageFormat::solidHeaderSize) + int64_t(count) * int64_t(PackageFormat::stripeDescriptorSize);
    SolidBlobReader reader{data, size, headerSize};
    return stripedDecompressData(error, reader, output, outputSize, table, count, headerSize);
}

// Uses only its arguments and locals, which lets the stripe threads call it on the same object at
// once.
int32_t ZlibSolidDecompressor::decompressStripe(uint8_t* destination, uint32_t& destinationSize,
                                                const uint8_t* source, uint32_t sourceSize) {
    uint64_t produced = 0;
    const int result = Inflate::zlibStream(destination, destinationSize, source, sourceSize, produced);
    // Set even when inflating failed; firstFailure looks at both the result and this size.
    destinationSize = static_cast<uint32_t>(produced);
    return result;
}

const char* ZlibSolidDecompressor::stripeErrorText(int32_t result) const {
    return zlibResultText(result);
}

std::unique_ptr<SolidDecompressor> createSolidDecompressor(const uint8_t* data, int64_t size) {
    solidCapabilityMarker = kCapabilityText;
    // Returns null for data that isn't a solid blob of the expected version, so callers have to
    // test the result. The data is only looked at here, not kept, and is passed again to
    // decompressData.
    if (!hasSolidHeader(data, size))
        return nullptr;
    return std::make_unique<ZlibSolidDecompressor>();
}
