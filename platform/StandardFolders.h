// The standard folders of the system the process runs on (program files, application data, the user's
// profile, the Start menu, ...), in Windows form without a trailing separator: on the emulated machine the
// folders of its drive C:, created when it is opened; on Windows the known folders of the current user.
//
//   std::string programs;
//   if (uint32_t error = Platform::standardFolderPath(Platform::StandardFolder::Programs, programs)) ...
#pragma once

#include <cstdint>
#include <string>

namespace Platform {

enum class StandardFolder {
    ProgramFiles,       // C:\Program Files
    ProgramFilesCommon, // C:\Program Files\Common Files
    ProgramData,        // C:\ProgramData (the common application data)
    Windows,            // C:\Windows
    Users,              // C:\Users
    UserProfile,        // C:\Users\USER
    RoamingAppData,     // C:\Users\USER\AppData\Roaming
    LocalAppData,       // C:\Users\USER\AppData\Local
    Temp,               // C:\Users\USER\AppData\Local\Temp
    Documents,          // C:\Users\USER\Documents
    PublicProfile,      // C:\Users\Public
    CommonDocuments,    // C:\Users\Public\Documents
    Desktop,            // C:\Users\USER\Desktop
    StartMenu,          // C:\Users\USER\AppData\Roaming\Microsoft\Windows\Start Menu
    Programs,           // ...\Start Menu\Programs
    CommonDesktop,      // C:\Users\Public\Desktop
    CommonStartMenu,    // C:\ProgramData\Microsoft\Windows\Start Menu
    CommonPrograms,     // ...\Start Menu\Programs
};

// The path of a standard folder (it need not exist). ERROR_NOT_READY when the system cannot be reached (no
// current machine), or the code of the known-folder lookup.
uint32_t standardFolderPath(StandardFolder which, std::string& pathOut);

} // namespace Platform
