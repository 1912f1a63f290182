#include "tools/pack/PackageLocator.h"

#include "core/PFileStream.h"
#include "package/PackageFormat.h"
#include "tools/pack/ErrorText.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace Pack {

namespace {

constexpr int64_t kChunkSize = 1 << 20;

bool readAt(PFileStream& file, int64_t position, void* buffer, uint32_t count) {
    KUtils::ErrorRecord* error = nullptr;
    const bool read = !file.Seek(error, position) && !file.ReadBuffer(error, buffer, count);
    KUtils::releaseError(error);
    return read;
}

bool packageHeaderAt(PFileStream& file, int64_t position, int64_t fileSize) {
    if (position < 0 || fileSize - position < int64_t(PackageFormat::packageHeaderSize))
        return false;
    PackageFormat::PackageHeader header;
    return readAt(file, position, header.bytes, uint32_t(sizeof header.bytes)) && header.magicMatches();
}

// The patched markers of a chunk, in order: the unpatched marker's tail preceded by four other bytes.
void markerCandidates(const std::vector<uint8_t>& chunk, std::size_t length, std::vector<std::size_t>& markers) {
    const std::string_view tail = PackageFormat::offsetMarkerTail;
    const std::string_view head = PackageFormat::offsetMarkerHead;
    const auto begin = chunk.begin();
    const auto end = chunk.begin() + std::ptrdiff_t(length);
    for (auto at = std::search(begin + std::ptrdiff_t(head.size()), end, tail.begin(), tail.end()); at != end;
         at = std::search(at + 1, end, tail.begin(), tail.end())) {
        const std::size_t marker = std::size_t(at - begin) - head.size();
        if (std::memcmp(chunk.data() + marker, head.data(), head.size()) != 0)
            markers.push_back(marker);
    }
}

bool findPatchedMarker(PFileStream& file, int64_t fileSize, int64_t& offset) {
    const int64_t overlap = int64_t(PackageFormat::offsetMarkerSize) - 1;
    // A package begins below 2 GiB, so its marker lies there too.
    const int64_t searched = std::min<int64_t>(fileSize, int64_t(PackageFormat::maxPackageOffset));
    std::vector<uint8_t> chunk(std::size_t(kChunkSize + overlap));
    for (int64_t start = 0; start < searched; start += kChunkSize) {
        const uint32_t length = uint32_t(std::min<int64_t>(kChunkSize + overlap, fileSize - start));
        if (!readAt(file, start, chunk.data(), length))
            return false;
        std::vector<std::size_t> markers;
        markerCandidates(chunk, length, markers);
        for (std::size_t marker : markers) {
            const int64_t candidate = int64_t(PackageFormat::getU32(chunk, marker));
            if (candidate > start + int64_t(marker) && packageHeaderAt(file, candidate, fileSize)) {
                offset = candidate;
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool locatePackage(const char* fileName, LocatedPackage& located, std::string& error) {
    PFileStream file;
    KUtils::ErrorRecord* chain = nullptr;
    if (file.OpenWithAccess(chain, fileName, PFileStream::kGenericRead, PFileStream::kShareRead,
                            PFileStream::kOpenExisting)) {
        error = "cannot open it: " + takeErrorText(chain);
        located.unreadable = true;
        return false;
    }
    const int64_t fileSize = file.GetSize();
    located = LocatedPackage{};
    bool found = packageHeaderAt(file, 0, fileSize);
    if (!found) {
        found = findPatchedMarker(file, fileSize, located.offset);
        located.installer = found;
    }
    file.Close(chain);
    KUtils::releaseError(chain);
    if (!found)
        error = "it is no installer: no patched package-offset marker points at a package, and it is no package "
                "itself";
    return found;
}

namespace {

// The extent of the package whose bytes `read` gives (`available` of them from its first byte).
bool extentOf(const std::function<bool(int64_t, std::span<uint8_t>)>& read, int64_t offset, int64_t available,
              int64_t& size, std::string& error) {
    PackageFormat::PackageHeader header;
    if (offset < 0 || available < int64_t(PackageFormat::packageHeaderSize) || !read(0, header.bytes) ||
        !header.magicMatches()) {
        error = "no package header at offset " + std::to_string(offset);
        return false;
    }
    if (!header.hasSeparateHeaderBlob()) {
        error = "its package has no separate header blob, so its data blob runs to the end of the file";
        return false;
    }
    if (header.headerStoredSize() < 0 || header.dataStoredSize() < 0) {
        error = "its package header holds negative blob sizes";
        return false;
    }
    int64_t end = int64_t(PackageFormat::packageHeaderSize) + header.headerStoredSize();
    end = header.dataStoredSize() > available - end ? available + 1 : end + header.dataStoredSize();
    if (header.installationsOffset() > 0 && end <= available) {
        const int64_t region = header.installationsOffset();
        PackageFormat::InstallationsHeader installations;
        if (region > available - int64_t(PackageFormat::installationsHeaderSize) || !read(region, installations.bytes)) {
            end = available + 1;
        } else {
            const int64_t following = installations.followingSize();
            const int64_t regionEnd = region + int64_t(PackageFormat::installationsHeaderSize);
            end = following < 0 || following > available - regionEnd ? available + 1
                                                                      : std::max(end, regionEnd + following);
        }
    }
    if (end > available) {
        error = "its package at offset " + std::to_string(offset) + " runs past the end of the file";
        return false;
    }
    size = end;
    return true;
}

} // namespace

bool packageExtent(std::span<const uint8_t> file, int64_t offset, int64_t& size, std::string& error) {
    const int64_t available = int64_t(file.size()) - offset;
    const auto read = [&](int64_t at, std::span<uint8_t> into) {
        std::memcpy(into.data(), file.data() + offset + at, into.size());
        return true;
    };
    return extentOf(read, offset, available, size, error);
}

bool packageExtentInFile(const char* fileName, int64_t offset, int64_t& size, std::string& error) {
    PFileStream file;
    KUtils::ErrorRecord* chain = nullptr;
    if (file.OpenWithAccess(chain, fileName, PFileStream::kGenericRead, PFileStream::kShareRead,
                            PFileStream::kOpenExisting)) {
        error = takeErrorText(chain);
        return false;
    }
    const auto read = [&](int64_t at, std::span<uint8_t> into) {
        return readAt(file, offset + at, into.data(), uint32_t(into.size()));
    };
    return extentOf(read, offset, file.GetSize() - offset, size, error);
}

} // namespace Pack
