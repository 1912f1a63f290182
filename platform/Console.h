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

// Where a program that was started without a console (a Windows program started from the desktop or by
// another windowed program) takes one for its text modes from.
enum class ConsoleSource {
    Parent,      // only the console of the process that started it; none when that one has none
    ParentOrOwn, // that one, else a new console window of its own
};

// Gives standard input, output and error that lead nowhere the console of `source`; a stream that already
// leads somewhere (a console, or the file or pipe a script redirected it to) keeps where it leads. What
// goes through writeConsole and readConsoleLine follows; the C library's stdin, stdout and stderr, bound
// when the process started, do not. Does nothing when every stream leads somewhere, which on POSIX is
// always so. False when a stream still leads nowhere (no console to take), the others being connected.
bool connectConsole(ConsoleSource source);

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
