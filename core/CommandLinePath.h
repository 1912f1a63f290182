// The paths a person types on a command line, as this system's programs use them: a host path
// ("/home/me/setup.xml") is the same path on drive Z:, and a relative one starts from the folder the
// program was started in (the host's current folder), not from the emulated process's current folder.
// The installer and installer-pack read their path options through it.
//
//   KUtils::commandLinePath("setup.xml");   // "Z:\home\me\setup.xml" when started in /home/me
#pragma once

#include <string>

namespace KUtils {

// The machine path for a path option's value; an empty value stays empty.
std::string commandLinePath(const char* value);

} // namespace KUtils
