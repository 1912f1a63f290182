// The package reader's blob functions: a blob read from the installer file into a table of entries (solid
// blobs inflated whole first), the walk over a record sequence, the inflation of one zlib stream and the
// look-up of an alias among a table's entries. Used by DecompressManager.
//
//   PackageFileTable table;
//   if (DecompressHelpers::decompressBlob(error, stream, size, count, table.blob, table.blobSize,
//                                         table.storedRaw, table.entries)) ...
//   int32_t index = findFileEntry(table, "install.xml");
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/ErrorChain.h"
#include "core/GrowableArray.h"
#include "core/PStream.h"
#include "package/FileManager.h"
#include "package/SolidDecompressor.h"

using PackageFileEntries = GrowableArray<PackageFileEntry>;

class SolidStream;

// One loaded blob: its bytes (the record sequence, inflated when the blob was solid) and its entries.
struct PackageFileTable {
    int64_t blobSize = 0;
    PackageBytes blob;
    PackageFileEntries entries{100};
    int32_t storedRaw = 0;   // 1 when the blob was solid, so that file data lies uncompressed in it
    // A plain blob left in the installer file: no bytes in memory, the entries' positions count from
    // blobPosition of the file.
    bool streamed = false;
    int64_t blobPosition = 0;
    // A solid blob left in the installer file: its entries' positions count in its inflated bytes, which
    // this stream gives.
    std::shared_ptr<SolidStream> solid;
    // The last entry of each alias, built once the entries are read; empty until then (a look-up then walks
    // the entries).
    std::unordered_map<std::string, int32_t> lastEntryOfAlias;

    // Frees the blob and empties the entries and the index.
    void clear();
    // True when the table has a blob to extract from, in memory or in the file.
    bool hasBlob() const { return streamed || solid || blob != nullptr; }
    // Builds the index of the entries as they are now.
    void indexAliases();
};

namespace DecompressHelpers {

using KUtils::ErrorRecord;

// Reads `size` bytes at the stream's position and parses them; a solid blob is inflated first and sets
// storedRaw. On success the blob, its size and the entries are replaced; on failure they are left as they
// were. A blob that the stream cannot hold whole is a truncated package and is not read.
ErrorRecord* decompressBlob(ErrorRecord*& error, PStream& stream, int64_t size, int32_t count, PackageBytes& blob,
                            int64_t& blobSize, int32_t& storedRaw, PackageFileEntries& entries);

// Appends an entry for every file record of a record sequence up to its end record. Every record's sizes are
// checked: its data lies within the sequence, and its uncompressed size is the stored one (storedRaw) or one
// that its zlib stream can inflate to.
ErrorRecord* readCompressHeaders(ErrorRecord*& error, const uint8_t* data, int64_t size, int32_t storedRaw,
                                 PackageFileEntries& entries);

// The checks readCompressHeaders makes of the record at `position` of a sequence of `size` bytes, for readers
// that walk a sequence in pieces.
ErrorRecord* checkRecordSizes(ErrorRecord*& error, const PackageFormat::PackageFileRecord& record, int64_t position,
                              int64_t size, int32_t storedRaw);

// The checks decompressBlob makes before it reads a blob of `size` bytes announcing `count` files, at
// `position` of a stream of streamSize bytes (negative: unknown).
ErrorRecord* checkBlobSize(ErrorRecord*& error, int64_t size, int32_t count, int64_t position, int64_t streamSize);

// Inflates one zlib stream; destinationSize is the capacity on entry (at most 4 GiB - 1 is used) and the
// bytes produced on return.
ErrorRecord* zlibDecompress(ErrorRecord*& error, uint8_t* destination, int64_t& destinationSize,
                            const uint8_t* source, int64_t sourceSize);

} // namespace DecompressHelpers

// Results of findFileEntry besides an index.
inline constexpr int32_t kFileEntryNotFound = -1;
inline constexpr int32_t kFileEntryEndlessDuplicates = -2;

// The index of the entry an alias yields: the last entry of that alias, a duplicate followed to the entry
// whose data it shares. kFileEntryNotFound, or kFileEntryEndlessDuplicates when a chain of duplicates takes
// more hops than the table has entries (it leads back to itself).
int32_t findFileEntry(const PackageFileTable& table, const char* alias);
