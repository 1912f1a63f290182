// Helpers of the backup tests: the bytes of a backup file as its writer lays them out, built by hand so
// that a test can hand the reader any record it likes.
#pragma once

#include <cstdint>
#include <string>

#include "actions/BackupFileChecksum.h"

// `value` in `bytes` little-endian bytes.
inline std::string le(uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(value >> (8 * i));
    return out;
}

inline const std::string kMagic("Tarvo Software installer backup file.\n\0", 39);
inline const std::string kEnd("\x01\x00\x00", 3);

// One record that saves `content` for `path`, with the checksum of `current`: the bytes the file must
// hold now for the restore to write over it (by default the saved content itself).
inline std::string recordOver(const std::string& path, const std::string& content, const std::string& current) {
    const std::string name = path + '\0';
    return le(name.size(), 2) + name + le(content.size(), 8) +
           le(BackupFileChecksum::of(current.data(), current.size()), 4) + content;
}
inline std::string record(const std::string& path, const std::string& content) {
    return recordOver(path, content, content);
}
