#include "package/InstallerChecksum.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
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
// The range is read in pieces this large, a few of them ahead of the hashing.
constexpr int64_t kPieceSize = 1 << 20;
constexpr int64_t kPiecesAhead = 4;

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

bool hashSerially(PFileStream& file, int64_t length, std::vector<uint8_t>& piece, MD5& md5,
                  const std::atomic<bool>* stop) {
    KUtils::ErrorRecord* error = nullptr;
    for (int64_t left = length; left > 0;) {
        const uint32_t wanted = uint32_t(std::min<int64_t>(left, kPieceSize));
        if ((stop && stop->load(std::memory_order_relaxed)) || file.ReadBuffer(error, piece.data(), wanted)) {
            KUtils::releaseError(error);
            return false;
        }
        md5.update(piece.data(), wanted);
        left -= wanted;
    }
    return true;
}

// Reads `length` bytes from the file's position on a thread of its own, a large piece at a time, and feeds
// them to `md5` in order on the calling thread: hashing is the one serial part of the pass and never waits for
// a read. False when a read fails or comes back short, or when `stop` became true.
bool hashRange(PFileStream& file, int64_t length, MD5& md5, const std::atomic<bool>* stop) {
    const int64_t pieceCount = (length + kPieceSize - 1) / kPieceSize;
    std::vector<uint8_t> pieces[kPiecesAhead];
    for (auto& piece : pieces)
        piece.resize(std::size_t(std::min<int64_t>(length, kPieceSize)));
    const auto pieceLength = [length](int64_t n) { return uint32_t(std::min<int64_t>(length - n * kPieceSize, kPieceSize)); };
    std::mutex lock;
    std::condition_variable changed;
    int64_t filled = 0;    // pieces read
    int64_t hashed = 0;    // pieces hashed, whose buffers are free again
    bool readFailed = false;
    bool finished = false;   // the hashing ended; the reader stops
    const auto readPieces = [&] {
        for (int64_t n = 0; n < pieceCount; ++n) {
            {
                std::unique_lock<std::mutex> hold(lock);
                changed.wait(hold, [&] { return n - hashed < kPiecesAhead || finished; });
                if (finished)
                    return;
            }
            KUtils::ErrorRecord* error = nullptr;
            const bool read = !file.ReadBuffer(error, pieces[n % kPiecesAhead].data(), pieceLength(n));
            KUtils::releaseError(error);
            {
                const std::lock_guard<std::mutex> hold(lock);
                readFailed = !read;
                filled = read ? n + 1 : filled;
            }
            changed.notify_all();
            if (!read)
                return;
        }
    };
    std::thread reader;
    try {
        reader = std::thread(readPieces);
    } catch (const std::system_error&) {
        return hashSerially(file, length, pieces[0], md5, stop);   // no thread to be had
    }
    bool whole = true;
    for (int64_t n = 0; n < pieceCount && whole; ++n) {
        {
            std::unique_lock<std::mutex> hold(lock);
            changed.wait(hold, [&] { return filled > n || readFailed; });
            whole = filled > n && !(stop && stop->load(std::memory_order_relaxed));
        }
        if (!whole)
            break;
        md5.update(pieces[n % kPiecesAhead].data(), pieceLength(n));
        {
            const std::lock_guard<std::mutex> hold(lock);
            hashed = n + 1;
        }
        changed.notify_all();
    }
    {
        const std::lock_guard<std::mutex> hold(lock);
        finished = true;
    }
    changed.notify_all();
    if (reader.joinable())
        reader.join();
    return whole;
}

bool digestMatches(PFileStream& file, const Trailer& trailer, const std::atomic<bool>* stop) {
    KUtils::ErrorRecord* error = nullptr;
    if (file.Seek(error, trailer.rangeStart)) {
        KUtils::releaseError(error);
        return false;
    }
    MD5 md5;
    if (!hashRange(file, trailer.position - trailer.rangeStart, md5, stop))
        return false;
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
