// Shortcut files on Windows: shell links through the shell's IShellLinkW and IPersistFile (the run-as-
// administrator flag through IShellLinkDataList), Internet shortcuts as the small INI file the shell reads,
// and symbolic links by CreateSymbolicLinkW, checked afterwards because some systems answer success and
// make nothing.
#include "platform/Shortcuts.h"

#include "platform/ErrorCodes.h"
#include "platform/win32/ComError.h"
#include "platform/win32/Text.h"

#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <array>
#include <cstring>
#include <map>

namespace Platform {

namespace {

constexpr std::string_view kInternetSection = "[InternetShortcut]";
// Shortcut files are small; a larger one is no shortcut.
constexpr DWORD kMaximumShortcutSize = 1 << 20;

bool holdsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Releases a COM interface pointer at the end of its scope.
template <typename Interface>
class ComPointer {
public:
    ComPointer() = default;
    ~ComPointer() {
        if (pointer_)
            pointer_->Release();
    }
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;
    Interface* operator->() const { return pointer_; }
    Interface* get() const { return pointer_; }
    void** out() { return reinterpret_cast<void**>(&pointer_); }

private:
    Interface* pointer_ = nullptr;
};

// The full path of a shortcut to write, whose folder must exist.
uint32_t pathForWriting(std::string_view path, std::wstring& fullOut) {
    if (path.empty())
        return kErrorInvalidParameter;
    std::string full;
    if (uint32_t error = Win32::fullPath(path, full))
        return error;
    std::wstring wide = Win32::widen(full);
    const size_t separator = wide.find_last_of(L'\\');
    if (separator != std::wstring::npos && separator > 2) {
        const DWORD attributes = ::GetFileAttributesW(wide.substr(0, separator).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return kErrorPathNotFound;
    }
    fullOut = std::move(wide);
    return kErrorSuccess;
}

// The full path of a shortcut to read: 2 when there is no file.
uint32_t pathForReading(std::string_view path, std::wstring& fullOut) {
    if (path.empty())
        return kErrorInvalidParameter;
    std::string full;
    if (uint32_t error = Win32::fullPath(path, full))
        return error;
    std::wstring wide = Win32::widen(full);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        return error == ERROR_PATH_NOT_FOUND ? kErrorPathNotFound : kErrorFileNotFound;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return kErrorInvalidData;
    fullOut = std::move(wide);
    return kErrorSuccess;
}

uint32_t createShellLink(ComPointer<IShellLinkW>& link) {
    return Win32::errorFromHresult(
        ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.out()));
}

// Written beside the target and moved into place, so that a failed save leaves the old shortcut.
uint32_t replaceFile(const std::wstring& path, std::string_view content) {
    const std::wstring temporary = path + L".save." + std::to_wstring(::GetCurrentProcessId()) + L"." +
                                   std::to_wstring(::GetTickCount64());
    HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    DWORD written = 0;
    uint32_t error = kErrorSuccess;
    if (!::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr))
        error = ::GetLastError();
    else if (written != content.size())
        error = kErrorHandleDiskFull;
    ::CloseHandle(file);
    if (error == kErrorSuccess && !::MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        error = ::GetLastError();
    if (error != kErrorSuccess)
        ::DeleteFileW(temporary.c_str());
    return error;
}

uint32_t readSmallFile(const std::wstring& path, std::string& contentOut) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    uint32_t error = kErrorSuccess;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size)) {
        error = ::GetLastError();
    } else if (size.QuadPart > kMaximumShortcutSize) {
        error = kErrorInvalidData;
    } else {
        std::string content(static_cast<size_t>(size.QuadPart), '\0');
        DWORD got = 0;
        if (!::ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &got, nullptr))
            error = ::GetLastError();
        content.resize(got);
        if (error == kErrorSuccess)
            contentOut = std::move(content);
    }
    ::CloseHandle(file);
    return error;
}

// The "key=value" lines of one section (keys upper-cased); false without the section.
bool readSection(std::string_view content, std::string_view section, std::map<std::string, std::string>& out) {
    auto upper = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        return text;
    };
    const std::string wanted = upper(std::string(section));
    bool inSection = false;
    bool found = false;
    while (!content.empty()) {
        const size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty() && line.front() == '[') {
            inSection = upper(std::string(line)) == wanted;
            found = found || inSection;
            continue;
        }
        const size_t equals = line.find('=');
        if (inSection && equals != std::string_view::npos)
            out.emplace(upper(std::string(line.substr(0, equals))), std::string(line.substr(equals + 1)));
    }
    return found;
}

