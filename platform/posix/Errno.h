// The one translation of the C library's errno values into Windows error codes, for the POSIX
// implementation of the platform layer. Path operations refine "not found" into file (2) or path (3).
//
//   if (::unlink(host.c_str()) != 0) return Platform::pathErrorFromErrno(errno, host);
#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// The Windows code for an errno value; ERROR_GEN_FAILURE for one without a Windows counterpart.
uint32_t errorFromErrno(int error);

// As errorFromErrno, but ENOENT becomes ERROR_FILE_NOT_FOUND when the directory that should hold `hostPath`
// exists and ERROR_PATH_NOT_FOUND when it does not, as Windows tells the two apart.
uint32_t pathErrorFromErrno(int error, const std::string& hostPath);

} // namespace Platform
