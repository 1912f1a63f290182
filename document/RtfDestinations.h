// RtfDestinations: the RTF control words that begin a destination, a group whose text does not belong to the
// document's running text (font, colour and style tables, document information, pictures, headers and
// footers, footnotes, comments, field instructions, bookmarks, list and revision tables and the like).
// Groups marked with \* are destinations as well; the RTF reader skips both.
//
//   if (isRtfDestination("fonttbl")) ...   // true
#pragma once

#include <string_view>

bool isRtfDestination(std::string_view word);
