// The shortcut action of an installation: each Add child of the description's Shortcuts elements becomes
// a symbolic link, a program shortcut, an Internet shortcut or an uninstall shortcut in its Dest folder,
// made through the installer's createShortcut. Folders it had to create are recorded as DIR records, each
// shortcut made as a SHORTCUT record ("CREATE", path), for the uninstallation to remove.
//
//   int32_t result = createShortcuts(installer, installer.actionLogSink(), ui);   // 0, or 1: one failed
#pragma once

#include <cstdint>

class Installer;
class InstallerUI;
class PConsole;

// Kinds of shortcut, as the Type attribute names them and createShortcut takes them.
inline constexpr int32_t kShortcutSymlink = 1;
inline constexpr int32_t kShortcutFile = 2;
inline constexpr int32_t kShortcutURL = 3;
inline constexpr int32_t kShortcutUninstall = 4;

inline constexpr const char* kDefaultShortcutDescription = "Tarvo Group installer shortcut";

// "Symlink", "File", "URL" or "Uninstall" (compared exactly); 0 for anything else.
int32_t parseShortcutKind(const char* type);
// True when the ";"-separated details hold "ElevateUser" (without regard to case).
bool asksForElevation(const char* details);

// 0, or 1 when a shortcut failed, its folder could not be made or one of its texts was too long to expand
// whole (that shortcut is then neither made nor recorded).
int32_t createShortcuts(Installer& installer, PConsole& actionLog, InstallerUI* ui);
