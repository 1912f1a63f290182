#include "console/ConsoleStreams.h"

#include <cstdarg>
#include <cstdio>

#include "core/SystemUtilsConsole.h"
#include "platform/Console.h"

namespace {

class StandardConsole : public ConsoleStreams {};

} // namespace

ConsoleStreams& ConsoleStreams::standard() {
    static StandardConsole console;
    return console;
}

void ConsoleStreams::write(std::string_view text) {
    // Others may have printed through the C library's buffer: theirs goes first.
    std::fflush(stdout);
    Platform::writeConsole(Platform::StandardStream::Output, text);
}

void ConsoleStreams::writeColoured(bool colour, const char* text) {
    std::fflush(stdout);
    kutils_cprint(colour, text);
}

uint32_t ConsoleStreams::readLine(std::string& line, bool echo) {
    return Platform::readConsoleLine(line, echo);
}

void ConsoleStreams::closeInput() {
    Platform::closeConsoleInput();
}

bool ConsoleStreams::getSize(int& columns, int& rows) {
    return KUtils::getConsoleSize(columns, rows);
}

void ConsoleStreams::print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length > 0) {
        std::string text(static_cast<size_t>(length), '\0');
        std::vsnprintf(text.data(), text.size() + 1, format, args);
        write(text);
    }
    va_end(args);
}
