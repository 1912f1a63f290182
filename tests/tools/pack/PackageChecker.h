// A small, independent reader of installer packages for the package builder's tests: it knows the byte
// layout by its own numbers (not the builder's constants), checks every size and offset it meets, and
// reports the first inconsistency as text.
//
//   PackCheck::PackageView view;  std::string error;
//   ASSERT_TRUE(PackCheck::readPackage(file, offset, view, error)) << error;
//   EXPECT_EQ(PackCheck::extract(view.data, "readme.txt"), expectedBytes);
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace PackCheck {

using Bytes = std::vector<uint8_t>;
using Digest = std::array<uint8_t, 16>;

uint32_t u32(std::span<const uint8_t> bytes, std::size_t offset);
int64_t i64(std::span<const uint8_t> bytes, std::size_t offset);
Bytes bytesOf(const std::string& text);

struct HeaderFields {
    int64_t dataExpandedSize = 0;
    int64_t dataStoredSize = 0;
    uint32_t dataFileCount = 0;
    uint32_t flags = 0;
    uint32_t headerExpandedSize = 0;
    int32_t headerStoredSize = 0;
    uint32_t headerFileCount = 0;
    int64_t installationsOffset = 0;
    bool reservedIsZero = false;
};

struct Stripe {
    int64_t uncompressedOffset, uncompressedSize, compressedOffset, compressedSize;
};

struct Record {
    std::size_t position = 0;   // within the record sequence
    uint32_t tag = 0;
    int64_t uncompressedSize = 0;
    int64_t storedSize = 0;
    uint32_t flags = 0;
    Digest digest{};
    std::string sourceName;
    std::string alias;
    Bytes data;                 // the file's bytes: inflated (plain blob) or as stored (solid blob)
};

struct BlobView {
    bool present = false;
    bool solid = false;
    Bytes stored;               // the blob as it lies in the file
    std::vector<Stripe> stripes;
    Bytes sequence;             // the record sequence (inflated when solid)
    std::vector<Record> records;
};

struct InstallationView {
    std::string name;
    int64_t size = 0;
    std::size_t packageOffset = 0;   // absolute, in the file
    bool reservedIsZero = false;
};

struct PackageView {
    std::size_t offset = 0;
    HeaderFields header;
    BlobView headerBlob;
    BlobView data;
    bool hasRegion = false;
    uint32_t installationCount = 0;
    int64_t regionFollowingSize = 0;
    std::vector<InstallationView> installations;
    std::size_t end = 0;             // the first byte after the package
};

bool readHeader(std::span<const uint8_t> file, std::size_t offset, HeaderFields& header, std::string& error);
bool isSolidBlob(std::span<const uint8_t> blob);
bool readStripes(std::span<const uint8_t> blob, std::vector<Stripe>& stripes, std::string& error);
bool inflateSolid(std::span<const uint8_t> blob, Bytes& contents, std::string& error);
bool readRecords(std::span<const uint8_t> sequence, bool solid, std::vector<Record>& records, std::string& error);
bool readPackage(std::span<const uint8_t> file, std::size_t offset, PackageView& view, std::string& error);

// The bytes an alias yields: the last record of the alias, duplicates followed; nothing when it is not
// found or its duplicates loop.
std::optional<Bytes> extract(const BlobView& blob, const std::string& alias);

// Checks the trailer at position: its marker is one of the three and its digest is the MD5 of the range
// the marker names. Gives the marker found.
bool checkTrailer(std::span<const uint8_t> file, std::size_t position, std::size_t packageOffset,
                  std::string& marker, std::string& error);

// The package offset written into the marker of an installer file at markerPosition.
uint32_t patchedOffset(std::span<const uint8_t> file, std::size_t markerPosition);

// A stub executable: filler bytes, the given capability texts, the unpatched offset marker, more filler.
Bytes makeStub(std::size_t size, const std::vector<std::string>& capabilities, std::size_t& markerPosition);
Bytes makeStub(std::size_t size = 4096);
std::vector<std::string> allCapabilities();

} // namespace PackCheck
