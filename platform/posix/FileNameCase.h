// The case folding under which file names are compared (Unicode upper case of each code point; a byte
// that starts no valid UTF-8 sequence stands for itself).
#pragma once

#include <string>
#include <string_view>

namespace Platform {

std::u32string foldFileName(std::string_view name);

} // namespace Platform
