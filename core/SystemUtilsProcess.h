// The program's own image and other processes' images as Windows-form paths, and diagnostic lines for the
// debugger output (platform/DebugOutput.h), which no user sees.
//
//   PString* folder = nullptr;
//   KUtils::getProcessImageDir(folder);             // "C:\Users\me\Downloads"
//   KUtils::debugPrint("[Installer] %d files\n", count);
#pragma once

#include <cstddef>

#include "core/PString.h"

namespace KUtils {

// The image of process `processId` (0: this process); null in `out` on failure.
PString*& getProcessImagePath(PString*& out, unsigned processId);
// The same into `size` bytes of `buffer` (cut to fit, terminated): the length written, 0 on failure.
size_t getProcessImagePath(char* buffer, size_t size, unsigned processId);

// The own image path cut before its last separator; null on failure.
PString*& getProcessImageDir(PString*& out);

// printf-style text, cut to 4095 bytes, to the debugger output.
[[gnu::format(printf, 1, 2)]] void debugPrint(const char* format, ...);

} // namespace KUtils
