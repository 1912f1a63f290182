// CodePages: the Unicode characters of the single-byte code pages that documents name for their bytes (the
// Windows pages 874 and 1250 to 1258, the DOS pages 437, 850, 852 and 866, and the Mac page 10000), and
// the code page of each font character set of an RTF font table. Tables of our own, no system converter.
//
//   char32_t u = codePageCharacter(1250, 0x9A);   // U+0161, "š"
//   int32_t page = charsetCodePage(204);           // 1251, Cyrillic
#pragma once

#include <cstdint>

// The code page of a document that names none.
constexpr int32_t kDefaultCodePage = 1252;

bool isKnownCodePage(int32_t codePage);

// The character of a byte in a code page: bytes below 0x80 are ASCII in every page; U+FFFD for a byte the
// page leaves undefined. A code page without a table here is read as the default one.
char32_t codePageCharacter(int32_t codePage, unsigned char byte);

// The code page of an RTF font character set (\fcharsetN); 0 for the ANSI and default sets (the
// document's own page is meant) and for sets without a single-byte table here (the double-byte East Asian
// ones).
int32_t charsetCodePage(int32_t charset);