// The link's flags word of the file's fixed header, where the shell keeps "run as administrator". Some shells
// (Wine's) take the flag through IShellLinkDataList but write the file without it and do not report it on
// loading: so it is set in place after saving when missing, and read from the header on loading.
constexpr DWORD kHeaderSize = 0x4C;
constexpr LONG kLinkFlagsOffset = 0x14;

uint32_t keepRunAsFlag(const std::wstring& path) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    uint32_t error = kErrorSuccess;
    unsigned char header[kHeaderSize];
    DWORD got = 0;
    if (!::ReadFile(file, header, sizeof header, &got, nullptr)) {
        error = ::GetLastError();
    } else if (got != sizeof header || header[0] != kHeaderSize) {
        error = kErrorInvalidData;
    } else {
        DWORD flags = 0;
        std::memcpy(&flags, header + kLinkFlagsOffset, sizeof flags);
        if (!(flags & SLDF_RUNAS_USER)) {
            flags |= SLDF_RUNAS_USER;
            DWORD written = 0;
            if (::SetFilePointer(file, kLinkFlagsOffset, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
                !::WriteFile(file, &flags, sizeof flags, &written, nullptr))
                error = ::GetLastError();
            else if (written != sizeof flags)
                error = kErrorHandleDiskFull;
        }
    }
    ::CloseHandle(file);
    return error;
}

bool runsAsAdministrator(const std::wstring& path) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    unsigned char header[kHeaderSize];
    DWORD got = 0;
    const bool read = ::ReadFile(file, header, sizeof header, &got, nullptr) && got == sizeof header;
    ::CloseHandle(file);
    DWORD flags = 0;
    std::memcpy(&flags, header + kLinkFlagsOffset, sizeof flags);
    return read && header[0] == kHeaderSize && (flags & SLDF_RUNAS_USER);
}

} // namespace

uint32_t saveShellLink(std::string_view path, const ShellLink& link) {
    if (link.target.empty())
        return kErrorInvalidParameter;
    for (const std::string* field :
         {&link.target, &link.arguments, &link.workingDirectory, &link.description, &link.iconPath})
        if (holdsLineBreak(*field))
            return kErrorInvalidParameter;
    std::wstring full;
    if (uint32_t error = pathForWriting(path, full))
        return error;
    Win32::ComScope com;
    if (com.error())
        return com.error();
    ComPointer<IShellLinkW> shellLink;
    if (uint32_t error = createShellLink(shellLink))
        return error;
    HRESULT result = shellLink->SetPath(Win32::widen(link.target).c_str());
    if (SUCCEEDED(result))
        result = shellLink->SetArguments(Win32::widen(link.arguments).c_str());
    if (SUCCEEDED(result))
        result = shellLink->SetWorkingDirectory(Win32::widen(link.workingDirectory).c_str());
    if (SUCCEEDED(result))
        result = shellLink->SetDescription(Win32::widen(link.description).c_str());
    if (SUCCEEDED(result) && !link.iconPath.empty())
        result = shellLink->SetIconLocation(Win32::widen(link.iconPath).c_str(), link.iconIndex);
    if (FAILED(result))
        return Win32::errorFromHresult(result);
    if (link.runAsAdministrator) {
        ComPointer<IShellLinkDataList> dataList;
        result = shellLink->QueryInterface(IID_IShellLinkDataList, dataList.out());
        DWORD flags = 0;
        if (SUCCEEDED(result))
            result = dataList->GetFlags(&flags);
        if (SUCCEEDED(result))
            result = dataList->SetFlags(flags | SLDF_RUNAS_USER);
        if (FAILED(result))
            return Win32::errorFromHresult(result);
    }
    ComPointer<IPersistFile> file;
    result = shellLink->QueryInterface(IID_IPersistFile, file.out());
    if (SUCCEEDED(result))
        result = file->Save(full.c_str(), TRUE);
    if (FAILED(result))
        return Win32::errorFromHresult(result);
    return link.runAsAdministrator ? keepRunAsFlag(full) : kErrorSuccess;
}

