// File names as the machine compares them: without regard to case. Two names with the same key name one
// file of a folder, so a caller that writes several files into one folder can tell beforehand which of its
// names would land on the same file.
//
//   if (Platform::fileNameKey("README") == Platform::fileNameKey("readme")) ...   // true
#pragma once

#include <string>
#include <string_view>

namespace Platform {

// The name folded for comparison (Unicode upper case of each code point; a byte that starts no valid UTF-8
// sequence stands for itself).
std::u32string fileNameKey(std::string_view name);

} // namespace Platform
