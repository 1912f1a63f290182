// The installer's self-check: the packaging step appends a trailer, a marker and the MD5 digest (RFC 1321)
// of a range of the file, within the file's last 20,000 bytes; the check recomputes it to tell a damaged
// download. "MD5SUM: " covers the file from byte 0, "v2sum: " from byte 5,000, "v3sum: " from the package
// offset, each up to the marker's first byte. The trailer nearest the end wins.
//
//   if (!verifyInstallerChecksum("C:\\Downloads\\setup.exe", packageOffset)) ...   // damaged
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string_view>

// True when a trailer is found, followed by all 16 digest bytes, and its digest matches the range it
// covers; false for every failure (file not readable, too short, no trailer, empty range, short read,
// mismatch). The file is read through the core's streams and closed on every path.
// A `stop` that becomes true ends the pass at its next piece with false.
bool verifyInstallerChecksum(const char* fileName, uint32_t packageOffset,
                             const std::atomic<bool>* stop = nullptr);

// The trailer the check would verify: the range it covers, [rangeStart, markerPosition), and the digest
// that follows the marker. For readers that compute the digest as they read the file for other reasons.
struct InstallerChecksumTrailer {
    std::string_view marker;
    int64_t rangeStart = 0;
    int64_t markerPosition = 0;
    std::array<uint8_t, 16> digest{};
};

// True when the file holds a trailer that verifyInstallerChecksum would compare with its range (found,
// whole, its range not empty); false for every case in which the check answers false without hashing.
bool findInstallerChecksumTrailer(const char* fileName, uint32_t packageOffset, InstallerChecksumTrailer& trailer);
