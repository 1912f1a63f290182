// Windows error codes, as every platform service reports its failures, with their English texts.
// The upper layers print them through KUtils::getWin32ErrorText.
//
//   if (code == Platform::ERROR_FILE_NOT_FOUND) ...
//   const char* text = Platform::errorText(code);   // "The system cannot find the file specified."
#pragma once

#include <cstdint>

namespace Platform {

inline constexpr uint32_t ERROR_SUCCESS = 0;
inline constexpr uint32_t ERROR_INVALID_FUNCTION = 1;
inline constexpr uint32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr uint32_t ERROR_PATH_NOT_FOUND = 3;
inline constexpr uint32_t ERROR_ACCESS_DENIED = 5;
inline constexpr uint32_t ERROR_INVALID_HANDLE = 6;
inline constexpr uint32_t ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr uint32_t ERROR_SHARING_VIOLATION = 32;
inline constexpr uint32_t ERROR_FILE_EXISTS = 80;
inline constexpr uint32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr uint32_t ERROR_INVALID_NAME = 123;
inline constexpr uint32_t ERROR_DIR_NOT_EMPTY = 145;
inline constexpr uint32_t ERROR_ALREADY_EXISTS = 183;

// The English text of a Windows error code, or null when the table has none.
const char* errorText(uint32_t code);

} // namespace Platform
