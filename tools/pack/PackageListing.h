// The reading half of `installer-pack`: opening an installer (its package found, its checksum trailer
// verified, read by DecompressManager), listing what it holds and extracting files by alias into a folder.
// Used by PackCommand only.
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
// installation (size, name, the offset of its package). A broken entry is named in error.
int listInstaller(const std::string& file, OpenedInstaller& opened, std::string& listing, std::string& error);

// Writes each alias as a file of that name into folder (created when missing); `all` takes every alias of
// the package. An alias that is no plain file name is refused.
int extractAliases(OpenedInstaller& opened, const std::vector<std::string>& aliases, bool all,
                   const std::string& folder, std::string& report, std::string& error);

} // namespace Pack
