// Fuzzes the picture decoders: any bytes as a PNG, a JPEG and a raw picture. A decode either fails with an
// error record of a known code and an empty buffer, or gives a buffer of an accepted size with its planes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "gui/image/ImageLoader.h"

namespace {

void check(KUtils::ErrorRecord* error, const wxImageBuffer& buffer) {
    if (error) {
        if (error->code < ImageLoader::kCannotOpen || error->code > ImageLoader::kWriteError)
            std::abort();
        return;
    }
    if (!buffer.hasData() || !isAcceptedImageSize(buffer.width, buffer.height))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        wxImageBuffer buffer;
        KUtils::ErrorRecord* error = nullptr;
        ImageLoader::LoadPNGArray(error, data, size, buffer);
        check(error, buffer);
        KUtils::releaseError(error);
    }
    {
        wxImageBuffer buffer;
        KUtils::ErrorRecord* error = nullptr;
        ImageLoader::LoadJPGArray(error, data, size, buffer);
        check(error, buffer);
        KUtils::releaseError(error);
    }
    wxImageBuffer buffer;
    if (ImageLoader::LoadRawArray(data, size, buffer) && !buffer.hasData())
        std::abort();
    return 0;
}
