// Small text functions of the installer: byte counts for display, hexadecimal forms of bytes, and bounded
// copies, appends and comparisons of NUL-terminated 8-bit texts.
//
//   PString* size = formatByteSize(1536);          // "1.5 KB"
//   char hex[33];
//   bytesToHex(hex, sizeof hex, digest, 16);
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/PString.h"

// The largest of GB, MB, KB (2^30, 2^20, 2^10) not above the count as "%.1lf %s"; below 1024 (and for
// negative counts) "%lld B".
PString* formatByteSize(int64_t bytes);

// 2 x count lower-case hexadecimal digits and a NUL. -1 when output or data is null, outputSize is 0 or
// less or below 2 x count + 1, or count is negative; else 0.
int bytesToHex(char* output, int64_t outputSize, const void* data, int64_t count);

// Pairs of hexadecimal digits into at most `maximum` bytes (a digit's value is its low four bits, plus 9
// for a letter; other characters are not refused). -1 for a null argument or a text that ends after the
// first digit of a pair; else 0.
int hexToBytes(void* output, int64_t maximum, const char* text);

// Lower-cases in place (ASCII letters).
void strToLower(char* text);
// The same text apart from the case of ASCII letters.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// Cuts the text at the dot of its file extension and returns 1; 0 (text unchanged) when the file name has
// none: a dot that is the first character or follows ".", "/" or "\" starts no extension.
int removeFileExtension(char* path);

// Appends to the text in a buffer of `size` bytes, cut to fit and terminated: the characters appended + 1,
// 0 when the buffer was full.
int appendString(char* buffer, const char* text, size_t size);

// At most n - 1 characters and a NUL: the count + 1; 0 for n below 1.
int copyStringN(char* buffer, const char* text, int n);

// Compares at most n characters (at least one), stopping at the end of the first text: the difference of
// the first differing characters as signed 8-bit values, 0 when equal.
int compareStringsN(const char* first, const char* second, int n);
