/*
 * Turns text that carries colour sequences into what goes to standard output. A formatted message
 * is built whole, then rendered in one pass that either strips the sequences or rewrites those in
 * the table, and only the finished string is written. The table goes through Windows attribute
 * bits, so the colour that comes out can differ from the usual meaning of the sequence that went
 * in.
 */
#include "core/SystemUtilsConsole.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/PStringBuilder.h"
#include "platform/Console.h"

namespace KUtils {

namespace {

constexpr char kEscape = '\x1b';
constexpr size_t kLongestSequence = 64;
constexpr int kResetAttributes = -1;

// The colour table: a sequence and the Windows console text attribute it sets (bit 0 blue, 1 green,
// 2 red, 3 bright).
struct ColourRow {
    std::string_view sequence;
    int attributes;
};

constexpr ColourRow kColourTable[] = {
    {"\x1b[0;31m", 4},
    {"\x1b[0;32m", 2},
    {"\x1b[0;33m", 6},
    {"\x1b[0;34m", 3},
    {"\x1b[1;34m", 11},
    {"\x1b[0;35m", 5},
    {"\x1b[0m", kResetAttributes},
};

// The terminal's sequence for a console text attribute.
std::string terminalSequence(int attributes) {
    if (attributes == kResetAttributes)
        return "\x1b[0m";
    // Red and blue swap places: the attribute has blue in bit 0 and red in bit 2, the terminal's
    // colour digit the reverse. Attribute 3 (green and blue) gives digit 6, and 11 adds the bright
    // bit, so it becomes ESC "[1;36m".
    const int colour = ((attributes & 4) ? 1 : 0) | ((attributes & 2) ? 2 : 0) | ((attributes & 1) ? 4 : 0);
    return std::string((attributes & 8) ? "\x1b[1;3" : "\x1b[0;3") + static_cast<char>('0' + colour) + "m";
}

std::string strippedText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != kEscape) {
            out += text[i];
            continue;
        }
        // No length limit applies here; an ESC with no "m" after it takes the rest of the text
        // with it.
        const size_t end = text.find('m', i);
        if (end == std::string_view::npos)
            break;
        i = end;
    }
    return out;
}

} // namespace

bool getConsoleSize(int& columns, int& rows) {
    return Platform::getConsoleSize(columns, rows);
}

std::string renderConsoleText(std::string_view text, bool colourTerminal) {
    if (!colourTerminal)
        return strippedText(text);
    std::string out;
    out.reserve(text.size() + 16);
    bool colourSet = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != kEscape) {
            out += text[i];
            continue;
        }
        size_t end = i;
        // Stops at the "m" or at the 64th byte, counting the ESC; an "m" in exactly that place
        // still completes the sequence.
        while (end < text.size() && text[end] != 'm' && end - i + 1 < kLongestSequence)
            ++end;
        if (end >= text.size())
            break; // cut off without its "m": dropped
        if (text[end] != 'm') {
            out += "kutils_cprint: Incorrect ESC length!\n";
            break;
        }
        const std::string_view sequence = text.substr(i, end - i + 1);
        for (const ColourRow& row : kColourTable) {
            if (row.sequence == sequence) {
                out += terminalSequence(row.attributes);
                // A sequence outside the table does not get here, so an earlier colour stays
                // marked for the final reset.
                colourSet = row.attributes != kResetAttributes;
                break;
            }
        }
        i = end;
    }
    if (colourSet)
        out += terminalSequence(kResetAttributes);
    return out;
}

void cprintf(bool colour, const char* format, ...) {
    char local[2048];
    PStringBuilder text(local, sizeof local, 0);
    va_list arguments;
    va_start(arguments, format);
    text.appendFormatV(format, arguments);
    va_end(arguments);
    kutils_cprint(colour, text.getText());
}

} // namespace KUtils

void kutils_cprint(bool colour, const char* text) {
    // Must come first: the rendering below takes a string_view, which cannot be built from null.
    if (!text || !*text)
        return;
    const bool toTerminal = colour && Platform::isTerminal(Platform::StandardStream::Output);
    const std::string rendered = KUtils::renderConsoleText(text, toTerminal);
    Platform::writeConsole(Platform::StandardStream::Output, rendered);
}
