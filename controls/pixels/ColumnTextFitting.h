// Shortening a text with "..." so that it fits a column of static text, measured in pixels by the
// caller's measure (a drawing context in the column's font): by path components (head and tail kept),
// by words, or by characters. Each bisection keeps the number of measurements logarithmic. The path and
// character shorteners need a width strictly below the limit, the word shortener one not above it.
// Texts are UTF-8; the character shortener never cuts inside a character.
//
//   std::string shown = shortenPath("C:\\one\\two\\three\\four", 120, [&](const std::string& t) {
//       return dc.GetTextExtent(wxString::FromUTF8(t)).x; });
#pragma once

#include <functional>
#include <string>

using TextWidth = std::function<int(const std::string&)>;

// Empty when nothing fits (or the text has fewer than 5 bytes).
std::string shortenChars(const std::string& text, int limit, const TextWidth& width);
// Head and tail components around "\...\"; by characters when the path has fewer than four components
// or not even one of each fits.
std::string shortenPath(const std::string& text, int limit, const TextWidth& width);
// Whole words followed by "..."; the first word with "..." when even that does not fit.
std::string shortenWords(const std::string& text, int limit, const TextWidth& width);
