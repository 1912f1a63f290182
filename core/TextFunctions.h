// Free functions on the program's NUL-terminated 8-bit texts: character sets, trimming and in-place
// filters, splitting into PStringArray items or pairs, name=value parsing, multi-pattern replacement,
// strict number parsing, integer formatting in bases 2 to 16, and a bounded printf. Functions that work
// in place on a caller's buffer return a count; those that make new texts return PString handles.
//
//   char line[] = "  key = value \r\n";
//   KUtils::trim(line);                                   // "key = value"
//   PStringArray items(16);
//   KUtils::splitInto("a;b;;c", ';', items, 0);           // "a", "b", "c"
//   int32_t port = 0;
//   if (!KUtils::parseInt(port, "8080")) ...
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "core/CharSet.h"
#include "core/PString.h"
#include "core/StringHashMap.h"
#include "core/TextItemArray.h"
#include "core/Utf.h"

namespace KUtils {

// ---- Character sets and in-place filters ----------------------------------------------------------

// Blank, tab, line feed, carriage return, vertical tab and form feed.
CharSet getWhitespaceCharSet();
// Bytes 32 .. 126 and 128 .. 255.
CharSet getPrintableCharSet();
// The bytes from one signed character to another, both included, in either order.
CharSet makeCharRange(char low, char high);

// Modes of containsChars: the text's bytes A against the given characters B.
enum ContainsMode : int {
    kContainsAny = 0,   // A and B share a byte
    kContainsAll = 1,   // every byte of B occurs in A
    kContainsNone = 2,  // A and B share no byte
    kContainsOnly = 3,  // A holds only bytes of B
};
bool containsChars(const char* text, const char* characters, int mode);

// Removes whitespace (or the bytes of a set) from both ends, moving the rest to the start; returns the
// number removed. spanCharSet is a second name for trimChars.
int trim(char* text);
int trimChars(char* text, const CharSet& set);
int spanCharSet(char* text, const CharSet& set);

// Removes the first `max` occurrences of ch (all when max < 0); returns the number removed, -1 for null.
int removeChar(char* text, char ch, int max = -1);

// Drops the escape byte before a byte of `characters`; a doubled escape becomes one. Returns the number
// of escapes removed, -1 for null.
int unescapeChars(char* text, char escape, const char* characters);

// After an occurrence of ch (ch NUL: after any byte), drops the following bytes that belong to `set`
// (null: ch alone; with ch NUL: the byte repeated). Backwards keeps the last byte of each run instead of
// the first. Returns the number removed, -1 for a null or empty text.
int squeezeChar(char* text, char ch, const CharSet* set = nullptr, bool backwards = false);

// Copies what lies after the first `open` and before the last `close` into buffer (cut to size - 1);
// 1 on success, 0 when the start lies after the end or an argument is missing.
int extractBetween(const char* text, char open, char close, char* buffer, size_t size);

// Bit i is set when item i of `items` equals (ASCII case ignored) an item of `list`; empty items are
// dropped. 0 when a text is null or empty or the separator is NUL. Items beyond 64 have no bit.
uint64_t findItemsInList(const char* list, const char* items, char separator);

// ---- Splitting ------------------------------------------------------------------------------------

// Flags of the split family.
inline constexpr uint32_t kSplitAppend = 1u << 0;       // append to the caller's array, else empty it first
inline constexpr uint32_t kSplitKeepEmpty = 1u << 1;    // keep empty items as null handles
inline constexpr uint32_t kSplitEmptyAsText = 1u << 2;  // with kSplitKeepEmpty: as empty texts

// Items between occurrences of one separator byte (a NUL separator splits a double-NUL-terminated
// multi-text). `lengths`, when given, receives the item lengths in step. Returns the items added.
int splitInto(const char* text, char separator, PStringArray& items, uint32_t flags = 0,
              PIntArray* lengths = nullptr);
// Items between bytes of a separator set.
int splitAnyInto(const char* text, const char* separators, PStringArray& items, uint32_t flags = 0,
                 PIntArray* lengths = nullptr);
// As splitInto, into texts with their lengths.
int splitIntoStrings(const char* text, char separator, TextItemArray& items, uint32_t flags = 0);

// Head = the text before the first separator (null when it is the first byte), tail = the text after it
// (null when there is none). Null or empty text, or a NUL separator: both null. split is a second name.
PStringPair& splitAtFirst(PStringPair& out, const char* text, char separator);
PStringPair& splitAtFirstOf(PStringPair& out, const char* text, const char* separators);
PStringPair& split(PStringPair& out, const char* text, char separator);

// Splits at the separator set, then each item at its first assignment byte into a name/value pair
// appended to `pairs` (emptied first unless kSplitAppend). Returns the pairs added.
int tokenizeInto(const char* text, PStringPairArray& pairs, const char* separators, char assignment,
                 uint32_t flags = 0);
// The same pairs inserted into a map (a name already there keeps its first value; items without a
// name are skipped). Returns the entries inserted.
int parseKeyValuesInto(const char* text, StringHashMap& map, const char* separators, char assignment,
                       uint32_t flags = 0);
int parseKeyValuesInto(const char* text, const char* separators, char assignment, uint32_t flags,
                       StringHashMap& map);

// Splits at the separator outside quoted stretches. The quote bytes are removed; an unterminated quote
// runs to the end; an empty item is kept only when it was quoted.
PStringArray splitQuoted(const char* text, char separator, char quote);

// Replaces every occurrence of every search text (first of each pair; second is the replacement,
// null = nothing). Occurrences are taken by position; one that starts inside an earlier one is skipped.
PString*& replaceStrings(PString*& out, const char* text, const PStringPairArray& pairs);

// ---- Numbers ----------------------------------------------------------------------------------------

// Strict signed decimal fitting 32 bits: first byte a digit or sign, whole text consumed. On failure
// the value is untouched.
bool parseInt(int32_t& out, const char* text);
// Strict unsigned 32-bit number in base 0 (prefix decides) or 2 .. 36; for bases up to 10 the first
// byte must be a digit.
bool parseIntBase(uint32_t& out, const char* text, int base);
// Lenient: leading blanks, an optional sign, digits to the end; 0 for anything else.
int strToInt(const char* text);

// Formats into `size` bytes in base 2 .. 16 (digits 0-9A-F), a minus sign only in base 10; too many
// digits keep the low-order ones. Returns the characters written.
int int64ToStr(int64_t value, char* buffer, int base, size_t size);
int intToStr(int32_t value, char* buffer, int base, size_t size);
int uint64ToStr(uint64_t value, char* buffer, int base, size_t size);

// Bounded printf: the characters written when the whole text fitted, else -1 (also for a format error);
// the buffer is always terminated. 0 and nothing written when size < 1.
[[gnu::format(printf, 3, 4)]] int safeSnprintf(char* buffer, size_t size, const char* format, ...);
int safeVsnprintf(char* buffer, size_t size, const char* format, va_list args);

void zeroMemory(void* buffer, size_t size);

} // namespace KUtils
