// Files that are written in several steps (the action log, the backup file) and must never be lost: they
// are written under a temporary name beside their target and put in place at the end. The temporary name
// is created exclusively, so two runs at once never share one; putting it in place moves it over an older
// target in one step, so that at every moment one whole file carries the target's name.
//
//   std::string partial;
//   if (uint32_t error = FileCommit::createBeside("C:\\App\\install.log", partial)) ...
//   write(partial);
//   if (uint32_t error = FileCommit::commit(partial, "C:\\App\\install.log")) ...   // partial is kept
#pragma once

#include <cstdint>
#include <string>

namespace FileCommit {

// Creates a new empty file beside `target`: "<target>.partial", or "<target>.N.partial" for the first N
// whose name is free. 0, or the Windows error code of the creation (80 when no name was free).
uint32_t createBeside(const std::string& target, std::string& partialOut);

// Puts `partial` in place of `target`, replacing what was there. 0 on success; otherwise the Windows
// error code, with `partial` kept and `target` as it was.
uint32_t commit(const std::string& partial, const std::string& target);

// Creates a new empty file named exactly `path`: 0, 80 when it exists, or another Windows error code.
uint32_t createNew(const std::string& path);

} // namespace FileCommit
