// A log console that keeps the installer's messages as lines, for the description check, which reads
// what the installer's own readers say about a description.
#pragma once

#include <string>
#include <vector>

#include "core/PConsole.h"

namespace Pack {

class CapturedLog : public PConsole {
public:
    CapturedLog() { prefixFlags = 0; }
    void write(const char* bytes, size_t length) override { text_.append(bytes, length); }
    // The lines written so far (without their line ends); the log is emptied.
    std::vector<std::string> takeLines();

private:
    std::string text_;
};

} // namespace Pack
