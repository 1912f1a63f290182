// The text style of a document control (its Details): whether the document is written in the
// installer's markup, how headings and paragraphs are aligned, and the point size of its text. Items are
// separated by ';', each split at its first '=' into a key and a value; keys ignore case.
//
//   const TextStyle style = parseTextStyle("TarvoMarkdown;font-size=+2;TAlign=justify", 9);
//   // style.markdown, style.fontSize == 11, style.textAlignment == TextStyle::kJustify
#pragma once

#include <cstdint>

struct TextStyle {
    enum Alignment : uint8_t { kNone = 0, kLeft = 1, kRight = 2, kCenter = 3, kJustify = 4 };

    bool markdown = false;            // "TarvoMarkdown", with or without a value
    uint8_t headingAlignment = kNone; // "HAlign": left, right, center or justify, ignoring case
    uint8_t textAlignment = kNone;    // "TAlign", the same words
    int32_t fontSize = 0;             // "font-size", points; 0 when none is given
};

// `referencePointSize` is what a relative "font-size" ("+2", "-1") counts from. A later item overrides
// an earlier one; an item without a value, an unknown word or an absolute size that is not a whole
// decimal number changes nothing. A relative size that does not read counts 0 ("+x" is the reference).
TextStyle parseTextStyle(const char* text, int32_t referencePointSize);
