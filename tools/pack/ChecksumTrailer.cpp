/*
 * Hashes a range of an output that is already written, reading it back in pieces, then appends a
 * marker and the digest to the same output. The overload for a byte vector wraps the vector in an
 * output and runs the same code, so both give the same trailer.
 */
#include "tools/pack/ChecksumTrailer.h"

#include "package/Md5.h"
#include "package/PackageFormat.h"

#include <algorithm>

namespace Pack {

namespace {

// The covered range is hashed this much at a time.
constexpr uint64_t kReadPiece = 1 << 20;

// Only V3Sum uses packageOffset; the other kinds ignore it.
uint64_t rangeStart(TrailerKind kind, uint64_t packageOffset) {
    switch (kind) {
    case TrailerKind::Md5Sum:
        return 0;
    case TrailerKind::V2Sum:
        return PackageFormat::v2SumRangeStart;
    case TrailerKind::V3Sum:
        return packageOffset;
    }
    return 0;
}

} // namespace

std::string_view trailerMarker(TrailerKind kind) {
    switch (kind) {
    case TrailerKind::Md5Sum:
        return PackageFormat::md5SumMarker;
    case TrailerKind::V2Sum:
        return PackageFormat::v2SumMarker;
    case TrailerKind::V3Sum:
        return PackageFormat::v3SumMarker;
    }
    return {};
}

bool appendChecksumTrailer(PackOutput& installer, TrailerKind kind, uint64_t packageOffset, std::string& error) {
    const uint64_t start = rangeStart(kind, packageOffset);
    // Taken before anything is appended, so the digest covers neither its own marker nor itself.
    const uint64_t end = installer.size();
    const std::string_view marker = trailerMarker(kind);
    if (start >= end) {
        // The marker's last two characters, a colon and a blank, are left out of the message:
        // "v3sum: " is shown as "v3sum".
        error = "a \"" + std::string(marker.substr(0, marker.size() - 2)) + "\" trailer needs bytes after " +
                std::to_string(start) + " to cover, and the file has " + std::to_string(end);
        return false;
    }
    MD5 md5;
    // The range is not empty here, so the buffer holds at least one byte and each round moves
    // forward. A range of 2.5 MiB is read as 1, 1 and 0.5 MiB.
    std::vector<uint8_t> piece(std::size_t(std::min<uint64_t>(kReadPiece, end - start)));
    for (uint64_t position = start; position < end;) {
        const std::span<uint8_t> part = std::span<uint8_t>(piece).first(std::size_t(std::min<uint64_t>(piece.size(), end - position)));
        if (!installer.readBack(position, part, error)) {
            return false;
        }
        md5.update(part.data(), part.size());
        position += part.size();
    }
    const MD5::Digest digest = md5.final();
    const auto* markerBytes = reinterpret_cast<const uint8_t*>(marker.data());
    return installer.append(std::span<const uint8_t>(markerBytes, marker.size()), error) &&
           installer.append(digest, error);
}

bool appendChecksumTrailer(std::vector<uint8_t>& installer, TrailerKind kind, uint64_t packageOffset,
                           std::string& error) {
    MemoryOutput output(installer);
    return appendChecksumTrailer(output, kind, packageOffset, error);
}

} // namespace Pack
