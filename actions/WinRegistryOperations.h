// Registry operations of the installation actions over the current machine's registry: the place texts of
// the installation description mapped to root keys, keys created and deleted by levels, values written
// and deleted, one value read as text from an exact key or from a key
// pattern with wildcards, the search of subkeys by a value, the conversion of registry data to text, and
// the regular-expression match of subkey names that the default values of kind registry_match use. The
// Windows installer object answers the installer's registry queries with them.
//
//   char text[8192];
//   if (WinRegistryOperations::getWinRegValue("HKEY_LOCAL_MACHINE", "SOFTWARE\\Vendor\\Product*\\Settings",
//                                             "Path", text, sizeof text, nullptr, '*', false) == 0)
//       use(text);   // from the last matching Product subkey first, then the others in order
//
// Key paths take '/' or '\' and runs of them; they are used as at most 511 bytes, and a longer path is
// refused (161) rather than cut into the name of another key. All state lives on the stack.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/ErrorChain.h"
#include "core/GrowableArray.h"
#include "core/PString.h"
#include "platform/Registry.h"

namespace WinRegistryOperations {

// A candidate key of a wildcard search (and the small text record of the registry readers).
struct RegistryKeyRecord {
    static constexpr int32_t kNameSize = 64;
    static constexpr int32_t kPathSize = 512;

    char name[kNameSize] = {}; // always empty in the searches here
    char path[kPathSize] = {}; // the key path, or the text of the record
    uint16_t scanPosition = 0; // offset into the path from which the next wildcard is looked for

