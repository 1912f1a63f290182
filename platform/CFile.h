// C run-time streams (std::FILE) on Windows-form paths, as the Windows run time opens them: the mode's
// "r", "w", "a", "+" and "x" as usual; a stream is in text mode unless the mode holds "b": text mode
// writes every LF as CR LF and reads CR LF as LF (a lone CR stays). Access is shared (deny-none); a path
// that the machine marks as locked (Machine::lockPath) cannot be opened for writing.
//
//   std::FILE* file = Platform::openCFile("C:\\Data\\settings.ini", "rt");
//   if (!file) ... errno tells why (ENOENT, EACCES, EINVAL, ...)
//   std::fclose(file);
#pragma once

#include <cstdio>
#include <string_view>

namespace Platform {

// Null on failure with errno set as the run time sets it: EINVAL for a mode it does not know or a name the
// path may not hold, ENOENT for a missing file or folder, EACCES for a folder, a locked path, a refused
// access or a write outside the machine (Paths.h), ENAMETOOLONG for a path too long, EEXIST for "x" on an
// existing file.
std::FILE* openCFile(std::string_view windowsPath, std::string_view mode);

} // namespace Platform
