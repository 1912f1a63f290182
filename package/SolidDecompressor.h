// Solid decompressors: inflate a blob of the package that was compressed as a whole. Such a blob starts
// with the 20-byte "SolidHD" header and a table of stripes, each stripe one zlib stream that inflates to its
// place in the output. The package reader asks createSolidDecompressor for every blob it reads; a blob
// without the header is not solid (null).
//
//   std::unique_ptr<SolidDecompressor> solid = createSolidDecompressor(blob, blobSize);
//   PackageBytes contents;  int64_t contentsSize = 0;
//   if (solid && solid->decompressData(error, blob, blobSize, contents, contentsSize)) ...
#pragma once

#include <cstdint>
#include <memory>

#include "core/ErrorChain.h"
#include "core/Memory.h"

// A block of the package reader from the program's allocator (KUtils::memAlloc), freed with it.
struct PackageBytesDeleter {
    void operator()(uint8_t* block) const noexcept { KUtils::memFree(block); }
};
using PackageBytes = std::unique_ptr<uint8_t[], PackageBytesDeleter>;

class SolidDecompressor {
public:
    using ErrorRecord = KUtils::ErrorRecord;

    SolidDecompressor() = default;
    SolidDecompressor(const SolidDecompressor&) = delete;
    SolidDecompressor& operator=(const SolidDecompressor&) = delete;
    virtual ~SolidDecompressor();

    // `data` and `size` are the whole blob; on success `output` holds the inflated contents, `outputSize`
    // their length.
    virtual ErrorRecord* decompressData(ErrorRecord*& error, const uint8_t* data, int64_t size, PackageBytes& output,
                                        int64_t& outputSize) = 0;
};

// One entry of the stripe table, as it lies in the blob.
struct SolidStripe {
    int64_t uncompressedOffset = 0;
    int64_t uncompressedSize = 0;
    int64_t compressedOffset = 0;   // from the blob's first byte
    int64_t compressedSize = 0;
};

// The blob being inflated and the position in it.
struct SolidBlobReader {
    const uint8_t* data = nullptr;
    int64_t size = 0;
    int64_t position = 0;
};

// Inflates the stripes of a table one after another, each straight to its place in the output; a kind
// supplies the inflation of one stripe.
class StripedSolidDecompressor : public SolidDecompressor {
public:
    // Checks the table (every stripe's offsets and sizes, no overlaps, the stripes tile the output) and
    // inflates every stripe. `headerSize` is where the streams may begin: 20 + 32 x count.
    // The stripes are inflated on several threads at once (the thread manager's automatic count).
    ErrorRecord* stripedDecompressData(ErrorRecord*& error, SolidBlobReader& reader, PackageBytes& output,
                                       int64_t& outputSize, const SolidStripe* table, uint32_t count,
                                       int64_t headerSize);
    // decompressStripe, for the threads that inflate the stripes.
    int32_t inflateOneStripe(uint8_t* destination, uint32_t& destinationSize, const uint8_t* source,
                             uint32_t sourceSize);

protected:
    // Inflates one stripe; `destinationSize` is the capacity on entry and the bytes produced on return.
    // 0 for success.
    virtual int32_t decompressStripe(uint8_t* destination, uint32_t& destinationSize, const uint8_t* source,
                                     uint32_t sourceSize) = 0;
    // The text of a result of decompressStripe; null when the kind has none.
    virtual const char* stripeErrorText(int32_t result) const;

};

// Stripes are zlib streams, inflated whole (Inflate.h) with zlib's result codes.
class ZlibSolidDecompressor : public StripedSolidDecompressor {
public:
    ErrorRecord* decompressData(ErrorRecord*& error, const uint8_t* data, int64_t size, PackageBytes& output,
                                int64_t& outputSize) override;

protected:
    int32_t decompressStripe(uint8_t* destination, uint32_t& destinationSize, const uint8_t* source,
                             uint32_t sourceSize) override;
    const char* stripeErrorText(int32_t result) const override;
};

// The steps of a solid blob's inflation, for readers that take the blob in pieces (a stripe at a time) instead
// of whole; each makes the message the whole-blob inflation makes.
//
// The header and the stripe table at the blob's start (`size` bytes of it are at hand); `table` has room
// for 256 stripes.
KUtils::ErrorRecord* parseSolidHeader(KUtils::ErrorRecord*& error, const uint8_t* data, int64_t size, SolidStripe* table,
                              uint32_t& count);
// The table is sound: offsets after the header, no overlaps, the stripes tile [0, total) and a blob of
// blobSize bytes can hold them.
KUtils::ErrorRecord* checkSolidStripeTable(KUtils::ErrorRecord*& error, const SolidStripe* table, uint32_t count,
                                           int64_t headerSize, int64_t blobSize, int64_t& total);
// Stripe `index`'s stream lies within the blob.
KUtils::ErrorRecord* checkSolidStripeSource(KUtils::ErrorRecord*& error, const SolidStripe* table, uint32_t index,
                                            int64_t headerSize, int64_t blobSize);
// Inflates one stripe to exactly its uncompressed size.
KUtils::ErrorRecord* inflateSolidStripe(KUtils::ErrorRecord*& error, const SolidStripe& stripe, uint32_t index,
                                        uint8_t* destination, const uint8_t* source);
// The text of a zlib result code.
const char* zlibResultText(int32_t result);

// A decompressor for a blob that begins with a valid solid header (magic, version 100, date stamp, 1 to
// 256 stripes), else null. A blob shorter than 20 bytes is not solid.
std::unique_ptr<SolidDecompressor> createSolidDecompressor(const uint8_t* data, int64_t size);
