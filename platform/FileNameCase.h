// The case folding under which file names are compared (Unicode upper case of each code point; a byte
// that starts no valid UTF-8 sequence stands for itself).
#pragma once

#include <string>
#include <string_view>

namespace Platform {

std::u32string foldFileName(std::string_view name);

// The Unicode upper case of one code point, as the system's own tables give it (each implementation of the
// platform layer has its own).
char32_t upperCaseCodePoint(char32_t codePoint);

} // namespace Platform
