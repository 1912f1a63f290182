// Host ('/'-separated) path helpers of the POSIX implementation: joining, the parent, lexical
// normalisation, containment and "create this folder and its parents".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

// `directory` and `name` joined with one '/'.
std::string joinHostPath(std::string_view directory, std::string_view name);

// The folder that holds `path`: "/a/b" gives "/a", "/a" gives "/", "a" gives ".".
std::string hostParentDirectory(std::string_view path);

// The last component of `path` ("/a/b/" gives "b").
std::string_view hostFileName(std::string_view path);

// The process's current directory; empty when it cannot be read.
std::string hostCurrentDirectory();

// An absolute form of `path` (a relative one is taken from the current directory) with "." and ".." resolved
// lexically and runs of '/' collapsed; ".." at "/" stays at "/". Links are not followed.
std::string normalHostPath(std::string_view path);

// True when the normal path `path` is `directory` or lies below it (whole components compared).
bool hostPathIsWithin(std::string_view path, std::string_view directory);

// Creates `path` and every missing folder above it; a Windows error code.
uint32_t createHostDirectories(const std::string& path);

} // namespace Platform
