// `installer-pack list`: opening an installer (its package found, its checksum trailer verified, read by
// DecompressManager) and listing what it holds, names shown with their control characters escaped. Used by
// PackCommand only; extraction is PackageExtraction.h.
#pragma once

#include "package/DecompressManager.h"
#include "tools/pack/PackCommand.h"

#include <optional>
#include <string>
#include <vector>

namespace Pack {

struct OpenedInstaller {
    DecompressManager package;
    int64_t offset = 0;            // of the package read (a nested one when asked for)
    std::string checksum;          // what the trailer check found
};

// Finds the file's package, verifies its trailer and loads the package at `offset` (default: the file's own).
// On failure the message is in error and the exit code is returned.
int openInstaller(const std::string& file, std::optional<int64_t> offset, OpenedInstaller& opened, std::string& error);

// One line per file (blob, size, alias, source name or the alias whose data it shares) and per embedded
// installation (size, name, the offset of its package). Each broken entry is one of `errors`.
int listInstaller(const std::string& file, OpenedInstaller& opened, std::string& listing,
                  std::vector<std::string>& errors);

} // namespace Pack
