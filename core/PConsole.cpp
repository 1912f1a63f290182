#include "core/PConsole.h"

#include "core/PStringBuilder.h"
#include "platform/LocalTime.h"
#include "platform/Threads.h"

namespace {

constexpr size_t kPrefixSize = 1024;
constexpr size_t kMessageBufferSize = 1024;
constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

PConsole::~PConsole() = default;

KUtils::ErrorRecord* PConsole::open(KUtils::ErrorRecord*&, const char*, uint32_t) {
    return nullptr;
}

KUtils::ErrorRecord* PConsole::close(KUtils::ErrorRecord*&) {
    return nullptr;
}

bool PConsole::isOpen() const {
    return false;
}

void PConsole::print(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    emitLine(nullptr, format, arguments);
    va_end(arguments);
}

void PConsole::printV(const char* format, va_list arguments) {
    emitLine(nullptr, format, arguments);
}

void PConsole::alert(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    emitLine("*** ALERT! ", format, arguments);
    va_end(arguments);
}

void PConsole::emitLine(const char* lead, const char* format, va_list arguments) {
    if (!enabled)
        return;
    char local[kMessageBufferSize];
    PStringBuilder message(local, sizeof local, 0);
    if (lead)
        message.append(lead);
    if (format)
        message.appendFormatV(format, arguments);

    char prefixBuffer[kPrefixSize];
    PStringBuilder prefix(prefixBuffer, sizeof prefixBuffer, 0);
    if (prefixFlags & kPrefixLineNumber)
        prefix.appendFormat("%4i:  ", lineCounter++);
    if (prefixFlags & kPrefixThreadId)
        prefix.appendFormat("[TID:0x%08X] ", static_cast<unsigned>(Platform::getCurrentThreadId()));
    if (prefixFlags & kPrefixTimestamp) {
        Platform::LocalTime now;
        if (Platform::getLocalTime(now) && now.month >= 1 && now.month <= 12)
            prefix.appendFormat("[%i/%s/%i|%02i:%02i:%02i]", now.year, kMonthNames[now.month - 1], now.day,
                                now.hour, now.minute, now.second);
        prefix.append("    ");
    }
    write(prefix.getText() ? prefix.getText() : "", static_cast<size_t>(prefix.getLength()));
    const char* text = message.getText();
    write(text ? text : "", static_cast<size_t>(message.getLength()));
    write("\r\n", 2);
}
