// Error chains: how an operation that can fail tells its caller why. A chain is a handle
// (KUtils::ErrorRecord*, null = success) to a linked list of records, newest first; each layer that passes
// a failure upwards puts its own record in front of the cause. Also the texts of Windows error codes and
// C run-time error numbers that messages embed.
//
//   KUtils::ErrorRecord* error = nullptr;
//   if (stream.open(&error, path) < 0) {
//       KUtils::pushError(error, "Installer::openLog", -1, "cannot open log %s", path);
//       PString* text = KUtils::getErrorText(error);   // "[Installer::openLog] -1: cannot ... | [...] 2: ..."
//       ...
//       KUtils::releaseError(error);
//   }
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/PString.h"

namespace KUtils {

// One record of a chain. Counted without atomics: a chain belongs to one thread at a time.
struct ErrorRecord {
    static constexpr size_t kMessageSize = 512;

    const char* source;          // static text naming the reporting operation ("Class::method"), or null
    char message[kMessageSize];  // at most 510 characters, empty when no format was given
    int32_t code;                // -1 plain failure, -2, -3 ... to tell failures apart, or a system code
    ErrorRecord* next;           // the cause, null at the end
    void (*releaseFunction)(void* block);
    uint32_t refCount;
};

// A new chain of one record in `out` (which should be empty: what it held is not released).
// Returns the new head; when the record cannot be allocated, `out` is left as it was.
[[gnu::format(printf, 4, 5)]] ErrorRecord* makeError(ErrorRecord*& out, const char* source, int32_t code,
                                                     const char* format, ...);
ErrorRecord* makeErrorV(ErrorRecord*& out, const char* source, int32_t code, const char* format, va_list args);

// The chain {code 1, no source, no text} in `out`: the run stops quietly with its result already stored.
ErrorRecord* makeStopChain(ErrorRecord*& out);

// Moves the cause chain into `out` (cause becomes null) and puts a new record in front of it.
[[gnu::format(printf, 5, 6)]] ErrorRecord* wrapError(ErrorRecord*& out, ErrorRecord*& cause, const char* source,
                                                     int32_t code, const char* format, ...);
ErrorRecord* wrapErrorV(ErrorRecord*& out, ErrorRecord*& cause, const char* source, int32_t code,
                        const char* format, va_list args);

// Puts a new record in front of the chain the handle holds, in place.
[[gnu::format(printf, 4, 5)]] ErrorRecord* pushError(ErrorRecord*& chain, const char* source, int32_t code,
                                                     const char* format, ...);
ErrorRecord* pushErrorV(ErrorRecord*& chain, const char* source, int32_t code, const char* format, va_list args);

// Code of the record at `index` (0 = the head); 0 for an empty or shorter chain.
int32_t getErrorCode(const ErrorRecord* chain, int index = 0);

// The whole chain on one line, records joined by " | ", each "[source] code: message" (source and
// message only when present); "No error" for an empty chain. A new text in `out`, also returned.
PString*& getErrorText(const ErrorRecord* chain, PString*& out);
PString* getErrorText(const ErrorRecord* chain);
// The same text as a string, for messages that embed it.
std::string getErrorString(const ErrorRecord* chain);
// What a person reads of a chain: the messages alone, head first, joined by ": " ("Error opening file:
// Access is denied."); empty messages are left out, "No error" for an empty chain.
std::string getErrorMessages(const ErrorRecord* chain);

// The same text written into a buffer of `size` bytes, cut at a record fragment that does not fit whole;
// always terminated when size >= 1. Returns the length written.
size_t formatErrorChain(const ErrorRecord* chain, char* buffer, size_t size);

// Copy-assignment of handles: the target's chain is released, the source's head counted once more.
void assignError(ErrorRecord*& target, ErrorRecord* source);

// Drops one holder of the head; a record whose count reaches 0 releases its cause the same way and is
// freed. The handle becomes null.
void releaseError(ErrorRecord*& chain);
void releaseErrorRecord(ErrorRecord* record);

// "(code) " followed by the system's English text for a Windows error code (the prefix alone when there
// is none); a null handle for code 0.
PString*& getWin32ErrorText(PString*& out, uint32_t code);
PString* getWin32ErrorText(uint32_t code);
PString*& getLastErrorText(PString*& out, uint32_t code);
PString* getLastErrorText(uint32_t code);

// "(number) " followed by the C run time's text for the error number (the prefix alone for 0).
PString*& getErrnoText(PString*& out, int errorNumber);
PString* getErrnoText(int errorNumber);

} // namespace KUtils
