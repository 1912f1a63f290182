// ConsoleStreams: the console as the console interface and its interactive input provider use it: writing
// to standard output (plain, or with colour sequences through the utility layer's colour printer), reading
// a line of standard input with or without echo, closing the input on a cancel, and the window's size.
// The interface and the provider are handed one; tests hand them a scripted one that records what is
// written and answers from a list of lines.
//
//   ConsoleStreams& console = ConsoleStreams::standard();
//   console.print("Enter your choice [1-%d]: ", count);
//   std::string answer;
//   if (console.readLine(answer, true) != 0) ...   // the input ended or was closed
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class ConsoleStreams {
public:
    virtual ~ConsoleStreams() = default;

    // The process's own console.
    static ConsoleStreams& standard();

    // Writes UTF-8 text, shown in the console's own encoding (platform/Console.h); what was written is on
    // the console when this returns.
    virtual void write(std::string_view text);
    // Writes a text whose ANSI colour sequences become console colours (`colour` set) or are removed.
    virtual void writeColoured(bool colour, const char* text);
    // One line without its line end; 0, or non-zero when the input has ended or was closed.
    virtual uint32_t readLine(std::string& line, bool echo);
    // Makes a pending read and every later one end as at the end of the input.
    virtual void closeInput();
    // Columns and rows of the console window; false when standard output is no console.
    virtual bool getSize(int& columns, int& rows);

    [[gnu::format(printf, 2, 3)]] void print(const char* format, ...);

protected:
    ConsoleStreams() = default;
};
