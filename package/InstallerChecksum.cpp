#include "package/InstallerChecksum.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/PFileStream.h"
#include "package/Md5.h"
#include "package/PackageFormat.h"

// The capabilities this check announces in the executable image: "v2sum: " trailers (signed installers) and
// "v3sum: " trailers (checksums from the package offset). Stored whenever the check runs, so that the texts
// cannot be dropped; nothing reads them.
const char* volatile signedInstallersMarker = nullptr;
const char* volatile checksumOffsetMarker = nullptr;

namespace {

constexpr int64_t kMinimalFileSize = 24;
constexpr uint32_t kPieceSize = 4096;

struct Trailer {
    std::string_view marker;
    int64_t rangeStart = 0;
    int64_t position = 0;   // of the marker's first byte, in the file
};

bool markerAt(const std::vector<uint8_t>& tail, std::size_t at, std::string_view marker) {
    // Only a marker followed by its whole digest counts.
    if (at + marker.size() + PackageFormat::trailerDigestSize > tail.size())
        return false;
    return std::memcmp(tail.data() + at, marker.data(), marker.size()) == 0;
}

// The trailer nearest the end of the tail read from the file, found scanning backwards.
bool findTrailer(const std::vector<uint8_t>& tail, int64_t tailStart, int64_t packageOffset, Trailer& trailer) {
    for (std::size_t i = tail.size(); i-- > 0;) {
        for (std::string_view marker :
             {PackageFormat::md5SumMarker, PackageFormat::v2SumMarker, PackageFormat::v3SumMarker}) {
            if (!markerAt(tail, i, marker))
                continue;
            trailer.marker = marker;
            trailer.position = tailStart + int64_t(i);
            trailer.rangeStart = marker == PackageFormat::md5SumMarker  ? 0
                                 : marker == PackageFormat::v2SumMarker ? int64_t(PackageFormat::v2SumRangeStart)
                                                                        : packageOffset;
            return true;
        }
    }
    return false;
}

bool readTail(PFileStream& file, int64_t fileSize, std::vector<uint8_t>& tail) {
    const int64_t size = std::min<int64_t>(fileSize, int64_t(PackageFormat::trailerSearchSize));
    tail.resize(std::size_t(size));
    KUtils::ErrorRecord* error = nullptr;
    const bool read = !file.Seek(error, fileSize - size) && !file.ReadBuffer(error, tail.data(), uint32_t(size));
    KUtils::releaseError(error);
    return read;
}

bool digestMatches(PFileStream& file, const Trailer& trailer, const std::atomic<bool>* stop) {
    KUtils::ErrorRecord* error = nullptr;
    if (file.Seek(error, trailer.rangeStart)) {
        KUtils::releaseError(error);
        return false;
    }
    MD5 md5;
    std::vector<uint8_t> piece(kPieceSize);
    for (int64_t left = trailer.position - trailer.rangeStart; left > 0;) {
        if (stop && stop->load(std::memory_order_relaxed))
            return false;
        const uint32_t wanted = uint32_t(std::min<int64_t>(left, kPieceSize));
        if (file.ReadBuffer(error, piece.data(), wanted)) {
            KUtils::releaseError(error);
            return false;
        }
        md5.update(piece.data(), wanted);
        left -= wanted;
    }
    uint8_t stored[PackageFormat::md5SumMarker.size() + PackageFormat::trailerDigestSize];
    const uint32_t trailerSize = uint32_t(trailer.marker.size() + PackageFormat::trailerDigestSize);
    if (file.ReadBuffer(error, stored, trailerSize)) {
        KUtils::releaseError(error);
        return false;
    }
    const MD5::Digest computed = md5.final();
    return std::memcmp(stored, trailer.marker.data(), trailer.marker.size()) == 0 &&
           std::memcmp(stored + trailer.marker.size(), computed.data(), computed.size()) == 0;
}

// The trailer of the file and the digest bytes after its marker.
bool locateTrailer(PFileStream& file, int64_t packageOffset, Trailer& trailer, std::vector<uint8_t>& tail,
                   int64_t& tailStart) {
    const int64_t fileSize = file.GetSize();
    if (fileSize < kMinimalFileSize)
        return false;
    if (!readTail(file, fileSize, tail))
        return false;
    tailStart = fileSize - int64_t(tail.size());
    if (!findTrailer(tail, tailStart, packageOffset, trailer))
        return false;
    if (trailer.marker == PackageFormat::v3SumMarker && trailer.position <= packageOffset)
        return false;
    return trailer.position - trailer.rangeStart > 0;
}

bool verifyOpenFile(PFileStream& file, int64_t packageOffset, const std::atomic<bool>* stop) {
    std::vector<uint8_t> tail;
    int64_t tailStart = 0;
    Trailer trailer;
    return locateTrailer(file, packageOffset, trailer, tail, tailStart) && digestMatches(file, trailer, stop);
}

bool openForReading(PFileStream& file, const char* fileName) {
    KUtils::ErrorRecord* error = nullptr;
    if (!fileName || !*fileName)
        return false;
    if (file.OpenWithAccess(error, fileName, PFileStream::kGenericRead, PFileStream::kShareRead,
                            PFileStream::kOpenExisting)) {
        KUtils::releaseError(error);
        return false;
    }
    return true;
}

} // namespace

bool verifyInstallerChecksum(const char* fileName, uint32_t packageOffset, const std::atomic<bool>* stop) {
    signedInstallersMarker = "SupportsSignedInstallers";
    checksumOffsetMarker = "SupportsInstallerWithChecksumOffset";
    PFileStream file;
    if (!openForReading(file, fileName))
        return false;
    const bool verified = verifyOpenFile(file, int64_t(packageOffset), stop);
    KUtils::ErrorRecord* error = nullptr;
    file.Close(error);
    KUtils::releaseError(error);
    return verified;
}

bool findInstallerChecksumTrailer(const char* fileName, uint32_t packageOffset, InstallerChecksumTrailer& found) {
    PFileStream file;
    if (!openForReading(file, fileName))
        return false;
    std::vector<uint8_t> tail;
    int64_t tailStart = 0;
    Trailer trailer;
    const bool located = locateTrailer(file, int64_t(packageOffset), trailer, tail, tailStart);
    KUtils::ErrorRecord* error = nullptr;
    file.Close(error);
    KUtils::releaseError(error);
    if (!located)
        return false;
    found.marker = trailer.marker;
    found.rangeStart = trailer.rangeStart;
    found.markerPosition = trailer.position;
    const std::size_t digestAt = std::size_t(trailer.position - tailStart) + trailer.marker.size();
    std::memcpy(found.digest.data(), tail.data() + digestAt, found.digest.size());
    return true;
}
