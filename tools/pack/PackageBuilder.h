// Builds installer packages in memory: the package alone (for embedding into another package), or a whole
// installer file, which is a stub executable with its package-offset marker patched, the package appended
// behind it and the checksum trailers after that. Used by the packaging command and by tests that need
// packages, sound or (through PackManifest::fault) broken in one chosen way.
//
//   Pack::PackManifest manifest;
//   manifest.entries.push_back({.alias = "install.xml", .data = xml, .blob = Pack::BlobKind::Header});
//   std::vector<uint8_t> installer;  std::string error;
//   if (!Pack::buildInstaller(stubBytes, manifest, installer, error)) ...
//
// Layout of a package, from its first byte (all numbers little-endian):
//   72-byte header, header blob, data blob, installations region (when there is one).
// A blob without entries is left out (its size and count are 0). The header's expanded sizes (offsets 12
// and 36) are the sizes of the blobs' record sequences with every file uncompressed. A duplicate's record
// has sizes 0, the digest of the data it shares and, as its source name, the alias it names.
#pragma once

#include "tools/pack/PackManifest.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Pack {

// The package alone, positioned for any offset (its offsets are relative to its first byte). Trailers
// belong to installer files and are not written; a trailer fault is refused. On failure the reason is
// in error.
bool buildPackage(const PackManifest& manifest, std::vector<uint8_t>& package, std::string& error);

// The installer file: stub (which must carry one unpatched package-offset marker and, unless the manifest
// says otherwise, the capability texts the package needs), then the package at offset stub.size(), then
// the manifest's trailers. A fault that cuts the file short leaves the trailers out.
bool buildInstaller(std::span<const uint8_t> stub, const PackManifest& manifest, std::vector<uint8_t>& installer,
                    std::string& error);

} // namespace Pack
