// The executable image of a process as a Windows-form path: the running program's own (to find its
// package and its folder) or another process's (to tell which program it runs).
//
//   std::string self;
//   if (uint32_t error = Platform::getProcessImagePath(0, self)) ...   // "C:\Users\me\installer.exe"
#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// The image of process `processId` (0: this process), mapped through fromHost on the current machine.
// 87 for a process that does not exist, 5 for one whose image may not be read.
uint32_t getProcessImagePath(uint32_t processId, std::string& pathOut);

} // namespace Platform
