// The console of the process: whether a standard stream is a terminal, the size of the terminal window,
// writing bytes to standard output or error (ANSI colour sequences pass through to the terminal), and
// reading a line of input with or without echo (for passwords). Console input is read through this unit
// only, so that no other buffer holds part of it.
//
//   int columns = 0, rows = 0;
//   if (Platform::getConsoleSize(columns, rows)) ...
//   Platform::writeConsole(Platform::StandardStream::Output, "\x1b[0;31mError\x1b[0m\n");
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

enum class StandardStream { Input, Output, Error };

bool isTerminal(StandardStream stream);

// Columns and rows of the terminal window behind standard output; false, and the values untouched, when
// standard output is no terminal.
bool getConsoleSize(int& columns, int& rows);

// Writes all bytes (not to Input: 87). They are UTF-8 text, which reaches a console in its own encoding:
// the POSIX layer passes them unchanged (its terminals read UTF-8); the Windows layer writes the text's
// characters to a console whatever its code page. A stream that is no console gets the bytes unchanged.
uint32_t writeConsole(StandardStream stream, std::string_view bytes);

// Reads one line from standard input, without its line end (LF or CR LF). With echo off and a terminal
// behind standard input, the typed characters are not shown; the terminal is restored before returning.
// ERROR_HANDLE_EOF when the input ended before any character, or when the console input was closed.
uint32_t readConsoleLine(std::string& lineOut, bool echo);

// Closes the console input for the rest of the process: a read that is waiting returns within a tenth of a
// second, and every later one at once, as at the end of the input. Safe from any thread (the console
// control handler's included).
void closeConsoleInput();

} // namespace Platform
