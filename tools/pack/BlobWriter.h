// One blob of a package written as it is made: its record sequence (in a plain blob each file its own zlib
// stream; in a solid blob the whole sequence, cut into stripes) compressed on the machine's cores and
// appended to the output piece by piece, with the stored sizes and the stripe table filled in behind it.
// Memory stays bounded by the pieces in flight whatever the files' sizes. The bytes equal those of
// writeRecordSequence and writeSolidBlob, except that a stream longer than one piece is deflated in
// pieces (ParallelDeflate.h). Used by PackageBuilder.
//
//   Pack::WrittenBlob blob;
//   if (!Pack::writeBlob(entriesOfTheBlob, manifest.dataBlob, {.threads = 8}, output, blob, error)) ...
#pragma once

#include "tools/pack/PackManifest.h"
#include "tools/pack/PackOutput.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Pack {

struct WrittenBlob {
    uint64_t storedSize = 0;
    uint64_t expandedSize = 0;   // the record sequence's size with every file uncompressed
    uint32_t fileCount = 0;
};

struct BlobWriting {
    uint32_t threads = 0;              // compression workers; 0 compresses on the calling thread
    std::size_t pieceSize = 1 << 20;   // see DeflateOptions
};

// Appends the blob of these entries (at least one) to output. Fails as writeRecordSequence and
// writeSolidBlob do, before anything is written when an entry or the stripes are unfit.
bool writeBlob(std::span<const PackEntry* const> entries, const BlobOptions& options, const BlobWriting& writing,
               PackOutput& output, WrittenBlob& blob, std::string& error);

} // namespace Pack
