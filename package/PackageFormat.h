// Byte layout of the installer package, shared by the reader (DecompressManager, the solid decompressors,
// the checksum check) and the package builder (tools/pack): field offsets and widths of the package header,
// the file records, solid blobs, the installations region and the checksum trailers; little-endian readers
// and writers; and fixed-size record views whose accessors never read outside their record.
//
//   PackageFormat::PackageFileRecord record;
//   std::memcpy(record.bytes, blob + position, PackageFormat::fileRecordSize);
//   if (record.tag() == PackageFormat::fileRecordTag) use(record.alias(), record.storedSize());
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace PackageFormat {

// ---- Package header, at the package offset.
inline constexpr std::array<uint8_t, 12> packageMagic{0xab, 0x72, 0x1f, 0x32, 0xad, 0xb1,
                                                      0x9e, 0x48, 0x12, 0xf3, 0xda, 0x6b};
inline constexpr std::size_t packageHeaderSize = 72;
inline constexpr std::size_t headerDataExpandedSize = 12;     // int64
inline constexpr std::size_t headerDataStoredSize = 20;       // int64
inline constexpr std::size_t headerDataFileCount = 28;        // uint32
inline constexpr std::size_t headerFlags = 32;                // uint32
inline constexpr std::size_t headerHeaderExpandedSize = 36;   // uint32
inline constexpr std::size_t headerHeaderStoredSize = 40;     // int32
inline constexpr std::size_t headerHeaderFileCount = 44;      // uint32
inline constexpr std::size_t headerInstallationsOffset = 48;  // int64, from the package offset
inline constexpr uint32_t separateHeaderBlobFlag = 1;

// ---- File records of a record sequence.
inline constexpr std::size_t fileRecordSize = 616;
inline constexpr uint32_t fileRecordTag = 0x63280020;
inline constexpr uint32_t endRecordTag = 0x63280013;
inline constexpr std::size_t recordTag = 0;                   // uint32
inline constexpr std::size_t recordUncompressedSize = 4;      // int64
inline constexpr std::size_t recordStoredSize = 12;           // int64
inline constexpr std::size_t recordFlags = 20;                // uint32
inline constexpr std::size_t recordDigest = 24;               // 16 bytes
inline constexpr std::size_t recordDigestSize = 16;
inline constexpr std::size_t recordSourceName = 40;
inline constexpr std::size_t recordSourceNameWidth = 300;
inline constexpr std::size_t recordAlias = 340;
inline constexpr std::size_t recordAliasWidth = 276;
inline constexpr uint32_t duplicateFlag = 2;

// ---- Solid blob: a 20-byte header, N stripe descriptors of four int64 each, then the stripes' zlib streams.
inline constexpr std::array<uint8_t, 8> solidMagic{'S', 'o', 'l', 'i', 'd', 'H', 'D', 0};
inline constexpr uint32_t solidVersion = 100;
inline constexpr uint32_t solidDateStamp = 0x20121111;
inline constexpr std::size_t solidHeaderSize = 20;
inline constexpr std::size_t solidVersionField = 8;           // uint32
inline constexpr std::size_t solidDateField = 12;             // uint32
inline constexpr std::size_t solidStripeCountField = 16;      // uint32
inline constexpr uint32_t maxStripes = 256;
inline constexpr std::size_t stripeDescriptorSize = 32;
inline constexpr std::size_t stripeUncompressedOffset = 0;
inline constexpr std::size_t stripeUncompressedSize = 8;
inline constexpr std::size_t stripeCompressedOffset = 16;
inline constexpr std::size_t stripeCompressedSize = 24;

// ---- Installations region: a 44-byte header, then per installation a 568-byte record and its package.
inline constexpr std::size_t installationsHeaderSize = 44;
inline constexpr std::size_t installationsCount = 0;          // uint32
inline constexpr std::size_t installationsFollowingSize = 4;  // int64
inline constexpr std::size_t installationRecordSize = 568;
inline constexpr std::size_t installationName = 300;
inline constexpr std::size_t installationNameWidth = 260;
inline constexpr std::size_t installationDataSize = 560;      // int64

// ---- Checksum trailers: a marker followed by the 16-byte digest, within the file's last bytes.
inline constexpr std::string_view md5SumMarker = "MD5SUM: ";
inline constexpr std::string_view v2SumMarker = "v2sum: ";
inline constexpr std::string_view v3SumMarker = "v3sum: ";
inline constexpr std::size_t v2SumRangeStart = 5000;
inline constexpr std::size_t trailerDigestSize = 16;
inline constexpr std::size_t trailerSearchSize = 20000;

// ---- Package-offset marker of the executable: "_BIN" until the package offset is written over it.
inline constexpr std::size_t offsetMarkerSize = 20;
inline constexpr std::string_view offsetMarkerHead = "_BIN";
inline constexpr std::string_view offsetMarkerTail{"ARYIMAGEOFFSET_\0", 16};

// The installer reads its package offset as a signed 32-bit number.
inline constexpr uint64_t maxPackageOffset = 0x7fffffff;

// Deflate never expands data by more than this factor, so a zlib stream of n bytes inflates to fewer than
// (n + 1) * maxDeflateRatio bytes. A size claimed beyond that is a lie, refused before it is allocated.
inline constexpr int64_t maxDeflateRatio = 1032;
int64_t maxInflatedSize(int64_t compressedSize);

void putU32(std::span<uint8_t> bytes, std::size_t offset, uint32_t value);
void putI64(std::span<uint8_t> bytes, std::size_t offset, int64_t value);
uint32_t getU32(std::span<const uint8_t> bytes, std::size_t offset);
int32_t getI32(std::span<const uint8_t> bytes, std::size_t offset);
int64_t getI64(std::span<const uint8_t> bytes, std::size_t offset);
void appendU32(std::vector<uint8_t>& bytes, uint32_t value);
void appendI64(std::vector<uint8_t>& bytes, int64_t value);
void append(std::vector<uint8_t>& bytes, std::span<const uint8_t> more);

// A text field of a record: its bytes up to the first NUL, at most the field's width (a field without a NUL
// ends at its width, never beyond).
std::string_view textField(std::span<const uint8_t> bytes, std::size_t offset, std::size_t width);

// The 72-byte package header as it lies in the file.
struct PackageHeader {
    uint8_t bytes[packageHeaderSize] = {};

    bool magicMatches() const;
    int64_t dataExpandedSize() const { return getI64(bytes, headerDataExpandedSize); }
    int64_t dataStoredSize() const { return getI64(bytes, headerDataStoredSize); }
    uint32_t dataFileCount() const { return getU32(bytes, headerDataFileCount); }
    uint32_t flags() const { return getU32(bytes, headerFlags); }
    bool hasSeparateHeaderBlob() const { return (flags() & separateHeaderBlobFlag) != 0; }
    uint32_t headerExpandedSize() const { return getU32(bytes, headerHeaderExpandedSize); }
    int32_t headerStoredSize() const { return getI32(bytes, headerHeaderStoredSize); }
    uint32_t headerFileCount() const { return getU32(bytes, headerHeaderFileCount); }
    int64_t installationsOffset() const { return getI64(bytes, headerInstallationsOffset); }
};

// One 616-byte record of a record sequence: a file record or the end record.
struct PackageFileRecord {
    uint8_t bytes[fileRecordSize] = {};

    uint32_t tag() const { return getU32(bytes, recordTag); }
    int64_t uncompressedSize() const { return getI64(bytes, recordUncompressedSize); }
    int64_t storedSize() const { return getI64(bytes, recordStoredSize); }
    uint32_t flags() const { return getU32(bytes, recordFlags); }
    bool isDuplicate() const { return (flags() & duplicateFlag) != 0; }
    const uint8_t* digest() const { return bytes + recordDigest; }
    // The name the file had when packed; for a duplicate, the alias of the entry whose data it shares.
    std::string_view sourceName() const { return textField(bytes, recordSourceName, recordSourceNameWidth); }
    std::string_view alias() const { return textField(bytes, recordAlias, recordAliasWidth); }
};

// The 44-byte header of the installations region.
struct InstallationsHeader {
    uint8_t bytes[installationsHeaderSize] = {};

    uint32_t count() const { return getU32(bytes, installationsCount); }
    int64_t followingSize() const { return getI64(bytes, installationsFollowingSize); }
};

// One 568-byte record of the installations region; the installation's package follows it.
struct PackageInstallationRecord {
    uint8_t bytes[installationRecordSize] = {};

    std::string_view name() const { return textField(bytes, installationName, installationNameWidth); }
    int64_t dataSize() const { return getI64(bytes, installationDataSize); }
};

} // namespace PackageFormat
