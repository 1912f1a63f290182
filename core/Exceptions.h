// The program's exceptions, each carrying one printf-formatted message, for failures where no error
// chain can be returned. They are thrown by value and caught by reference; a handler for GenericError
// also receives InstallerError and NonFatalError.
//
//   throw InstallerError("ERROR: Opening action file (%s)", path);
//   ...
//   catch (const GenericError& error) { log(error.getMessage()); }
#pragma once

#include <cstdarg>
#include <cstddef>

namespace KUtils {

// Failures inside the utility layer (memory for the thread manager's blocks). Message cut to 1023.
class ExceptionMsg {
public:
    static constexpr size_t kMessageSize = 1024;

    [[gnu::format(printf, 2, 3)]] explicit ExceptionMsg(const char* format, ...);
    ExceptionMsg(const ExceptionMsg& other);
    ExceptionMsg& operator=(const ExceptionMsg& other);
    virtual ~ExceptionMsg();
    virtual const char* getMessage() const;

protected:
    char message[kMessageSize];
};

} // namespace KUtils

// Failures of the installer layer. Message cut to 4095 characters.
class GenericError {
public:
    static constexpr size_t kMessageSize = 4096;

    [[gnu::format(printf, 2, 3)]] explicit GenericError(const char* format, ...);
    GenericError(const GenericError& other);
    GenericError& operator=(const GenericError& other);
    virtual ~GenericError();
    virtual const char* getMessage() const;

protected:
    GenericError() noexcept;
    void formatMessage(const char* format, va_list args);

    char message[kMessageSize];
};

// A failed installer step; the installation stops.
class InstallerError : public GenericError {
public:
    [[gnu::format(printf, 2, 3)]] explicit InstallerError(const char* format, ...);
    InstallerError(const InstallerError& other) = default;
    InstallerError& operator=(const InstallerError& other) = default;
    ~InstallerError() override;
};

// A failure after which the installation goes on.
class NonFatalError : public GenericError {
public:
    [[gnu::format(printf, 2, 3)]] explicit NonFatalError(const char* format, ...);
    NonFatalError(const NonFatalError& other) = default;
    NonFatalError& operator=(const NonFatalError& other) = default;
    ~NonFatalError() override;
};
