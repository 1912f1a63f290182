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

// Where stripe index's descriptor field lies within a solid blob.
std::size_t stripeFieldPosition(uint32_t index, std::size_t field);

} // namespace Pack
