// The package-offset marker: a 20-byte field in the executable's data that reads "_BINARYIMAGEOFFSET_"
// until the packaging step writes the offset of the appended package over its first four bytes (unsigned
// 32-bit, little-endian). Also where a run takes its package from: a file named on the command line with
// `-binaryOffset`, else the executable itself when its marker is patched, else none.
//
//   PatchedBinaryOffset own = getPatchedBinaryOffset();
//   PackageSource source = choosePackageSource(binFileGiven, arguments.binaryOffset, own);
//   if (source.kind == PackageSourceKind::None) ...   // "The installer is missing the installer binary ..."
#pragma once

#include <cstdint>

struct PatchedBinaryOffset {
    int32_t present = 0;   // 1 when the marker is patched
    uint32_t offset = 0;
};

// The marker of this executable.
bool isBinaryOffsetPatched();
PatchedBinaryOffset getPatchedBinaryOffset();

// The same reading of any 20-byte marker field.
bool isOffsetMarkerPatched(const uint8_t* field);
PatchedBinaryOffset readOffsetMarker(const uint8_t* field);

enum class PackageSourceKind {
    CommandLineFile,   // the installation file of the command line, at the `binaryOffset` given
    OwnExecutable,     // the running executable, at the offset of its patched marker
    None,              // no package: the marker is unpatched and no file was given
};

struct PackageSource {
    PackageSourceKind kind = PackageSourceKind::None;
    int64_t offset = 0;
    // The self-check runs only for the executable's own package: a file given on the command line is
    // taken as it is.
    bool verifyChecksum = false;
};

// A file given on the command line wins, with the offset of `-binaryOffset` (0 when the option is absent),
// whether the marker is patched or not; without one the executable's own package is used when its marker is
// patched.
PackageSource choosePackageSource(bool installationFileGiven, int32_t binaryOffset, const PatchedBinaryOffset& marker);
