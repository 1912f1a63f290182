#include "core/Exceptions.h"

#include <cstdio>
#include <cstring>

namespace {

// Formats into a fixed message field, cut to its size - 1 and always terminated; a null format or a
// format error leaves it empty.
void formatInto(char* message, size_t size, const char* format, va_list args) {
    message[0] = '\0';
    if (!format)
        return;
    if (std::vsnprintf(message, size, format, args) < 0)
        message[0] = '\0';
}

} // namespace

namespace KUtils {

ExceptionMsg::ExceptionMsg(const char* format, ...) {
    va_list args;
    va_start(args, format);
    formatInto(message, sizeof message, format, args);
    va_end(args);
}

ExceptionMsg::ExceptionMsg(const ExceptionMsg& other) {
    std::memcpy(message, other.message, sizeof message);
}

ExceptionMsg& ExceptionMsg::operator=(const ExceptionMsg& other) {
    if (this != &other)
        std::memcpy(message, other.message, sizeof message);
    return *this;
}

ExceptionMsg::~ExceptionMsg() = default;

const char* ExceptionMsg::getMessage() const {
    return message;
}

} // namespace KUtils

GenericError::GenericError() noexcept {
    message[0] = '\0';
}

GenericError::GenericError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    formatMessage(format, args);
    va_end(args);
}

GenericError::GenericError(const GenericError& other) {
    std::memcpy(message, other.message, sizeof message);
}

GenericError& GenericError::operator=(const GenericError& other) {
    if (this != &other)
        std::memcpy(message, other.message, sizeof message);
    return *this;
}

GenericError::~GenericError() = default;

const char* GenericError::getMessage() const {
    return message;
}

void GenericError::formatMessage(const char* format, va_list args) {
    formatInto(message, sizeof message, format, args);
}

InstallerError::InstallerError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    formatMessage(format, args);
    va_end(args);
}

InstallerError::~InstallerError() = default;

NonFatalError::NonFatalError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    formatMessage(format, args);
    va_end(args);
}

NonFatalError::~NonFatalError() = default;
