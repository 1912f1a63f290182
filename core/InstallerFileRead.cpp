// Reading a whole file or a counted part of a stream into memory (InstallerFileUtils.h).
#include "core/InstallerFileUtils.h"

#include <algorithm>
#include <cerrno>

#include "core/PFileStream.h"

namespace InstallerFileUtils {

namespace {
// The largest piece one raw read is asked for.
constexpr int64_t kReadPiece = 2147483647;
} // namespace

ErrorRecord* readStream(ErrorRecord*& error, PStream& stream, int64_t size, void* buffer) {
    constexpr const char* kSource = "InstallerFileUtils::readStream";
    if (!buffer || size <= 0)
        return KUtils::makeError(error, kSource, -1, "Empty output buffer");
    if (stream.GetOpenCount() <= 0)
        return KUtils::makeError(error, kSource, -1, "Data stream is not opened (%d)!",
                                 static_cast<int>(stream.GetOpenCount()));
    char* into = static_cast<char*>(buffer);
    int64_t done = 0;
    while (done < size) {
        const uint32_t wanted = static_cast<uint32_t>(std::min(kReadPiece, size - done));
        uint32_t got = 0;
        if (stream.Read(error, into + done, wanted, got))
            return error;
        done += got;
        // A stream that ends early would leave the rest of the buffer as it was: that is no result.
        if (got < wanted)
            return KUtils::makeError(error, kSource, -1, "Expected %lld bytes, got %lld",
                                     static_cast<long long>(size), static_cast<long long>(done));
    }
    return nullptr;
}

ErrorRecord* readFileBuf(ErrorRecord*& error, const char* fileName, int64_t& size, FileData& data) {
    constexpr const char* kSource = "InstallerFileUtils::readFileBuf";
    if (!fileName || !*fileName)
        return KUtils::makeError(error, kSource, -1, "Invalid input arguments - empty file name!");
    PFileStream file;
    if (file.OpenWithAccess(error, fileName, PFileStream::kGenericRead, PFileStream::kShareRead,
                            PFileStream::kOpenExisting))
        return error;
    const int64_t fileSize = file.GetSize();
    if (fileSize < 0)
        return KUtils::makeError(error, kSource, -1, "Could not read the size of %s", fileName);
    char* block = static_cast<char*>(KUtils::memAlloc(static_cast<size_t>(fileSize) + 1));
    if (!block) {
        PString* reason = KUtils::getErrnoText(errno ? errno : ENOMEM);
        KUtils::makeError(error, kSource, -2, "Failed to allocate memory for file reading (%s, size: %lld)!",
                          PString::text(reason) ? PString::text(reason) : "",
                          static_cast<long long>(fileSize) + 1);
        PString::release(reason);
        return error;
    }
    if (readStream(error, file, fileSize, block)) {
        KUtils::memFree(block);
        return error;
    }
    block[fileSize] = '\0';
    size = fileSize;
    data.reset(block);
    return nullptr;
}

} // namespace InstallerFileUtils