uint32_t loadShellLink(std::string_view path, ShellLink& linkOut) {
    std::wstring full;
    if (uint32_t error = pathForReading(path, full))
        return error;
    Win32::ComScope com;
    if (com.error())
        return com.error();
    ComPointer<IShellLinkW> shellLink;
    if (uint32_t error = createShellLink(shellLink))
        return error;
    ComPointer<IPersistFile> file;
    HRESULT result = shellLink->QueryInterface(IID_IPersistFile, file.out());
    if (FAILED(result))
        return Win32::errorFromHresult(result);
    result = file->Load(full.c_str(), STGM_READ | STGM_SHARE_DENY_NONE);
    if (FAILED(result)) {
        const uint32_t error = Win32::errorFromHresult(result);
        // A file that opens but does not parse is no shell link.
        return error == kErrorSharingViolation || error == kErrorAccessDenied ? error : kErrorInvalidData;
    }
    std::array<wchar_t, 32768> buffer{};
    auto text = [&]() { return Win32::narrow(std::wstring_view(buffer.data())); };
    ShellLink link;
    const int size = static_cast<int>(buffer.size());
    buffer[0] = 0;
    if (FAILED(shellLink->GetPath(buffer.data(), size, nullptr, SLGP_RAWPATH)))
        return kErrorInvalidData;
    link.target = text();
    if (link.target.empty())
        return kErrorInvalidData;
    buffer[0] = 0;
    if (SUCCEEDED(shellLink->GetArguments(buffer.data(), size)))
        link.arguments = text();
    buffer[0] = 0;
    if (SUCCEEDED(shellLink->GetWorkingDirectory(buffer.data(), size)))
        link.workingDirectory = text();
    buffer[0] = 0;
    if (SUCCEEDED(shellLink->GetDescription(buffer.data(), size)))
        link.description = text();
    buffer[0] = 0;
    int iconIndex = 0;
    if (SUCCEEDED(shellLink->GetIconLocation(buffer.data(), size, &iconIndex))) {
        link.iconPath = text();
        link.iconIndex = link.iconPath.empty() ? 0 : iconIndex;
    }
    link.runAsAdministrator = runsAsAdministrator(full);
    linkOut = std::move(link);
    return kErrorSuccess;
}

uint32_t saveInternetShortcut(std::string_view path, std::string_view url) {
    if (url.empty() || holdsLineBreak(url))
        return kErrorInvalidParameter;
    std::wstring full;
    if (uint32_t error = pathForWriting(path, full))
        return error;
    return replaceFile(full, std::string(kInternetSection) + "\r\nURL=" + std::string(url) + "\r\n");
}

uint32_t loadInternetShortcut(std::string_view path, std::string& urlOut) {
    std::wstring full;
    if (uint32_t error = pathForReading(path, full))
        return error;
    std::string content;
    if (uint32_t error = readSmallFile(full, content))
        return error;
    std::map<std::string, std::string> values;
    if (!readSection(content, kInternetSection, values))
        return kErrorInvalidData;
    const auto url = values.find("URL");
    if (url == values.end())
        return kErrorInvalidData;
    urlOut = url->second;
    return kErrorSuccess;
}

uint32_t createSymbolicLink(std::string_view linkPath, std::string_view target) {
    if (target.empty())
        return kErrorInvalidParameter;
    std::wstring link;
    if (uint32_t error = pathForWriting(linkPath, link))
        return error;
    if (::GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES)
        return kErrorAlreadyExists;
    std::string fullTarget;
    if (uint32_t error = Win32::fullPath(target, fullTarget))
        return error;
    const std::wstring wideTarget = Win32::widen(fullTarget);
    const DWORD targetAttributes = ::GetFileAttributesW(wideTarget.c_str());
    DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    if (targetAttributes != INVALID_FILE_ATTRIBUTES && (targetAttributes & FILE_ATTRIBUTE_DIRECTORY))
        flags |= SYMBOLIC_LINK_FLAG_DIRECTORY;
    if (!::CreateSymbolicLinkW(link.c_str(), wideTarget.c_str(), flags)) {
        const DWORD error = ::GetLastError();
        return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? kErrorAlreadyExists
               : error ? error
                       : kErrorNotSupported;
    }
    // A system without symbolic links may answer success and make nothing; that is no link.
    const DWORD made = ::GetFileAttributesW(link.c_str());
    if (made == INVALID_FILE_ATTRIBUTES || !(made & FILE_ATTRIBUTE_REPARSE_POINT)) {
        if (made != INVALID_FILE_ATTRIBUTES)
            (made & FILE_ATTRIBUTE_DIRECTORY) ? ::RemoveDirectoryW(link.c_str()) : ::DeleteFileW(link.c_str());
        return kErrorNotSupported;
    }
    return kErrorSuccess;
}

} // namespace Platform
