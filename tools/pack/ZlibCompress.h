// One zlib stream (RFC 1950) from a buffer: the compression of plain-blob files and of solid-blob stripes.
//
//   std::vector<uint8_t> stream;  std::string error;
//   if (!Pack::zlibCompress(bytes, level, stream, error)) ...
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Pack {

// Compresses data into one zlib stream at a level from 0 to 9 (-1: zlib's default). On failure the
// reason is in error and stream is left empty.
bool zlibCompress(std::span<const uint8_t> data, int level, std::vector<uint8_t>& stream, std::string& error);

} // namespace Pack
