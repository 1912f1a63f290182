/*
 * Deflates a whole buffer with one compress2 call. The output is first given the room
 * compressBound asks for and is cut to the real length afterwards; each failure after the clear
 * leaves it empty.
 */
#include "tools/pack/ZlibCompress.h"

#include <zlib.h>

namespace Pack {

bool zlibCompress(std::span<const uint8_t> data, int level, std::vector<uint8_t>& stream, std::string& error) {
    stream.clear();
    if (level < -1 || level > 9) {
        error = "invalid zlib level " + std::to_string(level) + " (0 to 9, or -1 for the default)";
        return false;
    }
    // The installer inflates each stream with 32-bit sizes.
    if (data.size() > 0xffffffffu) {
        error = "a single zlib stream cannot hold " + std::to_string(data.size()) + " bytes (at most 4 GiB)";
        return false;
    }
    uLongf streamSize = compressBound(uLong(data.size()));
    stream.resize(streamSize);
    // compress2 wants a readable source even for an empty input.
    static const Bytef nothing = 0;
    const Bytef* source = data.empty() ? &nothing : data.data();
    // streamSize goes in as the room in stream and comes back as the bytes written, which the last
    // resize relies on.
    const int result = compress2(stream.data(), &streamSize, source, uLong(data.size()), level);
    if (result != Z_OK) {
        stream.clear();
        error = "zlib compression failed (" + std::to_string(result) + ")";
        return false;
    }
    stream.resize(streamSize);
    return true;
}

} // namespace Pack
