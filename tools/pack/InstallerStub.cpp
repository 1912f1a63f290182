#include "tools/pack/InstallerStub.h"

#include <algorithm>
#include <functional>

namespace Pack {

namespace {

std::size_t findFrom(std::span<const uint8_t> haystack, std::size_t from, std::span<const uint8_t> needle) {
    const auto begin = haystack.begin() + std::ptrdiff_t(from);
    const auto found =
        std::search(begin, haystack.end(), std::boyer_moore_horspool_searcher(needle.begin(), needle.end()));
    return found == haystack.end() ? std::string_view::npos : std::size_t(found - haystack.begin());
}

} // namespace

std::array<uint8_t, offsetMarkerSize> unpatchedOffsetMarker() {
    // Put together at run time, so that this code's own executable never holds a marker that could be
    // taken for a stub's.
    std::array<uint8_t, offsetMarkerSize> marker{};
    const auto tail = std::copy(PackageFormat::offsetMarkerHead.begin(), PackageFormat::offsetMarkerHead.end(),
                                marker.begin());
    std::copy(PackageFormat::offsetMarkerTail.begin(), PackageFormat::offsetMarkerTail.end(), tail);
    return marker;
}

bool findOffsetMarker(std::span<const uint8_t> stub, std::size_t& position, std::string& error) {
    const auto marker = unpatchedOffsetMarker();
    const std::size_t first = findFrom(stub, 0, marker);
    if (first == std::string_view::npos) {
        error = "the stub has no unpatched package-offset marker (not an installer executable, or one that "
                "carries a package already)";
        return false;
    }
    if (findFrom(stub, first + 1, marker) != std::string_view::npos) {
        error = "the stub has more than one package-offset marker";
        return false;
    }
    position = first;
    return true;
}

void patchOffsetMarker(std::span<uint8_t> executable, std::size_t position, uint32_t packageOffset) {
    for (std::size_t i = 0; i < 4; ++i) {
        executable[position + i] = uint8_t(packageOffset >> (8 * i));
    }
}

std::string_view capabilityText(StubCapability capability) {
    switch (capability) {
    case StubCapability::SolidBlobs:
        return "SupportsSolid64bitSizeZlib";
    case StubCapability::V2SumTrailer:
        return "SupportsSignedInstallers";
    case StubCapability::V3SumTrailer:
        return "SupportsInstallerWithChecksumOffset";
    }
    return {};
}

bool stubHasCapability(std::span<const uint8_t> stub, StubCapability capability) {
    const std::string_view text = capabilityText(capability);
    const std::span<const uint8_t> needle(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return findFrom(stub, 0, needle) != std::string_view::npos;
}

} // namespace Pack
