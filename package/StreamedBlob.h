// A plain blob read where it lies in the installer file instead of loaded into memory: the walk over its
// record sequence a window at a time, and the inflation of one file's zlib stream a piece at a time into a
// stream. The memory either needs is a few MiB whatever the blob's or the file's size. Used by
// DecompressManager for the data blob.
//
//   PackageFileEntries entries(100);
//   if (StreamedBlob::readRecords(error, package, blobPosition, blobSize, entries)) ...
//   StreamedBlob::inflateTo(error, package, blobPosition + entry.position + 616, entry.record, out, progress);
#pragma once

#include <cstdint>

#include "core/ErrorChain.h"
#include "core/PStream.h"
#include "package/DecompressHelpers.h"
#include "platform/ReadOnlyFile.h"

namespace StreamedBlob {

using KUtils::ErrorRecord;

// The most bytes of the package held at once by either operation: the window of the walk, the compressed
// piece and the inflated piece of an extraction.
inline constexpr uint32_t kPieceSize = 4u << 20;

// Appends an entry for every file record of the record sequence of `size` bytes at `blobPosition` of the
// file, up to its end record, with the checks and messages of DecompressHelpers::readCompressHeaders.
ErrorRecord* readRecords(ErrorRecord*& error, const Platform::ReadOnlyFile& file, int64_t blobPosition, int64_t size,
                         PackageFileEntries& entries);

// Reads `size` bytes at `position` of the file; a short read is a truncated package.
ErrorRecord* readExactly(ErrorRecord*& error, const Platform::ReadOnlyFile& file, int64_t position, void* into,
                         int64_t size, const char* source);

// Inflates the zlib stream of `record`, whose stored bytes begin at `dataPosition` of the file, into `out`;
// `written` counts the bytes written, which may exceed the recorded size by up to 1024 as the whole-buffer
// extraction allows. `progress` (may be empty) hears the count after each piece. A damaged stream fails as
// extractFile's inflation does ("ZLib decompression error." over the zlib result).
ErrorRecord* inflateTo(ErrorRecord*& error, const Platform::ReadOnlyFile& file, int64_t dataPosition,
                       const PackageFormat::PackageFileRecord& record, PStream& out,
                       const FileManager::ExtractionProgress& progress, int64_t& written);

// Writes `size` bytes from memory into `out` a piece at a time, with `progress` as inflateTo has it.
ErrorRecord* writeTo(ErrorRecord*& error, const uint8_t* bytes, int64_t size, PStream& out,
                     const FileManager::ExtractionProgress& progress);

// Inflates a zlib stream held in memory into `out` a piece at a time, as inflateTo does.
ErrorRecord* inflateMemoryTo(ErrorRecord*& error, const uint8_t* stored, int64_t storedSize,
                             const PackageFormat::PackageFileRecord& record, PStream& out,
                             const FileManager::ExtractionProgress& progress, int64_t& written);

} // namespace StreamedBlob
