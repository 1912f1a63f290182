// What the registry look-ups share: key paths brought into the form the registry takes (one backslash
// between components, at most 511 bytes), keys of the current machine's registry opened by root and path,
// the subkey names of a key, and texts cut to a buffer at a character boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

namespace WinRegistryOperations {

inline constexpr size_t kMaxKeyPath = 511;    // bytes of a key path, without its NUL
inline constexpr size_t kMaxSubkeyName = 511; // UTF-16 units of an enumerated name, without its NUL

// `path` with every '/' and '\' made '\' and runs collapsed (trimmed of separators at both ends when
// `trimEnds`); false when a null path or the result is longer than kMaxKeyPath.
bool normaliseKeyPath(const char* path, std::string& out, bool trimEnds = false);

// The registry of the current machine and the key `path` (empty: the root itself) below `root`, in the
// 32-bit view when asked. The registry's code.
uint32_t openRegistryKey(Platform::RegistryRoot root, std::string_view path, bool view32,
                         std::shared_ptr<Platform::RegistryStore>& storeOut, Platform::RegKey& keyOut);

// The value `valueName` (null or empty: the default value) of the key `path` below `root` as text, read
// into a buffer of 2 x size bytes and converted with winRegDataToText: 0, -1, or the registry's code.
int32_t readKeyValueAsText(Platform::RegistryRoot root, const std::string& path, const char* valueName,
                           char* buffer, int32_t size, bool view32);

// The names of the direct subkeys of an opened key, by index from 0 to the count it reports less one; an
// index that fails and a name longer than kMaxSubkeyName are passed over. The code of the count query.
uint32_t listSubkeyNames(Platform::RegistryStore& store, const Platform::RegKey& key,
                         std::vector<std::string>& namesOut);

// Copies at most size - 1 bytes of the text, never splitting a UTF-8 sequence, and terminates it.
void copyTextCut(char* buffer, size_t size, std::string_view text);

} // namespace WinRegistryOperations
