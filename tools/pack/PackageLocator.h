// Finds the package in a file that `installer-pack` reads: an installer (a stub whose package-offset marker
// was patched, the package behind it) or a package alone, and tells how many bytes a package spans. Used to
// list and extract installers and to embed other installers' packages.
//
//   Pack::LocatedPackage located;  std::string error;
//   if (!Pack::locatePackage("Z:\\work\\setup.exe", located, error)) ...
//   manager.init(errorChain, "Z:\\work\\setup.exe", located.offset, flags);
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Pack {

struct LocatedPackage {
    int64_t offset = 0;
    bool installer = false;   // found through a patched marker; false for a package alone
    bool unreadable = false;  // the file could not be opened (missing, a folder, no access)
};

// A file that begins with a package header is a package alone; otherwise its patched marker must hold an
// offset, behind the marker, at which a package header lies.
bool locatePackage(const char* fileName, LocatedPackage& located, std::string& error);

// The bytes the package at `offset` of `file` spans: its header, both blobs and its installations region.
// Fails when the package runs past the file or has no separate header blob (its data blob then runs to the
// end of the file, so its own end is unknown).
bool packageExtent(std::span<const uint8_t> file, int64_t offset, int64_t& size, std::string& error);
// The same for the package at `offset` of a file, reading only its header and its region's header.
bool packageExtentInFile(const char* fileName, int64_t offset, int64_t& size, std::string& error);

} // namespace Pack
