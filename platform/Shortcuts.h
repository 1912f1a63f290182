// Shortcut files of the machine: Internet shortcuts (".url": "[InternetShortcut]" with "URL="), shell links
// (".lnk", kept on this system as a small INI-style file of our own: target, arguments, working directory,
// description, icon and the run-as-administrator flag) and symbolic links (real links of the host).
// Paths are in Windows form; the folder of a shortcut must exist. Saving replaces an existing shortcut.
// On Windows, shell links are the shell's own and symbolic links the system's (50 where it makes none).
//
//   Platform::ShellLink link;
//   link.target = "C:\\Program Files\\App\\app.exe";
//   link.description = "App";
//   if (uint32_t error = Platform::saveShellLink("C:\\Users\\Public\\Desktop\\App.lnk", link)) ...
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

namespace MachineSetting {
// A Windows error code that every saving of a shortcut or link fails with (tests).
inline constexpr std::string_view kShortcutFault = "shortcutFault";
} // namespace MachineSetting

struct ShellLink {
    std::string target;
    std::string arguments;
    std::string workingDirectory;
    std::string description;
    std::string iconPath;
    int iconIndex = 0;
    bool runAsAdministrator = false;
};

// Errors: 87 for an empty path or target, or a field holding a line break; 3 for a folder that does not
// exist; 32 for a locked path; the kShortcutFault setting.
uint32_t saveShellLink(std::string_view path, const ShellLink& link);
// 2 for a missing file; 13 for a file that is no shell link of ours.
uint32_t loadShellLink(std::string_view path, ShellLink& linkOut);

uint32_t saveInternetShortcut(std::string_view path, std::string_view url);
// 13 for a file without the "[InternetShortcut]" section or its "URL=" line.
uint32_t loadInternetShortcut(std::string_view path, std::string& urlOut);

// A symbolic link at `linkPath` to `target` (both Windows form; the target need not exist and is linked by
// its host path). 183 when something exists at `linkPath`.
uint32_t createSymbolicLink(std::string_view linkPath, std::string_view target);

} // namespace Platform
