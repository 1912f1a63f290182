// Utf8Text: the UTF-8 helpers the document readers need: one code point written as UTF-8, the length of a
// well-formed sequence at the start of a text (so that bytes of another encoding are told from UTF-8),
// and the bytes that continue a character (they take no column of their own on a console).
//
//   char bytes[4];
//   const int length = encodeUtf8(U'\u20AC', bytes);          // 3: E2 82 AC
//   const size_t next = utf8SequenceLength(text.substr(at));  // 0: not UTF-8 here
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Writes a code point as 1 to 4 bytes and returns their count; 0 for a surrogate or a value beyond U+10FFFF.
int encodeUtf8(char32_t codePoint, char (&bytes)[4]);

// The length (1 to 4) of the well-formed UTF-8 sequence that starts the text: an ASCII byte, or a lead
// byte with its continuations, neither overlong nor a surrogate nor beyond U+10FFFF. 0 otherwise (an
// empty text too).
size_t utf8SequenceLength(std::string_view text);

// A byte that continues a multi-byte sequence (10xxxxxx); it takes no column of its own.
inline bool isUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}
