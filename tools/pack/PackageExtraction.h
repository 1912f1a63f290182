// `installer-pack extract`: the files of an installer's package written into a folder, each named by its
// alias, in one read of the installer file. The checksum trailer is verified from the same read; files
// are inflated and written by worker threads under temporary names, and renamed to their aliases only once
// the trailer matched and every file asked for was written, so that a damaged installer or a failure
// leaves the folder as it was. Used by PackCommand.
//
//   std::string report, error;
//   int code = Pack::extractFromInstaller("C:\\setup.exe", {}, {}, true, "C:\\out", report, error);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Pack {

// Writes each alias (or, with `all`, every alias of the package, those of the header blob first) as a file
// of that name into `folder` (created when missing), reading the package at `offset` (default: the file's
// own). One line per file goes to `report`; on failure the message is in error and the exit code of
// PackCommand.h is returned.
int extractFromInstaller(const std::string& file, std::optional<int64_t> offset, const std::vector<std::string>& aliases,
                         bool all, const std::string& folder, std::string& report, std::string& error);

} // namespace Pack
