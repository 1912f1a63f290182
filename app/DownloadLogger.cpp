/*
 * Formats each download line once and sends the text to the interface, the debug log or both,
 * depending on the class of its code.
 */
#include "app/DownloadLogger.h"

#include "core/PConsole.h"
#include "description/InstallerUI.h"

namespace {

int32_t messageClass(int32_t code) {
    if (code < 10000)
        return 1;
    if (code < 20000)
        return 2;
    return code < 30000 ? 3 : 4;
}

} // namespace

void DownloadLogger::log(int32_t code, const char* format, ...) {
    va_list args;
    va_start(args, format);
    logV(code, format, args);
    va_end(args);
}

void DownloadLogger::logV(int32_t code, const char* format, va_list args) {
    const int32_t kind = messageClass(code);
    const bool toDebugLog = debugLog_ && debugLevel_ >= kind;
    // Class 4 has no other destination, so the formatting is skipped.
    if (kind == 4 && !toDebugLog)
        return;
    builder_.clear();
    builder_.appendFormatV(format, args);
    const char* text = builder_.getText() ? builder_.getText() : "";
    if (code <= 29999 && ui_)
        ui_->appendRunningText(text, false);
    // The text is passed as an argument because a percent sign in it, as in "50%", would otherwise
    // be read as a format.
    if (toDebugLog)
        debugLog_->print("%s", text);
}

void DownloadLogger::post() {
    if (ui_)
        ui_->appendRunningText(nullptr, true);
}
