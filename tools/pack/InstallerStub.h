// The stub executable that a package is appended to: its package-offset marker (a 20-byte field reading
// "_BINARYIMAGEOFFSET_" until the package offset is written into its first four bytes) and the capability
// texts by which it tells what it can read.
//
//   std::size_t marker;
//   if (!Pack::findOffsetMarker(stub, marker, error)) ...
//   Pack::patchOffsetMarker(installer, marker, packageOffset);
#pragma once

#include "package/PackageFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Pack {

inline constexpr std::size_t offsetMarkerSize = PackageFormat::offsetMarkerSize;

// The marker as an executable without a package carries it.
std::array<uint8_t, offsetMarkerSize> unpatchedOffsetMarker();

// Finds the one unpatched marker of the stub. Fails when there is none (also when the stub carries a
// package already) or more than one.
bool findOffsetMarker(std::span<const uint8_t> stub, std::size_t& position, std::string& error);

// Writes the package offset into the first four bytes of the marker at position.
void patchOffsetMarker(std::span<uint8_t> executable, std::size_t position, uint32_t packageOffset);

enum class StubCapability : uint8_t { SolidBlobs, V2SumTrailer, V3SumTrailer };

// The text a stub carries when it has the capability.
std::string_view capabilityText(StubCapability capability);

bool stubHasCapability(std::span<const uint8_t> stub, StubCapability capability);

} // namespace Pack
