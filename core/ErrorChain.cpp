#include "core/ErrorChain.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/Memory.h"
#include "core/PStringBuilder.h"
#include "core/TextFunctions.h"
#include "platform/ErrorCodes.h"

namespace KUtils {

namespace {

// The message keeps at most 510 characters: the field is written with a limit of 511 bytes.
constexpr size_t kMessageLimit = ErrorRecord::kMessageSize - 1;

ErrorRecord* newRecord(const char* source, int32_t code, ErrorRecord* next, const char* format, va_list args) {
    void* block = memAlloc(sizeof(ErrorRecord));
    if (!block)
        return nullptr;
    ErrorRecord* record = new (block) ErrorRecord{};
    record->source = source;
    record->code = code;
    record->next = next;
    record->releaseFunction = memFree;
    record->refCount = 1;
    if (format && std::vsnprintf(record->message, kMessageLimit, format, args) < 0)
        record->message[0] = '\0';
    return record;
}

} // namespace

ErrorRecord* makeErrorV(ErrorRecord*& out, const char* source, int32_t code, const char* format, va_list args) {
    ErrorRecord* record = newRecord(source, code, nullptr, format, args);
    if (record)
        out = record;
    return record;
}

ErrorRecord* makeError(ErrorRecord*& out, const char* source, int32_t code, const char* format, ...) {
    va_list args;
    va_start(args, format);
    ErrorRecord* record = makeErrorV(out, source, code, format, args);
    va_end(args);
    return record;
}

ErrorRecord* makeStopChain(ErrorRecord*& out) { return makeError(out, nullptr, 1, "%s", ""); }

ErrorRecord* wrapErrorV(ErrorRecord*& out, ErrorRecord*& cause, const char* source, int32_t code,
                        const char* format, va_list args) {
    if (&out != &cause) {
        out = cause;
        cause = nullptr;
    }
    return pushErrorV(out, source, code, format, args);
}

ErrorRecord* wrapError(ErrorRecord*& out, ErrorRecord*& cause, const char* source, int32_t code,
                       const char* format, ...) {
    va_list args;
    va_start(args, format);
    ErrorRecord* record = wrapErrorV(out, cause, source, code, format, args);
    va_end(args);
    return record;
}

ErrorRecord* pushErrorV(ErrorRecord*& chain, const char* source, int32_t code, const char* format, va_list args) {
    ErrorRecord* record = newRecord(source, code, chain, format, args);
    if (record)
        chain = record;
    return record;
}

ErrorRecord* pushError(ErrorRecord*& chain, const char* source, int32_t code, const char* format, ...) {
    va_list args;
    va_start(args, format);
    ErrorRecord* record = pushErrorV(chain, source, code, format, args);
    va_end(args);
    return record;
}

int32_t getErrorCode(const ErrorRecord* chain, int index) {
    if (index < 0)
        return 0;
    for (; chain; chain = chain->next, --index)
        if (index == 0)
            return chain->code;
    return 0;
}

PString*& getErrorText(const ErrorRecord* chain, PString*& out) {
    out = nullptr;
    if (!chain)
        return PString::fromText(out, "No error");
    PStringBuilder text(128, 1.7f);
    for (const ErrorRecord* record = chain; record; record = record->next) {
        if (record != chain)
            text.append(" | ");
        if (record->source)
            text.append("[").append(record->source).append("] ");
        text.appendInt(record->code);
        if (record->message[0])
            text.append(": ").append(record->message);
    }
    return text.toString(out);
}

PString* getErrorText(const ErrorRecord* chain) {
    PString* out = nullptr;
    return getErrorText(chain, out);
}

std::string getErrorString(const ErrorRecord* chain) {
    PString* text = getErrorText(chain);
    std::string result = PString::text(text) ? PString::text(text) : "";
    PString::release(text);
    return result;
}

std::string getErrorMessages(const ErrorRecord* chain) {
    if (!chain)
        return "No error";
    std::string text;
    for (const ErrorRecord* record = chain; record; record = record->next) {
        if (!record->message[0])
            continue;
        if (!text.empty())
            text += ": ";
        text += record->message;
    }
    return text;
}

size_t formatErrorChain(const ErrorRecord* chain, char* buffer, size_t size) {
    if (!buffer || size < 1)
        return 0;
    if (!chain) {
        const int written = safeSnprintf(buffer, size, "%s", "No error");
        return written < 0 ? size - 1 : static_cast<size_t>(written);
    }
    size_t used = 0;
    buffer[0] = '\0';
    // Appends one fragment; a fragment that does not fit whole is taken back and ends the text.
    auto appendWhole = [&](const char* format, auto... args) {
        const int written = safeSnprintf(buffer + used, size - used, format, args...);
        if (written < 0) {
            buffer[used] = '\0';
            return false;
        }
        used += static_cast<size_t>(written);
        return true;
    };
    for (const ErrorRecord* record = chain; record; record = record->next) {
        if (size - used < 2)
            break;
        if (record != chain) {
            // The separator may be cut to what remains.
            const size_t separator = std::min<size_t>(3, size - used - 1);
            std::memcpy(buffer + used, " | ", separator);
            used += separator;
            buffer[used] = '\0';
        }
        if (record->source && !appendWhole("[%s] ", record->source))
            break;
        const bool whole = record->message[0] ? appendWhole("%d: %s", record->code, record->message)
                                              : appendWhole("%d", record->code);
        if (!whole)
            break;
    }
    return used;
}

void assignError(ErrorRecord*& target, ErrorRecord* source) {
    if (target == source)
        return;
    if (source)
        ++source->refCount;
    releaseError(target);
    target = source;
}

void releaseErrorRecord(ErrorRecord* record) {
    // Walks the chain instead of recursing, so that a long chain cannot exhaust the stack.
    while (record) {
        if (--record->refCount != 0)
            return;
        ErrorRecord* next = record->next;
        void (*release)(void*) = record->releaseFunction;
        record->~ErrorRecord();
        release(record);
        record = next;
    }
}

void releaseError(ErrorRecord*& chain) {
    ErrorRecord* head = chain;
    chain = nullptr;
    releaseErrorRecord(head);
}

PString*& getWin32ErrorText(PString*& out, uint32_t code) {
    out = nullptr;
    if (code == 0)
        return out;
    PStringBuilder text(64);
    text.appendFormat("(%lu) ", static_cast<unsigned long>(code));
    text.append(Platform::errorText(code));
    return text.toString(out);
}

PString* getWin32ErrorText(uint32_t code) {
    PString* out = nullptr;
    return getWin32ErrorText(out, code);
}

PString*& getLastErrorText(PString*& out, uint32_t code) {
    return getWin32ErrorText(out, code);
}

PString* getLastErrorText(uint32_t code) {
    return getWin32ErrorText(code);
}

PString*& getErrnoText(PString*& out, int errorNumber) {
    // The run-time text is taken into a 128-unit buffer, so it keeps at most 127 characters.
    constexpr size_t kRuntimeTextLimit = 127;
    out = nullptr;
    PStringBuilder text(64);
    text.appendFormat("(%i) ", errorNumber);
    if (errorNumber != 0)
        text.appendN(std::strerror(errorNumber), kRuntimeTextLimit);
    return text.toString(out);
}

PString* getErrnoText(int errorNumber) {
    PString* out = nullptr;
    return getErrnoText(out, errorNumber);
}

} // namespace KUtils
