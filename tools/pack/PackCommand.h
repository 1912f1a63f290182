// The `installer-pack` command: `build` makes an installer from a description, a folder of payload files and
// a stub executable, after `check` found no error in the description; `list` and `extract` read an installer through the installer's own package reader
// after verifying its checksum trailer. Its main only passes the arguments and prints what comes back, so
// that tests run the whole command in the process.
//
//   Pack::CommandOutput output;
//   int exitCode = Pack::runPackCommand({"list", "setup.exe"}, output);
//   std::fputs(output.out.c_str(), stdout);  std::fputs(output.err.c_str(), stderr);
#pragma once

#include <string>
#include <vector>

namespace Pack {

// The exit codes, as the help text documents them.
enum ExitCode : int {
    kExitSuccess = 0,
    kExitUsage = 1,      // unknown command or option, missing or malformed argument
    kExitCheck = 1,      // check: the description has errors
    kExitInput = 2,      // a file cannot be read, or the description, payload or stub is unfit
    kExitPackage = 3,    // no readable package in the file, or an alias it does not hold
    kExitChecksum = 4,   // the checksum trailer does not match: the file is damaged
    kExitOutput = 5,     // an output file cannot be written
};

struct CommandOutput {
    std::string out;   // listings, summaries
    std::string err;   // errors and warnings, one a line, each naming the file and the reason
};

// The arguments after the program name.
int runPackCommand(const std::vector<std::string>& arguments, CommandOutput& output);

std::string packCommandHelp();

} // namespace Pack
