// Small text helpers of the variable store: bounded copies into callers' buffers and the path clean-up
// that stored values get unless their variable is verbatim.
//
//   char value[8];
//   copyTextCut(value, sizeof value, "C:\\Program Files");   // "C:\\Prog", always terminated
//   cleanSeparatorRuns(path);                                // "C:\\\\a//b" -> "C:\\a/b"
#pragma once

#include <cstddef>
#include <cstdint>

// Copies at most size - 1 bytes of a text (null: the empty text) and a NUL. Nothing for a null buffer
// or a size below 1. Returns the bytes copied.
size_t copyTextCut(char* buffer, int64_t size, const char* text);
// The same for the first `length` bytes of a text.
size_t copyBytesCut(char* buffer, int64_t size, const char* bytes, size_t length);

// Collapses every run of '/' and '\' to its first character, in place. A text that begins with two
// separators keeps the first of them and collapses from the second on, so a network path keeps its two
// leading separators. Returns the number of bytes removed.
size_t cleanSeparatorRuns(char* text);

// True when a text begins with `prefix` (both non-null).
bool startsWith(const char* text, const char* prefix);
