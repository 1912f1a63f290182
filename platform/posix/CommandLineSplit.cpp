/*
 * Splits a command line in two passes over one index: the program name is read first under its own
 * simpler quoting, then a loop collects one argument per round from where the name ended. A
 * non-empty line gives at least one element, which is empty when the line starts with a blank.
 */
#include "platform/posix/CommandLineSplit.h"

namespace Platform {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The program name: up to the first blank outside quotes; quotes are dropped.
size_t readProgramName(std::string_view line, std::string& name) {
    size_t i = 0;
    bool quoted = false;
    for (; i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && isBlank(line[i]))
            break;
        name += line[i];
    }
    return i;
}

} // namespace

std::vector<std::string> splitWindowsCommandLine(std::string_view line) {
    std::vector<std::string> arguments;
    if (line.empty())
        return arguments;
    std::string program;
    size_t i = readProgramName(line, program);
    arguments.push_back(std::move(program));

    for (;;) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        // Checked after the blanks are skipped, so trailing blanks add no empty argument, while a
        // quoted "" still does.
        if (i >= line.size())
            break;
        std::string argument;
        bool quoted = false;
        while (i < line.size() && (quoted || !isBlank(line[i]))) {
            if (line[i] == '\\') {
                size_t backslashes = 0;
                while (i < line.size() && line[i] == '\\') {
                    ++backslashes;
                    ++i;
                }
                // Three backslashes and a quote give one backslash and a literal quote. After an
                // even run the quote is not consumed here; the next round treats it as a
                // delimiter.
                if (i < line.size() && line[i] == '"') {
                    argument.append(backslashes / 2, '\\');
                    if (backslashes % 2 == 1) {
                        argument += '"';
                        ++i;
                    }
                } else {
                    argument.append(backslashes, '\\');
                }
                continue;
            }
            if (line[i] == '"') {
                // The quoted stretch stays open after a doubled quote: "a""b" yields a"b as one
                // argument.
                if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    argument += '"';
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            argument += line[i++];
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

} // namespace Platform
