// The current user's rights: membership of the Administrators group by CheckTokenMembership (true only when
// the token is elevated, as Windows answers for a filtered token), privileges by AdjustTokenPrivileges.
#include "platform/Security.h"

#include "platform/ErrorCodes.h"
#include "platform/win32/Text.h"

#include <windows.h>

namespace Platform {

uint32_t isUserAdministrator(bool& administratorOut) {
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!::AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0,
                                    0, 0, &administrators))
        return ::GetLastError();
    BOOL member = FALSE;
    const BOOL checked = ::CheckTokenMembership(nullptr, administrators, &member);
    const uint32_t error = checked ? kErrorSuccess : ::GetLastError();
    ::FreeSid(administrators);
    if (error)
        return error;
    administratorOut = member != FALSE;
    return kErrorSuccess;
}

uint32_t enablePrivilege(std::string_view privilegeName, bool enable) {
    if (privilegeName.empty())
        return kErrorInvalidParameter;
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return ::GetLastError();
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    uint32_t error = kErrorSuccess;
    if (!::LookupPrivilegeValueW(nullptr, Win32::widen(privilegeName).c_str(), &privileges.Privileges[0].Luid)) {
        error = ::GetLastError();
    } else {
        privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
        if (!::AdjustTokenPrivileges(token, FALSE, &privileges, sizeof privileges, nullptr, nullptr))
            error = ::GetLastError();
        else
            error = ::GetLastError(); // ERROR_NOT_ALL_ASSIGNED (1300) when the token lacks the privilege
    }
    ::CloseHandle(token);
    return error;
}

} // namespace Platform
