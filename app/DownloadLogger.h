// DownloadLogger: where the lines of a material-library download go, by their codes. Codes below 30000 are
// shown in the interface's running text; a line also reaches the debug log when the debug level is at
// least its class (1 for codes below 10000, 2 below 20000, 3 below 30000, 4 from 30000), and lines of
// class 4 go nowhere else.
//
//   DownloadLogger logger(ui, debugLog, debugLevel);
//   logger.log(20000, "Downloading material library started");
#pragma once

#include <cstdarg>
#include <cstdint>

#include "core/PStringBuilder.h"

class InstallerUI;
class PConsole;

class DownloadLogger {
public:
    DownloadLogger(InstallerUI* ui, PConsole* debugLog, int32_t debugLevel)
        : ui_(ui), debugLog_(debugLog), debugLevel_(debugLevel) {}

    [[gnu::format(printf, 3, 4)]] void log(int32_t code, const char* format, ...);
    void logV(int32_t code, const char* format, va_list args);
    // Shows what the interface buffered (appendRunningText without text, posted).
    void post();
    // Frees the formatting buffer.
    void releaseBuffer() { builder_.clear(); }

    InstallerUI* ui() const { return ui_; }

private:
    InstallerUI* ui_;
    PConsole* debugLog_;
    int32_t debugLevel_;
    PStringBuilder builder_{1024, 0.0f};
};
