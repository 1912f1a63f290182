// The drives of a machine as the POSIX layer finds them: ROOT/dosdevices/x: is a folder or a link to one.
#pragma once

#include <optional>
#include <string>

namespace Platform {

class Machine;

// The host folder that drive letter `drive` (lower case) stands for, lexically normal; none when the
// machine has no such drive.
std::optional<std::string> driveTarget(const Machine& machine, char drive);

} // namespace Platform
