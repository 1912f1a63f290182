// Byte layout of the installer package as the installer reads it: field offsets and sizes of the package
// header, file records, solid blobs, the installations region and the checksum trailers, and little-endian
// writers for them. Used by every part of the package builder.
//
//   std::vector<uint8_t> record(Pack::Format::fileRecordSize);
//   Pack::Format::putU32(record, Pack::Format::recordTag, Pack::Format::fileRecordTag);
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Pack::Format {

// Package header, at the package offset.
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

// File records of a record sequence.
inline constexpr std::size_t fileRecordSize = 616;
inline constexpr uint32_t fileRecordTag = 0x63280020;
inline constexpr uint32_t endRecordTag = 0x63280013;
inline constexpr std::size_t recordTag = 0;                   // uint32
inline constexpr std::size_t recordUncompressedSize = 4;      // int64
inline constexpr std::size_t recordStoredSize = 12;           // int64
inline constexpr std::size_t recordFlags = 20;                // uint32
inline constexpr std::size_t recordDigest = 24;               // 16 bytes
inline constexpr std::size_t recordSourceName = 40;
inline constexpr std::size_t recordSourceNameWidth = 300;
inline constexpr std::size_t recordAlias = 340;
inline constexpr std::size_t recordAliasWidth = 276;
inline constexpr uint32_t duplicateFlag = 2;

// Solid blob: a 20-byte header, N stripe descriptors of four int64 each, then the stripes' zlib streams.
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

// Installations region: a 44-byte header, then per installation a 568-byte record and its package.
inline constexpr std::size_t installationsHeaderSize = 44;
inline constexpr std::size_t installationsCount = 0;          // uint32
inline constexpr std::size_t installationsFollowingSize = 4;  // int64
inline constexpr std::size_t installationRecordSize = 568;
inline constexpr std::size_t installationName = 300;
inline constexpr std::size_t installationNameWidth = 260;
inline constexpr std::size_t installationDataSize = 560;      // int64

// Checksum trailers: a marker followed by the 16-byte digest.
inline constexpr std::string_view md5SumMarker = "MD5SUM: ";
inline constexpr std::string_view v2SumMarker = "v2sum: ";
inline constexpr std::string_view v3SumMarker = "v3sum: ";
inline constexpr std::size_t v2SumRangeStart = 5000;

// The installer reads its package offset as a signed 32-bit number.
inline constexpr uint64_t maxPackageOffset = 0x7fffffff;

void putU32(std::span<uint8_t> bytes, std::size_t offset, uint32_t value);
void putI64(std::span<uint8_t> bytes, std::size_t offset, int64_t value);
uint32_t getU32(std::span<const uint8_t> bytes, std::size_t offset);
int64_t getI64(std::span<const uint8_t> bytes, std::size_t offset);
void appendU32(std::vector<uint8_t>& bytes, uint32_t value);
void appendI64(std::vector<uint8_t>& bytes, int64_t value);
void append(std::vector<uint8_t>& bytes, std::span<const uint8_t> more);

} // namespace Pack::Format
