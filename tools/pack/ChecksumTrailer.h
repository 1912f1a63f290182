// The checksum trailer of an installer file: a marker and the MD5 digest of the range it covers, which
// ends at the marker's first byte and starts at byte 0 ("MD5SUM: "), byte 5,000 ("v2sum: ") or the
// package offset ("v3sum: ").
//
//   if (!Pack::appendChecksumTrailer(installer, Pack::TrailerKind::V3Sum, packageOffset, error)) ...
#pragma once

#include "tools/pack/PackManifest.h"
#include "tools/pack/PackOutput.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Pack {

std::string_view trailerMarker(TrailerKind kind);

// Appends a trailer that covers the file from the kind's start up to its current end. Fails when that
// range is empty.
bool appendChecksumTrailer(std::vector<uint8_t>& installer, TrailerKind kind, uint64_t packageOffset,
                           std::string& error);
// The same at the end of an output, whose covered range is read back in pieces.
bool appendChecksumTrailer(PackOutput& installer, TrailerKind kind, uint64_t packageOffset, std::string& error);

} // namespace Pack
