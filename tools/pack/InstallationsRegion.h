// The installations region of a package: a 44-byte header (count, size of what follows) and, per embedded
// installation, a 568-byte record with its name and size followed by its complete package.
//
//   std::vector<uint8_t> region;
//   if (!Pack::writeInstallationsRegion(manifest.installations, region, error)) ...
#pragma once

#include "tools/pack/PackManifest.h"
#include "tools/pack/PackOutput.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Pack {

struct InstallationsRegion {
    std::vector<uint8_t> bytes;
    std::vector<std::size_t> packagePositions;   // where each embedded package begins within the region
    std::vector<std::size_t> recordPositions;    // where each installation record begins within the region
};

// Writes the region; with no installations a region of count 0. Fails, naming the installation, when a
// name is empty or too long or its bytes do not begin with a package header.
bool writeInstallationsRegion(std::span<const EmbeddedInstallation> installations, InstallationsRegion& region,
                              std::string& error);
// The same appended to output, each package copied in pieces; region gets the positions (from the
// region's first byte) and no bytes.
bool appendInstallationsRegion(std::span<const EmbeddedInstallation> installations, PackOutput& output,
                               InstallationsRegion& region, std::string& error);

} // namespace Pack
