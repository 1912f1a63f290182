// What goes into a package: its entries, how each blob is compressed, the embedded installations, the
// checksum trailers of the installer file, and optionally one deliberate fault for the reader's tests.
// Filled in by the packaging command and by tests, handed to PackageBuilder.
//
//   Pack::PackManifest manifest;
//   manifest.entries.push_back({.alias = "install.xml", .data = xmlBytes, .blob = Pack::BlobKind::Header});
//   manifest.dataBlob.compression = Pack::BlobCompression::Solid;
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Pack {

// The two blobs of a package: the header blob, read first (the description and what the dialogs show),
// and the data blob, read when the installation goes ahead.
enum class BlobKind : uint8_t { Header, Data };

// Plain: every file is its own zlib stream. Solid: the whole record sequence is cut into stripes, each a
// zlib stream, and the files lie in it uncompressed.
enum class BlobCompression : uint8_t { Plain, Solid };

struct PackEntry {
    std::string alias;              // the name the file is asked for by; at most 275 bytes
    std::string sourceName;         // the file's own name (destination names derive from it); empty: the alias
    std::vector<uint8_t> data;      // the file's contents; empty for a duplicate
    std::string duplicateOf;        // non-empty: the entry shares the data of this alias of the same blob
    BlobKind blob = BlobKind::Data;
};

struct BlobOptions {
    BlobCompression compression = BlobCompression::Plain;
    uint32_t stripes = 1;           // solid only: 1 to 256
    int level = -1;                 // zlib level 0 to 9, or -1 for zlib's default
};

// A complete package (as PackageBuilder::buildPackage makes it) carried inside this one.
struct EmbeddedInstallation {
    std::string name;               // its alias in the installations table; at most 259 bytes
    std::vector<uint8_t> package;
};

// Checksum trailers; each covers the file from its start to the trailer's own first byte.
enum class TrailerKind : uint8_t {
    Md5Sum,                         // "MD5SUM: ", from byte 0
    V2Sum,                          // "v2sum: ", from byte 5,000
    V3Sum,                          // "v3sum: ", from the package offset
};

// One deliberate defect, for the reader's failure tests. "Target blob" is PackManifest::faultBlob.
enum class PackageFault : uint8_t {
    None,
    RecordSizeLies,                 // target blob: the first file record's stored size runs past the blob end
    TruncatedBlob,                  // the file ends halfway through the target blob
    StripeNegativeOffset,           // solid target blob: stripe 0's uncompressed offset is -1
    StripeNegativeSize,             // solid target blob: the last stripe's compressed size is -1
    StripeOffsetOutsideBlob,        // solid target blob: the last stripe starts one byte past the blob end
    StripeSizeOutsideBlob,          // solid target blob: the last stripe runs one byte past the blob end
    DuplicateCycle,                 // target blob: the first duplicate's chain is closed into a loop
    SolidSizeMismatch,              // solid target blob: the first file's uncompressed size exceeds the blob
    InstallationSizeLeavesRegion,   // the last embedded installation claims one byte more than the region holds
    TrailerWrongDigest,             // installer: one byte of the last trailer's digest differs
    TrailerCutDigest,               // installer: the file ends 8 bytes into the last trailer's digest
    HeaderCutShort,                 // the file ends halfway through the 72-byte package header
};

struct PackManifest {
    std::vector<PackEntry> entries;   // written in this order; a later entry of an alias wins over an earlier one
    BlobOptions headerBlob;
    BlobOptions dataBlob;
    // Flag bit 0 of the package header. Without it every entry goes to the data blob, which then runs to
    // the end of the file.
    bool separateHeaderBlob = true;
    std::vector<EmbeddedInstallation> installations;
    bool writeEmptyInstallationsRegion = false;   // a region with count 0 instead of none
    std::vector<TrailerKind> trailers{TrailerKind::V3Sum};   // installer files only, in this order
    // The stub must name the capabilities the package needs: solid blobs, "v2sum: " and "v3sum: " trailers.
    bool requireStubCapabilities = true;
    PackageFault fault = PackageFault::None;
    BlobKind faultBlob = BlobKind::Data;
};

} // namespace Pack
