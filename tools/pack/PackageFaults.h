// The deliberate defects of PackageFault, each applied at the stage of the build where it lives: in a
// record sequence, in a solid blob's stripe table, in the installations region, or by cutting the file.
// Used by PackageBuilder only.
#pragma once

#include "tools/pack/InstallationsRegion.h"
#include "tools/pack/PackManifest.h"
#include "tools/pack/RecordSequence.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Pack {

std::string faultName(PackageFault fault);

bool isRecordFault(PackageFault fault);
bool isStripeFault(PackageFault fault);
bool isInstallerFault(PackageFault fault);   // applies to the trailer of an installer file

// The first file record's stored size, the first duplicate's chain, or a solid file's uncompressed size.
bool applyRecordFault(PackageFault fault, RecordSequence& sequence, std::string& error);

// One descriptor of a solid blob's stripe table.
void applyStripeFault(PackageFault fault, std::vector<uint8_t>& solidBlob);

// The last installation record's size.
bool applyRegionFault(PackageFault fault, InstallationsRegion& region, std::string& error);

// The digest of the trailer that begins at trailerPosition, the last one of the installer.
void applyTrailerFault(PackageFault fault, std::vector<uint8_t>& installer, std::size_t trailerPosition,
                       std::size_t markerSize);

} // namespace Pack
