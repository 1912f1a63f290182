// Conversions between the program's UTF-8 texts and the UTF-16 of the wide-character system calls.
// Bytes that are not valid UTF-8 are carried through UTF-16 (as U+100000 + byte) and come back
// unchanged, so every byte string survives a round trip.
//
//   size_t units = KUtils::utf8ToWide(path, nullptr, 0);          // count only
//   std::u16string wide(units, u'\0');
//   KUtils::utf8ToWide(path, wide.data(), units + 1);              // writes units and a NUL
#pragma once

#include <cstddef>

namespace KUtils {

// UTF-8 to UTF-16 into `n` units of `buffer` (a NUL follows when fewer than n were written); a null
// buffer counts without limit. Returns the units written, without the NUL.
size_t utf8ToWide(const char* text, char16_t* buffer, size_t n);

// UTF-16 to UTF-8 into `n` bytes of `buffer` (a NUL follows when fewer than n were written); a null
// buffer counts without limit. Returns the bytes written, without the NUL.
size_t wideToUtf8(const char16_t* text, char* buffer, size_t n);

// Byte length of the UTF-8 sequence at the start of a text: 0 for an empty text, an invalid lead byte,
// or a sequence cut short.
int utf8CharLength(const char* text);

// Length of a NUL-terminated UTF-16 text in units.
size_t wideLength(const char16_t* text);

} // namespace KUtils
