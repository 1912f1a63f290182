// The manifest of the material library: the list of files a download fetches, one a line, as text:
//
//   # comment lines and blank lines are skipped
//   <SHA-256, 64 hex digits> <size in bytes> <relative path, '/'-separated, may hold spaces>
//
// Each file's URL is the manifest's URL up to its last '/', followed by the path (its components
// percent-encoded); its place is the download directory followed by the path with '\' separators. A path
// must stay inside the download directory: no empty, "." or ".." component, no leading '/', no '\', ':' or
// control character, so that no manifest can make the download write elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ManifestEntry {
    std::string sha256;  // lower-case hex
    uint64_t size = 0;
    std::string path;    // relative, '/'-separated
};

// The entries of the manifest text; false and a message naming the line when one is malformed.
bool parseManifest(std::string_view text, std::vector<ManifestEntry>& entriesOut, std::string& errorOut);

// Whether a relative path stays inside the folder it is taken from (the rules above).
bool isSafeRelativePath(std::string_view path);
