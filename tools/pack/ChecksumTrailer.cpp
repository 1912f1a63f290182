#include "tools/pack/ChecksumTrailer.h"

#include "package/Md5.h"
#include "package/PackageFormat.h"

namespace Pack {

namespace {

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

bool appendChecksumTrailer(std::vector<uint8_t>& installer, TrailerKind kind, uint64_t packageOffset,
                           std::string& error) {
    const uint64_t start = rangeStart(kind, packageOffset);
    const std::string_view marker = trailerMarker(kind);
    if (start >= installer.size()) {
        error = "a \"" + std::string(marker.substr(0, marker.size() - 2)) + "\" trailer needs bytes after " +
                std::to_string(start) + " to cover, and the file has " + std::to_string(installer.size());
        return false;
    }
    const MD5::Digest digest =
        MD5::digest(std::span<const uint8_t>(installer).subspan(std::size_t(start)));
    installer.insert(installer.end(), marker.begin(), marker.end());
    installer.insert(installer.end(), digest.begin(), digest.end());
    return true;
}

} // namespace Pack
