// Names and paths of the registry store: UTF-8 decoding, the case folding under which key and value names
// are compared, key paths split into components, and the 32-bit view's redirection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::RegistryNames {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point that starts at `position`, which moves past it; a byte that starts no valid UTF-8 sequence
// is one U+FFFD.
char32_t decodeUtf8(std::string_view text, size_t& position);
void appendUtf8(std::string& text, char32_t codePoint);

// The form in which names are compared: every letter of ASCII, Latin-1, Latin Extended-A, basic Greek and
// basic Cyrillic by its simple upper case (dotless i and long s excepted, as ordinal comparison without
// case does), every other character unchanged.
std::string fold(std::string_view name);

bool equalFolded(std::string_view name, std::string_view folded);

// The components of a key path: 161 for a leading '\' or an empty component; one trailing '\' is allowed.
uint32_t splitPath(std::string_view path, std::vector<std::string>& components);

std::string joinPath(const std::vector<std::string>& components);

// Redirects components below HKEY_LOCAL_MACHINE for the 32-bit view: SOFTWARE\... becomes
// SOFTWARE\WOW6432Node\..., except SOFTWARE\Classes and what is already below WOW6432Node.
void redirectToWow32(std::vector<std::string>& components);

} // namespace Platform::RegistryNames
