// The installer's self-check: the packaging step appends a trailer, a marker and the MD5 digest (RFC 1321)
// of a range of the file, within the file's last 20,000 bytes; the check recomputes it to tell a damaged
// download. "MD5SUM: " covers the file from byte 0, "v2sum: " from byte 5,000, "v3sum: " from the package
// offset, each up to the marker's first byte. The trailer nearest the end wins.
//
//   if (!verifyInstallerChecksum("C:\\Downloads\\setup.exe", packageOffset)) ...   // damaged
#pragma once

#include <cstdint>

// True when a trailer is found, followed by all 16 digest bytes, and its digest matches the range it
// covers; false for every failure (file not readable, too short, no trailer, empty range, short read,
// mismatch). The file is read through the core's streams and closed on every path.
bool verifyInstallerChecksum(const char* fileName, uint32_t packageOffset);
