// Whole-buffer inflation of one zlib stream whose inflated size is known (a solid stripe, a plain entry),
// by libdeflate, with zlib's result codes so that callers report what they reported with zlib's one-call
// inflation. Safe to call from several threads at once: each call has its own decompressor.
//
//   uint64_t produced = 0;
//   int result = Inflate::zlibStream(output, capacity, compressed, compressedSize, produced);
//   if (result != Inflate::kOk) ...   // Inflate::kDataError, kBufferError, kMemoryError
#pragma once

#include <cstddef>
#include <cstdint>

namespace Inflate {

// zlib's values of Z_OK, Z_MEM_ERROR, Z_BUF_ERROR and Z_DATA_ERROR.
inline constexpr int kOk = 0;
inline constexpr int kMemoryError = -4;
inline constexpr int kBufferError = -5;
inline constexpr int kDataError = -3;

// Inflates the zlib stream at `source` into `destination` (room for `capacity` bytes); `produced` is the
// number of bytes written. kBufferError when the stream inflates to more than capacity, kDataError when it
// is damaged or cut short; bytes after the stream's end are ignored, as zlib's uncompress does.
int zlibStream(uint8_t* destination, std::size_t capacity, const uint8_t* source, std::size_t sourceSize,
               uint64_t& produced);

} // namespace Inflate
