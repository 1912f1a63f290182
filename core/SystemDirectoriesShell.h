// The shell folders of the current machine by their CSIDL numbers, as SHGetFolderPath gives their current
// paths: Windows form, UTF-8, without a trailing separator. kCsidlFlagCreate added to a number creates a
// folder that is missing. SystemDirsCollection (SystemDirectories.h) and the installer's own folders
// (cleanup log, material library) ask here.
//
//   PString* folder = nullptr;
//   if (KUtils::getShellFolderPath(KUtils::kCsidlProgramFilesCommon | KUtils::kCsidlFlagCreate, folder) == 0)
//       use(PString::text(folder));   // "C:\Program Files\Common Files"
#pragma once

#include <cstdint>

#include "core/PString.h"

namespace KUtils {

inline constexpr int32_t kCsidlDesktop = 0x00;
inline constexpr int32_t kCsidlPrograms = 0x02;
inline constexpr int32_t kCsidlPersonal = 0x05; // the user's documents
inline constexpr int32_t kCsidlStartMenu = 0x0B;
inline constexpr int32_t kCsidlDesktopDirectory = 0x10;
inline constexpr int32_t kCsidlCommonStartMenu = 0x16;
inline constexpr int32_t kCsidlCommonPrograms = 0x17;
inline constexpr int32_t kCsidlCommonDesktopDirectory = 0x19;
inline constexpr int32_t kCsidlAppData = 0x1A;
inline constexpr int32_t kCsidlLocalAppData = 0x1C;
inline constexpr int32_t kCsidlCommonAppData = 0x23;
inline constexpr int32_t kCsidlWindows = 0x24;
inline constexpr int32_t kCsidlProgramFiles = 0x26;
inline constexpr int32_t kCsidlProfile = 0x28;
inline constexpr int32_t kCsidlProgramFilesCommon = 0x2B;
inline constexpr int32_t kCsidlCommonDocuments = 0x2E;

inline constexpr int32_t kCsidlFlagCreate = 0x8000;
// The bits that are flags, not the folder's number.
inline constexpr int32_t kCsidlFlagMask = 0xFF00;

// 0 and the folder's path in `pathOut` (what it held is released); otherwise a Windows error code and
// `pathOut` untouched: 87 for a number not known here, 2 for a folder that does not exist (without the
// create flag), the creation's code when creating it failed, 21 when there is no machine.
uint32_t getShellFolderPath(int32_t csidl, PString*& pathOut);

} // namespace KUtils
