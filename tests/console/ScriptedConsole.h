// A console for the console interface's tests: it records what is written (colour sequences rendered as
// for a file: removed, unless the test asks for a terminal) and answers reads from a list of lines; past
// the list, or once closed, the input has ended. The window size is the test's to choose.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "console/ConsoleStreams.h"
#include "core/SystemUtilsConsole.h"

class ScriptedConsole : public ConsoleStreams {
public:
    explicit ScriptedConsole(std::vector<std::string> lines = {}) : lines_(lines.begin(), lines.end()) {}

    void write(std::string_view text) override { out.append(text); }
    void writeColoured(bool colour, const char* text) override {
        out += KUtils::renderConsoleText(text ? text : "", colour && terminal);
    }
    uint32_t readLine(std::string& line, bool echo) override {
        ++reads;
        echoes.push_back(echo);
        if (closed || lines_.empty())
            return 38;
        line = lines_.front();
        lines_.pop_front();
        return 0;
    }
    void closeInput() override { closed = true; }
    bool getSize(int& c, int& r) override {
        if (columns <= 0)
            return false;
        c = columns;
        r = rows;
        return true;
    }

    void answer(const std::string& line) { lines_.push_back(line); }

    std::string out;
    int reads = 0;
    std::vector<bool> echoes;
    bool closed = false;
    bool terminal = false;
    int columns = 0;  // 0: no console window
    int rows = 0;

private:
    std::deque<std::string> lines_;
};
