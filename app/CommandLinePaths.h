// The places a person names on the command line (-bin, -configFile, -unpackInstall), read as
// KUtils::commandLinePath takes them, may be written wherever they lie: the installation writes only on
// the machine's own drives, and these (the configuration file, the unpack folder, the package file) and
// the debug log are the exceptions the start-up allows.
//
//   allowCommandLinePaths(arguments, &log);
#pragma once

class PConsole;
struct CommandLineArguments;

// Allows writing the configuration file, the package file and the unpack folder the command line named,
// wherever they lie. A place that cannot be allowed is logged; writing there then fails with its own
// message.
void allowCommandLinePaths(const CommandLineArguments& arguments, PConsole* log);
