// Console output of the utility layer: the size of the console window and printing with colours. The
// texts carry ANSI colour sequences (ESC "[0;31m" ... ESC "[0m"); kutils_cprint writes the ones of its
// table to a terminal and removes every sequence otherwise, so that redirected output stays plain.
//
//   KUtils::cprintf(useColour, "\x1b[0;31mERROR:\x1b[0m %s\n", message);
#pragma once

#include <string>
#include <string_view>

namespace KUtils {

// Columns and rows of the console window of standard output; false (values untouched) when standard
// output is no console.
bool getConsoleSize(int& columns, int& rows);

// What kutils_cprint writes for a text. With `colourTerminal`, the sequences of the colour table take the
// colours the Windows console gives them (0;31 red, 0;32 green, 0;33 yellow, 0;34 cyan, 1;34 bright cyan,
// 0;35 magenta, 0 reset), written as the terminal's sequences; others are dropped, and a colour still set
// at the end is reset; a sequence that reaches 64 bytes without its "m"
// ends the text with "kutils_cprint: Incorrect ESC length!\n". Without it, every sequence (ESC up to the
// next "m") is removed.
std::string renderConsoleText(std::string_view text, bool colourTerminal);

// printf-style: formats (any length) and prints through kutils_cprint.
[[gnu::format(printf, 2, 3)]] void cprintf(bool colour, const char* format, ...);

} // namespace KUtils

// Writes a text to standard output; `colour` asks for the colour sequences to take effect, which they do
// when standard output is a terminal. A null or empty text writes nothing.
void kutils_cprint(bool colour, const char* text);
