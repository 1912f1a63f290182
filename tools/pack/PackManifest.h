// What goes into a package: its entries, how each blob is compressed, the embedded installations, the
// checksum trailers of the installer file.
// Filled in by the packaging command and by tests, handed to PackageBuilder.
//
//   Pack::PackManifest manifest;
//   manifest.entries.push_back({.alias = "install.xml", .data = xmlBytes, .blob = Pack::BlobKind::Header});
//   manifest.dataBlob.compression = Pack::BlobCompression::Solid;
#pragma once

#include "package/Md5.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Pack {

// The two blobs of a package: the header blob, read first (the description and what the dialogs show),
// and the data blob, read when the installation goes ahead.
enum class BlobKind : uint8_t { Header, Data };

// Plain: every file is its own zlib stream. Solid: the whole record sequence is cut into stripes, each a
// zlib stream, and the files lie in it uncompressed.
enum class BlobCompression : uint8_t { Plain, Solid };

// Contents left in their file until the package is written, and read then in pieces, never whole.
struct FileContents {
    std::string path;
    uint64_t size = 0;
    MD5::Digest digest{};           // of the contents, as a file record carries it
    // False: the digest is left to the writing, which finds it as it reads the file (plain blobs) or
    // reads the file for it first.
    bool digestKnown = true;
};

struct PackEntry {
    std::string alias;              // the name the file is asked for by; at most 275 bytes
    std::string sourceName;         // the file's own name (destination names derive from it); empty: the alias
    std::vector<uint8_t> data;      // the file's contents; empty for a duplicate and for contents in a file
    std::string duplicateOf;        // non-empty: the entry shares the data of this alias of the same blob
    BlobKind blob = BlobKind::Data;
    std::optional<FileContents> file;   // set: the contents are this file's
};

struct BlobOptions {
    BlobCompression compression = BlobCompression::Plain;
    uint32_t stripes = 1;           // solid only: 1 to 256
    int level = -1;                 // zlib level 0 to 9, or -1 for zlib's default
};

// Bytes of a file, copied in pieces when the package is written.
struct FileRange {
    std::string path;
    uint64_t offset = 0;
    uint64_t size = 0;
};

// A complete package (as PackageBuilder::buildPackage makes it) carried inside this one.
struct EmbeddedInstallation {
    std::string name;               // its alias in the installations table; at most 259 bytes
    std::vector<uint8_t> package;   // empty when the package lies in a file
    std::optional<FileRange> file = std::nullopt;   // set: the package is these bytes of another installer
};

// Checksum trailers; each covers the file from its start to the trailer's own first byte.
enum class TrailerKind : uint8_t {
    Md5Sum,                         // "MD5SUM: ", from byte 0
    V2Sum,                          // "v2sum: ", from byte 5,000
    V3Sum,                          // "v3sum: ", from the package offset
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
};

} // namespace Pack
