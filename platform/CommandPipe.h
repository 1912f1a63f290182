// A program started with a pipe to it, as the run time's _popen gives one: mode "r" reads what the
// program writes to its standard output, mode "w" writes to its standard input ("b" or "t" may follow;
// the bytes pass unchanged). The command line is split by the Windows rules; a program named with a
// folder or drive is mapped to the host, a bare name is found on the search path.
//
//   std::FILE* output = Platform::openCommandPipe("\"C:\\Tools\\report.exe\" -all", "r");
//   ... std::fgets(line, sizeof line, output) ...
//   int exitCode = Platform::closeCommandPipe(output);
#pragma once

#include <cstdio>
#include <string_view>

namespace Platform {

// Null with errno set when the mode is not "r" or "w" (EINVAL), the command line is empty (EINVAL) or the
// program cannot be started (ENOENT, EACCES, ...). A working directory (Windows form; empty: the current
// one) is the program's own: this process's current directory does not change (ENOTDIR when it is no
// folder).
std::FILE* openCommandPipe(std::string_view commandLine, std::string_view mode,
                           std::string_view workingDirectory = {});

// Closes the stream and waits for its program: the program's exit code; -1 with errno set for a stream
// that openCommandPipe did not give or a wait that failed.
int closeCommandPipe(std::FILE* pipe);

} // namespace Platform
