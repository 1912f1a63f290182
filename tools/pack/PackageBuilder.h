// Builds installer packages: the package alone (for embedding into another package), or a whole installer
// file, which is a stub executable with its package-offset marker patched, the package appended behind it
// and the checksum trailers after that. writeInstaller streams the file into an output as it is made (the
// packaging command's installer file), compressing on the machine's cores with memory bounded by the work
// in flight; the others build in memory (tests that need packages; the reader's failure tests break one
// on purpose through BuildStages).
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

#include "tools/pack/InstallationsRegion.h"
#include "tools/pack/PackManifest.h"
#include "tools/pack/PackOutput.h"
#include "tools/pack/RecordSequence.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Pack {

// Where the blobs of an assembled package lie, from its first byte.
struct PackageLayout {
    std::size_t headerBlobStart = 0;
    std::size_t headerBlobSize = 0;
    std::size_t dataBlobStart = 0;
    std::size_t dataBlobSize = 0;
};

// What a caller may change in a package while it is built: each stage is handed what it made and may
// rewrite it; a stage that answers false stops the build with its reason in error. The builder's own
// stages make sound packages only.
class BuildStages {
public:
    virtual ~BuildStages() = default;
    // Before anything is built; `installerFile` is false for a package alone.
    virtual bool checkManifest(const PackManifest& manifest, bool installerFile, std::string& error) = 0;
    // A blob's record sequence, before a solid blob compresses it.
    virtual bool rewriteRecords(BlobKind blob, RecordSequence& sequence, std::string& error) = 0;
    // A solid blob, stripe table and streams.
    virtual void rewriteSolidBlob(BlobKind blob, std::vector<uint8_t>& bytes) = 0;
    // The installations region; null when the package has none.
    virtual bool rewriteRegion(InstallationsRegion* region, std::string& error) = 0;
    // The assembled package: true when the stage cut it short, so that no trailer follows it.
    virtual bool rewritePackage(std::vector<uint8_t>& package, const PackageLayout& layout) = 0;
    // The installer file, its last trailer beginning at `lastTrailer` with a marker of `markerSize` bytes.
    virtual void rewriteInstaller(std::vector<uint8_t>& installer, std::size_t lastTrailer, std::size_t markerSize) = 0;
};

// The package alone, positioned for any offset (its offsets are relative to its first byte). Trailers
// belong to installer files and are not written. On failure the reason is in error.
bool buildPackage(const PackManifest& manifest, std::vector<uint8_t>& package, std::string& error,
                  BuildStages* stages = nullptr);

// The installer file: stub (which must carry one unpatched package-offset marker and, unless the manifest
// says otherwise, the capability texts the package needs), then the package at offset stub.size(), then
// the manifest's trailers. A package that a stage cut short gets no trailers.
bool buildInstaller(std::span<const uint8_t> stub, const PackManifest& manifest, std::vector<uint8_t>& installer,
                    std::string& error, BuildStages* stages = nullptr);

// As buildInstaller, appended to output piece by piece: file contents are read in pieces as they are
// compressed, and the sizes and offsets that depend on what follows them are written in afterwards. The
// output's bytes equal buildInstaller's, except that a stream longer than one piece (1 MiB) is deflated
// in pieces. On failure the output holds a partial file, which the caller discards.
bool writeInstaller(std::span<const uint8_t> stub, const PackManifest& manifest, PackOutput& output,
                    std::string& error);

} // namespace Pack
