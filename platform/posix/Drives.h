// The drives of a machine as the POSIX layer finds them: ROOT/dosdevices/x: is a folder or a link to one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class Machine;

// The host folder that drive letter `drive` (lower case) stands for, lexically normal; none when the
// machine has no such drive.
std::optional<std::string> driveTarget(const Machine& machine, char drive);

// The host folder that the drive or share of `windowsPath` stands for (ROOT/unc for a share), as toHost
// maps it below; none for a path that does not parse or a drive the machine does not have.
std::optional<std::string> driveFolderOf(const Machine& machine, std::string_view windowsPath);

} // namespace Platform
