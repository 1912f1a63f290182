#include "platform/win32/Text.h"

#include "platform/ErrorCodes.h"

#include <windows.h>

namespace Platform::Win32 {

std::wstring widen(std::string_view utf8) {
    if (utf8.empty())
        return {};
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

std::string narrow(std::wstring_view utf16) {
    if (utf16.empty())
        return {};
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                             nullptr, nullptr);
    std::string text(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), text.data(), length, nullptr,
                          nullptr);
    return text;
}

std::wstring withoutExtendedPrefix(std::wstring_view path) {
    if (path.starts_with(L"\\\\?\\UNC\\"))
        return L"\\\\" + std::wstring(path.substr(8));
    if (path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\"))
        return std::wstring(path.substr(4));
    return std::wstring(path);
}

namespace {

uint32_t fullWidePath(std::string_view path, std::wstring& out) {
    if (path.empty())
        return kErrorPathNotFound;
    std::wstring wide = withoutExtendedPrefix(widen(path));
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    // A name may hold none of these (the ':' of a drive and the '?' of "\\?\" are gone by now, save the
    // drive's own colon).
    for (size_t i = 0; i < wide.size(); ++i) {
        const wchar_t c = wide[i];
        if (c < 32 || c == L'<' || c == L'>' || c == L'"' || c == L'|' || c == L'?' || c == L'*' ||
            (c == L':' && i != 1))
            return kErrorInvalidName;
    }
    DWORD length = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return ::GetLastError();
    out.assign(length, L'\0');
    length = ::GetFullPathNameW(wide.c_str(), length, out.data(), nullptr);
    if (length == 0)
        return ::GetLastError();
    out.resize(length);
    return kErrorSuccess;
}

} // namespace

uint32_t extendedPath(std::string_view path, std::wstring& out) {
    std::wstring full;
    if (uint32_t error = fullWidePath(path, full))
        return error;
    if (full.starts_with(L"\\\\"))
        out = L"\\\\?\\UNC\\" + full.substr(2);
    else
        out = L"\\\\?\\" + full;
    return kErrorSuccess;
}

uint32_t fullPath(std::string_view path, std::string& out) {
    std::wstring full;
    if (uint32_t error = fullWidePath(path, full))
        return error;
    out = narrow(full);
    return kErrorSuccess;
}

} // namespace Platform::Win32
