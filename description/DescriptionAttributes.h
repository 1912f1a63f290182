// Small readers shared by the dialog, field, static element, button, trigger and theme readers of the
// installation description: attribute lookup with the name compared without regard to ASCII case,
// keyword comparison, the lenient and strict number forms the description uses, alignments, font
// weights, and the bounded copy into the fixed text arrays of the model's records.
//
//   const char* width = findAttribute(document, node, "w");     // "W='300'" is found too
//   int32_t value = width ? leadingInteger(width) : 760;
//   copyText(record.name, document.tags[node].name);           // cut to the array's size minus one
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class PXML;
class PConsole;

// The value of an element's attribute whose name equals `name` without regard to ASCII case (the last
// one when several do); null when there is none or the node does not exist.
const char* findAttribute(const PXML& document, int32_t node, const char* name);

// ASCII case-insensitive comparisons; a null text equals nothing (and begins with nothing).
bool equalsNoCase(const char* a, const char* b);
bool startsWithNoCase(const char* text, const char* prefix);

// The leading decimal integer of a text (blanks, an optional sign, digits up to the first other byte,
// held within 32 bits); 0 when the text does not begin with a number ("12px" is 12).
int32_t leadingInteger(const char* text);
// An attribute as a leading integer, or `absent` when the element has no such attribute.
int32_t integerAttribute(const PXML& document, int32_t node, const char* name, int32_t absent);

// The font size of an element: -1 when absent; the strict number (an optional sign and decimal digits,
// the whole text, 32 bits) when it reads; otherwise -1 after "WARNING: Failed parsing value of FontSize
// (integer expected, got: ...)" on the log (null: nothing printed).
int32_t readFontSize(const PXML& document, int32_t node, PConsole* log);

// Font weights of the description's texts.
inline constexpr uint32_t kFontWeightDefault = 0;
inline constexpr uint32_t kFontWeightNormal = 1;
inline constexpr uint32_t kFontWeightLight = 2;
inline constexpr uint32_t kFontWeightBold = 3;
// "Normal", "Light", "Bold", compared exactly (case-sensitive); anything else, or no text, 0.
uint32_t parseFontWeight(const char* text);

// Alignment codes of an element's layout.
inline constexpr uint32_t kAlignNone = 0;
inline constexpr uint32_t kAlignLeft = 20;
inline constexpr uint32_t kAlignTop = 21;
inline constexpr uint32_t kAlignCentre = 22;
inline constexpr uint32_t kAlignRight = 23;
inline constexpr uint32_t kAlignBottom = 24;
// "left", "right" and (unless `withCentre` is false, as for buttons) "center", case ignored; else 0.
uint32_t parseHorizontalAlignment(const char* text, bool withCentre);
// "top", "bottom" and (unless `withCentre` is false) "center", case ignored; else 0.
uint32_t parseVerticalAlignment(const char* text, bool withCentre);

// Copies at most size - 1 bytes of `source` (null: nothing) and terminates; size must be at least 1.
void copyText(char* target, size_t size, const char* source);
template <size_t N>
void copyText(char (&target)[N], const char* source) {
    copyText(target, N, source);
}

// The same, never copying more than `limit` characters.
void copyTextLimited(char* target, size_t size, const char* source, size_t limit);

// print on a log console that may be null.
[[gnu::format(printf, 2, 3)]] void logLine(PConsole* log, const char* format, ...);
