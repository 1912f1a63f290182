// The Win32 side of the platform layer's texts: UTF-8 inside, UTF-16 at the system calls, and paths in the
// "\\?\" form that the file calls take beyond 260 characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform::Win32 {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// The full path of `path` (relative ones from the current directory, '/' as '\', "." and ".." resolved) as
// the file calls take it: "\\?\C:\..." or "\\?\UNC\server\share\...". 3 for an empty path, 123 for one
// holding a character no name may hold.
uint32_t extendedPath(std::string_view path, std::wstring& out);

// The full path of `path` in its ordinary form ("C:\a\b", "\\server\share\a").
uint32_t fullPath(std::string_view path, std::string& out);

// The ordinary form of a path that may begin with "\\?\" or "\\?\UNC\".
std::wstring withoutExtendedPrefix(std::wstring_view path);

} // namespace Platform::Win32
