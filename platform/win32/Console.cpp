// The console through the Win32 console calls: its window's size, UTF-16 writes to a console (bytes to a
// file or pipe), and lines read with the console's own echo switched off for passwords.
#include "platform/Console.h"

#include "platform/ErrorCodes.h"
#include "platform/win32/Text.h"

#include <windows.h>

#include <atomic>

namespace Platform {

namespace {

std::atomic<bool> inputClosed{false};

DWORD standardHandleOf(StandardStream stream) {
    return stream == StandardStream::Input ? STD_INPUT_HANDLE
           : stream == StandardStream::Output ? STD_OUTPUT_HANDLE
                                              : STD_ERROR_HANDLE;
}

bool isConsoleHandle(HANDLE handle) {
    DWORD mode = 0;
    return handle && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

} // namespace

bool isTerminal(StandardStream stream) {
    return isConsoleHandle(::GetStdHandle(standardHandleOf(stream)));
}

bool getConsoleSize(int& columns, int& rows) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!::GetConsoleScreenBufferInfo(::GetStdHandle(STD_OUTPUT_HANDLE), &info))
        return false;
    columns = info.srWindow.Right - info.srWindow.Left + 1;
    rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    return columns > 0 && rows > 0;
}

uint32_t writeConsole(StandardStream stream, std::string_view bytes) {
    if (stream == StandardStream::Input)
        return kErrorInvalidParameter;
    HANDLE handle = ::GetStdHandle(standardHandleOf(stream));
    if (!handle || handle == INVALID_HANDLE_VALUE)
        return kErrorInvalidHandle;
    if (isConsoleHandle(handle)) {
        // The console shows UTF-16; its virtual-terminal mode takes the colour sequences where it has one.
        DWORD mode = 0;
        ::GetConsoleMode(handle, &mode);
        ::SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
        const std::wstring wide = Win32::widen(bytes);
        size_t done = 0;
        while (done < wide.size()) {
            DWORD written = 0;
            if (!::WriteConsoleW(handle, wide.data() + done, static_cast<DWORD>(wide.size() - done), &written, nullptr))
                return ::GetLastError();
            done += written;
        }
        return kErrorSuccess;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        if (!::WriteFile(handle, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written, nullptr))
            return ::GetLastError();
        done += written;
    }
    return kErrorSuccess;
}

uint32_t readConsoleLine(std::string& lineOut, bool echo) {
    if (inputClosed)
        return kErrorHandleEof;
    HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    if (!input || input == INVALID_HANDLE_VALUE)
        return kErrorHandleEof;
    std::string line;
    bool any = false;
    if (isConsoleHandle(input)) {
        DWORD mode = 0;
        ::GetConsoleMode(input, &mode);
        if (!echo)
            ::SetConsoleMode(input, mode & ~ENABLE_ECHO_INPUT);
        std::wstring wide;
        for (;;) {
            // Waits in slices, so that closing the input ends a read that is waiting.
            if (::WaitForSingleObject(input, 100) == WAIT_TIMEOUT) {
                if (inputClosed)
                    break;
                continue;
            }
            wchar_t unit = 0;
            DWORD got = 0;
            if (!::ReadConsoleW(input, &unit, 1, &got, nullptr) || got == 0)
                break;
            any = true;
            if (unit == L'\n')
                break;
            if (unit != L'\r')
                wide += unit;
        }
        if (!echo) {
            ::SetConsoleMode(input, mode);
            writeConsole(StandardStream::Output, "\r\n");
        }
        line = Win32::narrow(wide);
    } else {
        for (;;) {
            char c = 0;
            DWORD got = 0;
            if (inputClosed || !::ReadFile(input, &c, 1, &got, nullptr) || got == 0)
                break;
            any = true;
            if (c == '\n')
                break;
            line += c;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    }
    if (!any || (inputClosed && line.empty()))
        return kErrorHandleEof;
    lineOut = std::move(line);
    return kErrorSuccess;
}

void closeConsoleInput() {
    inputClosed = true;
}

} // namespace Platform
