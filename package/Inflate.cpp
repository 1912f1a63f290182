/*
 * Each call allocates its own decompressor, freed on every return path, and folds libdeflate's
 * results into four codes.
 */
#include "package/Inflate.h"

#include <libdeflate.h>

#include <memory>

namespace Inflate {

namespace {

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* decompressor) const noexcept { libdeflate_free_decompressor(decompressor); }
};

} // namespace

int zlibStream(uint8_t* destination, std::size_t capacity, const uint8_t* source, std::size_t sourceSize,
               uint64_t& produced) {
    // Cleared first, so every failure reports 0 bytes.
    produced = 0;
    const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(libdeflate_alloc_decompressor());
    if (!decompressor)
        return kMemoryError;
    std::size_t written = 0;
    // Passing &written accepts output shorter than capacity: 80 bytes into room for 100 yield kOk
    // and 80.
    switch (libdeflate_zlib_decompress(decompressor.get(), source, sourceSize, destination, capacity, &written)) {
    case LIBDEFLATE_SUCCESS:
        produced = written;
        return kOk;
    case LIBDEFLATE_INSUFFICIENT_SPACE:
        return kBufferError;
    default:
        return kDataError;
    }
}

} // namespace Inflate
