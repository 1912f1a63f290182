// Output files of `installer-pack`, committed whole or not at all: the bytes are written to a file beside
// the target and renamed into place at the end, so that a failure leaves the target as it was and no
// partial file behind.
//
//   std::string error;
//   if (!Pack::writeFileInPlace("Z:\\out\\setup.exe", installer, "Z:\\build\\installer", error)) ...
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Pack {

// Writes `bytes` as `target`, replacing a file there. With `permissionsFrom` the new file takes that file's
// permissions (an installer is as executable as its stub). Fails with the file and the reason.
bool writeFileInPlace(const std::string& target, std::span<const uint8_t> bytes, const std::string& permissionsFrom,
                      std::string& error);

} // namespace Pack
