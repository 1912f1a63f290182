// Names as `installer-pack` prints them: aliases, source names and paths come from packages and command
// lines, so a control character in one (a newline, an escape sequence) is shown as \xNN instead of
// reaching the terminal or forging a line of a listing.
//
//   output.err += "installer-pack: error: " + Pack::shown(error) + "\n";
//   error = "cannot extract " + Pack::quoted(alias) + ": ...";
#pragma once

#include <string>
#include <string_view>

namespace Pack {

// The text with every byte of a C0 or C1 control character, DEL and every byte of no valid UTF-8 sequence
// written as \xNN.
std::string shown(std::string_view text);

// The text shown, in double quotes.
std::string quoted(std::string_view text);

} // namespace Pack
