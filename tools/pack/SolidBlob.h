// A solid blob: the "SolidHD" header, the stripe table and the stripes' zlib streams. The contents (a record
// sequence) are cut into N nearly equal consecutive stripes, stripe i covering [i*T/N, (i+1)*T/N) of the
// total T, and the streams follow the table one after another in stripe order.
//
//   std::vector<uint8_t> blob;
//   if (!Pack::writeSolidBlob(sequence.bytes, 4, level, blob, error)) ...
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Pack {

// Compresses contents into a solid blob of stripeCount stripes (1 to 256). Fails when the count is out
// of range, a stripe would be empty, or a stripe or its stream would not fit the installer's 32-bit
// inflation sizes.
bool writeSolidBlob(std::span<const uint8_t> contents, uint32_t stripeCount, int level, std::vector<uint8_t>& blob,
                    std::string& error);

// The parts of writeSolidBlob, for writers that stream the stripes. checkStripes fails when the count is
// out of range or a stripe of `total` bytes would be empty or too large for one zlib stream.
bool checkStripes(uint64_t total, uint32_t stripeCount, std::string& error);
// Where stripe index of count begins in the contents: floor(index * total / count).
uint64_t stripeStart(uint64_t total, uint32_t count, uint32_t index);
// The "SolidHD" header and a zeroed stripe table: 20 + 32 * stripeCount bytes.
std::vector<uint8_t> solidHeader(uint32_t stripeCount);
// Fills one stripe descriptor of a solid blob's header.
void putStripe(std::span<uint8_t> header, uint32_t index, uint64_t uncompressedOffset, uint64_t uncompressedSize,
               uint64_t compressedOffset, uint64_t compressedSize);
// A stripe's stream must fit the installer's 32-bit sizes.
bool checkStripeStream(uint32_t index, uint64_t compressedSize, std::string& error);

// Where stripe index's descriptor field lies within a solid blob.
std::size_t stripeFieldPosition(uint32_t index, std::size_t field);

} // namespace Pack
