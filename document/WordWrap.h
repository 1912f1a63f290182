// Word wrap of the RTF reader's console text: each line (cut at line feeds) is laid out in lines of a
// given width, words that do not fit moving to the next line and full lines justified with blanks.
//
//   HeapText wrapped;
//   if (!wordWrap(text, 78, wrapped)) { /* allocation failed */ }
#pragma once

#include <cstdint>
#include <string_view>

#include "document/HeapText.h"

// Lays `text` out in lines of at most `width` columns (at least 1) into `out`, which starts with room for
// 1.5 times the text and grows as needed; every output line ends in a line feed. A run of blanks (space,
// TAB) or non-blanks is never split; a run wider than the width gets a line of its own. A TAB is 8
// columns wide, any other character (one to four bytes of UTF-8) one. False when the output cannot be
// allocated.
bool wordWrap(std::string_view text, int32_t width, HeapText& out);
