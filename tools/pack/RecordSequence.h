// The record sequence of one blob: every entry as a 616-byte file record followed by its data (one zlib
// stream in a plain blob, the bytes as they are in a solid one), closed by the end record. Duplicates
// are resolved as the installer resolves them, so that what is written can be looked up.
//
//   Pack::RecordSequence sequence;
//   if (!Pack::writeRecordSequence(entriesOfTheBlob, manifest.dataBlob, sequence, error)) ...
#pragma once

#include "package/Md5.h"
#include "tools/pack/PackManifest.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Pack {

struct RecordSequence {
    std::vector<uint8_t> bytes;
    std::vector<std::size_t> fileRecordPositions;  // where each file record begins, in the order written
    std::vector<bool> duplicates;                  // per file record: it is a duplicate
    uint64_t expandedSize = 0;                     // the size with every file's data uncompressed
};

// Writes the entries of one blob in their order. Fails, naming the entry, when a text does not fit its
// field, a duplicate names no entry of the blob or leads back to itself, or a file is too large for the
// installer to inflate. Contents that lie in files are read whole.
bool writeRecordSequence(std::span<const PackEntry* const> entries, const BlobOptions& options,
                         RecordSequence& sequence, std::string& error);

// The checks of writeRecordSequence, for writers that stream the sequence instead of holding it.
// Fails, naming the entry, when its alias is empty, a duplicate carries data or a plain-blob file is too
// large for the installer to inflate.
bool checkEntry(const PackEntry& entry, const BlobOptions& options, std::string& error);

// The entry whose data a duplicate shares, found as the installer finds it; null with the reason when
// the chain names no entry of the blob or leads back to itself.
const PackEntry* resolveDuplicate(std::span<const PackEntry* const> entries, const PackEntry& duplicate,
                                  std::string& error);

// Fills a 616-byte file record; fails, naming the entry, when a text does not fit its field.
bool encodeFileRecord(std::span<uint8_t> record, const PackEntry& entry, const MD5::Digest& digest,
                      uint64_t uncompressedSize, uint64_t storedSize, std::string& error);

// Fills a 616-byte end record.
void encodeEndRecord(std::span<uint8_t> record);

// Writes text NUL-terminated into a fixed field of width bytes; fails when it does not fit or holds a NUL.
bool putTextField(std::span<uint8_t> bytes, std::size_t offset, std::size_t width, const std::string& text,
                  const char* what, std::string& error);

} // namespace Pack
