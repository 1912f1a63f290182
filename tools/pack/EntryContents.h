// The contents of a package entry wherever they lie: in the entry's own bytes or in the file it names.
// Read by ranges, from any thread, so that large files are compressed piece by piece.
//
//   std::vector<uint8_t> piece(1 << 20);
//   if (!Pack::readContents(entry, offset, piece, error)) ...
#pragma once

#include "tools/pack/PackManifest.h"

#include <cstdint>
#include <span>
#include <string>

namespace Pack {

uint64_t contentSize(const PackEntry& entry);

// Whether the digest of the contents is at hand without reading a file.
bool digestKnown(const PackEntry& entry);

// MD5 of the contents: the file's recorded digest, else that of the entry's bytes; a file whose digest is
// not known is read for it. Fails, naming the file, when it cannot be read.
bool contentDigest(const PackEntry& entry, MD5::Digest& digest, std::string& error);

// Fills `into` with the contents from `offset`; fails, naming the file, when it cannot be read or has
// become shorter than it was.
bool readContents(const PackEntry& entry, uint64_t offset, std::span<uint8_t> into, std::string& error);

// Fills `into` with the bytes of a file from `offset`; fails, naming the file, when it cannot be read or
// ends first.
bool readFileRange(const std::string& path, uint64_t offset, std::span<uint8_t> into, std::string& error);

// The bytes of an embedded installation's package, wherever they lie.
uint64_t packageSize(const EmbeddedInstallation& installation);
bool readPackage(const EmbeddedInstallation& installation, uint64_t offset, std::span<uint8_t> into,
                 std::string& error);

// Reads a file in pieces for its size and digest (FileContents of an entry).
bool describeFile(const std::string& path, FileContents& contents, std::string& error);
// The file's size; the digest too for a file of at most kDigestedWithSize bytes, else it is left unknown.
inline constexpr uint64_t kDigestedWithSize = 64 << 10;
bool describeFileSize(const std::string& path, FileContents& contents, std::string& error);

} // namespace Pack
