// The paths a person gives on the command line (-bin, -fileTree, -configFile, -log / -uninstall,
// -unpackInstall), as the run uses them: a host path ("/home/me/setup.xml") is the same path on drive Z:,
// a relative one starts from the folder the installer was started in (the host's current folder), not
// from the emulated process's. The installation writes only on the machine's own drives; the places named
// here (the configuration file, the unpack folder, the package file) and the debug log are the exceptions
// the start-up allows.
//
//   copyPath(arguments.configFile, "setup.xml");   // "Z:\home\me\setup.xml"
//   allowCommandLinePaths(arguments, &log);
#pragma once

#include <string>

class PConsole;
struct CommandLineArguments;

// The machine path for a path option's value; an empty value stays empty.
std::string commandLinePath(const char* value);

// Allows writing the configuration file, the package file and the unpack folder the command line named,
// wherever they lie. A place that cannot be allowed is logged; writing there then fails with its own
// message.
void allowCommandLinePaths(const CommandLineArguments& arguments, PConsole* log);
