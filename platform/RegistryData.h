// The bytes of registry values: UTF-8 texts to and from the UTF-16LE form of REG_SZ, REG_EXPAND_SZ and
// REG_MULTI_SZ, and numbers to and from REG_DWORD and REG_QWORD (little-endian).
//
//   store.setValue(key, "Path", Platform::kRegExpandSz, Platform::registryString("C:\\Windows"));
//   std::string text = Platform::registryStringText(value.data);
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The text as UTF-16LE with its terminating NUL. Bytes that are not UTF-8 become U+FFFD.
std::vector<uint8_t> registryString(std::string_view text);

// The text of REG_SZ data as UTF-8, up to its first NUL or the end of the data (an odd last byte is ignored).
// Unpaired surrogates become U+FFFD.
std::string registryStringText(std::span<const uint8_t> data);

// REG_MULTI_SZ data: each text with its NUL, then one more NUL.
std::vector<uint8_t> registryMultiString(const std::vector<std::string>& texts);

// The texts of REG_MULTI_SZ data, up to the empty text that ends the list or the end of the data.
std::vector<std::string> registryMultiStringTexts(std::span<const uint8_t> data);

std::vector<uint8_t> registryDword(uint32_t number);
std::vector<uint8_t> registryQword(uint64_t number);

// The number of REG_DWORD or REG_QWORD data; nothing when the data has not exactly 4 or 8 bytes.
std::optional<uint32_t> registryDwordValue(std::span<const uint8_t> data);
std::optional<uint64_t> registryQwordValue(std::span<const uint8_t> data);

} // namespace Platform
