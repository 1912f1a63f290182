// PConsole: the system's log sink. print and alert format a printf-style message and emit it as one line:
// the prefixes the flags ask for (line number "%4i:  ", thread id "[TID:0x%08X] ", local time
// "[2024/Mar/5|09:07:03]    ", always in that order), the message as it is, then CR LF, as three calls of
// the kind's write. A sink whose enabled flag is clear writes nothing; the line counter advances with
// every line while the line-number prefix is on, whether or not anything is open. PFileConsole is the
// kind that writes a file.
//
//   PFileConsole log;
//   KUtils::ErrorRecord* error = nullptr;
//   log.open(error, "C:\\Temp\\installer_debug.log", 0);
//   log.print("Installer build: %s", revision);
#pragma once

#include <cstdarg>
#include <cstdint>

#include "core/ErrorChain.h"

class PConsole {
public:
    // Prefix flags.
    static constexpr uint32_t kPrefixLineNumber = 1;
    static constexpr uint32_t kPrefixTimestamp = 2;
    static constexpr uint32_t kPrefixThreadId = 4;

    int32_t lineCounter = 0;
    bool enabled = true;
    uint32_t prefixFlags = kPrefixLineNumber | kPrefixTimestamp;

    PConsole() = default;
    PConsole(const PConsole&) = delete;
    PConsole& operator=(const PConsole&) = delete;
    virtual ~PConsole();

    // Here: succeed and do nothing.
    virtual KUtils::ErrorRecord* open(KUtils::ErrorRecord*& errorOut, const char* fileName, uint32_t mode);
    virtual KUtils::ErrorRecord* close(KUtils::ErrorRecord*& errorOut);
    // Hands bytes to the sink's target; failures are the sink's own business.
    virtual void write(const char* bytes, size_t length) = 0;
    // True when the sink has a target open; here: false.
    virtual bool isOpen() const;
    // How many writes did not reach the target whole, since the sink was made; here: 0. A writer whose
    // lines must not be lost (the action log) compares it before and after a line.
    virtual uint64_t failedWriteCount() const { return 0; }

    [[gnu::format(printf, 2, 3)]] void print(const char* format, ...);
    // As print, with "*** ALERT! " in front of the message.
    [[gnu::format(printf, 2, 3)]] void alert(const char* format, ...);
    void printV(const char* format, va_list arguments);

private:
    void emitLine(const char* lead, const char* format, va_list arguments);
};