    // Copies at most 511 bytes of the path and 63 of the name, each terminated; null leaves a field empty.
    // The scan position is the caller's.
    void set(const char* pathText, const char* nameText);
};
using RegistryKeyRecordList = GrowableArray<RegistryKeyRecord>;

// The record setter under the name the default-value readers use: `text` into the path field.
void copyTextToBuffer64(RegistryKeyRecord& record, const char* text, const char* name);

// "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS" (exact, case-sensitive);
// nothing for any other text or null.
std::optional<Platform::RegistryRoot> parseRegistryPlace(const char* place);

// ---- Writing (WinRegistryWrite.cpp). Keys are written in the default view; paths as for the readers.

// Creates the missing levels of the key `path` below `place`: the number of levels created, 0 when the key
// existed already, an argument is null, the place is invalid or the creation failed (then nothing was
// created).
int32_t createWinRegKey(const char* place, const char* path);

// Writes the value `valueName` (empty: the key's default value) of the key `path`, created with its
// missing levels when needed; `createdOut` receives the number of levels created (0 when the key
// existed). Types: "REG_SZ" (also null) the text as UTF-16 with its NUL; "REG_DWORD" the text as a
// hexadecimal number (leading blanks and a "0x" prefix allowed, at most 32 bits); "REG_BINARY" pairs of
// hexadecimal digits, one byte each, the first the high nibble. Data that its type cannot read (a DWORD
// that is no number, odd-length or non-hex BINARY) and an unknown type name give 13 (ERROR_INVALID_DATA)
// before anything is created or written. 0; -1 for a null argument or an invalid place; else the
// registry's code.
int32_t setWinRegValue(const char* place, const char* path, const char* type, const char* valueName,
                       const char* data, int32_t& createdOut);

// The bytes of a value as setWinRegValue writes them; false when the data does not fit the type.
bool encodeWinRegData(const char* type, const char* data, uint32_t& typeOut, std::vector<uint8_t>& bytesOut);

// Deletes one value (empty name: the default value): 0; -1 for a null argument or an invalid place;
// else the registry's code of opening the key or of the deletion.
int32_t deleteWinRegValue(const char* place, const char* path, const char* valueName);

// Deletes the key and then its parents, `count` levels in all, deepest first; a key that still has
// subkeys stays, and its parents are still tried. The number of keys deleted; 0 when the path has fewer
// than `count` components; -1 for a null argument, an invalid place or a count of 0.
int32_t deleteWinRegKey(const char* place, const char* path, uint32_t count);

// ---- Reading

// One value of a key as text into `buffer` (`size` bytes, terminated): 0; -1 for a null argument, an
// invalid place or a type that has no text form; otherwise the registry's code (2 key or value missing,
// 234 value larger than 2 x size bytes). A null or empty value name reads the key's default value.
int32_t getWinRegStr(const char* place, const char* key, const char* valueName, char* buffer, int32_t size,
                     bool view32);

// As getWinRegStr, with `wildcard` allowed in any component of `keyPattern`: a component "Prefix*" stands
// for every subkey whose name begins with Prefix (case-sensitive). A non-empty `preferredKey` is tried first
// as an exact key in the default view. The candidates are tried in the order of the search (with one
// wildcard: the last match of the enumeration first, then the others in order); 0 for the first that reads.
// -1 for a null place, pattern or value name, or an invalid place; 1 when there was nothing to try; else
// the code of the last failure.
int32_t getWinRegValue(const char* place, const char* keyPattern, const char* valueName, char* buffer,
                       int32_t size, const char* preferredKey, char wildcard, bool view32);

// Appends to `list` the records that replace the first wildcard of `record` at or after its scan position
// by the matching subkeys; a record without a further wildcard is appended unchanged, its scan position at
// the end of its path. Nothing is appended when the parent key cannot be opened.
void expandWinRegWildcard(Platform::RegistryRoot root, const RegistryKeyRecord& record,
                          RegistryKeyRecordList& list, char wildcard, bool view32);

// Appends to `keysOut` the full path of every direct subkey of `key` whose value `valueName` is a non-empty
// REG_SZ equal to `expected` (exact, case-sensitive), in enumeration order; returns how many. 0 for a null
// argument or an invalid place. Subkeys that cannot be opened or read are passed over.
int32_t findWinRegKeysByValue(PStringArray& keysOut, const char* place, const char* key,
                              const char* valueName, const char* expected, bool view32);
inline int32_t findSubkeysByValue(PStringArray& keysOut, const char* place, const char* key,
                                  const char* valueName, const char* expected, bool view32) {
    return findWinRegKeysByValue(keysOut, place, key, valueName, expected, view32);
}

// Registry data as text into `buffer` (`size` bytes): REG_SZ up to its first NUL; REG_EXPAND_SZ with its
// %NAME% references expanded; REG_BINARY as two lower-case hex digits a byte; REG_DWORD in upper-case hex
// without leading zeros. 0; -1 for a null argument, a size or data size below 1, an unsupported type
// (buffer untouched) or a failed conversion (buffer empty). Texts are cut at a character boundary.
int32_t winRegDataToText(char* buffer, int32_t size, const uint8_t* data, int32_t dataSize, uint32_t type);

// Into `result`, the string value `valueName` of the first subkey of `keyName` (below `place`) whose whole
// name matches the ECMAScript regular expression `matchKey` (case-sensitive); when `matchValueName` and
// `matchValue` are both given, only a subkey whose value `matchValueName` is a non-empty text that wholly
// matches `matchValue` counts. Returns `error` (source "WinRegistryOperations::getWinRegStrMatch"): -1
// "Registry place and key name are requried"; -2 "Invalid registry place specified (%s)"; -3 for a
// regular expression that does not compile; 161 for a key path longer than 511 bytes; 2 "Matching key
// does not exist"; the code of the conversion with "Could not read string from value: %s"; the errors of
// opening keys and reading values as they came.
KUtils::ErrorRecord* getWinRegStrMatch(KUtils::ErrorRecord*& error, PString*& result, const char* place,
                                       const char* keyName, const char* matchKey, const char* valueName,
                                       const char* matchValueName, const char* matchValue);

} // namespace WinRegistryOperations
