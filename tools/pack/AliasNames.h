// Which aliases `installer-pack extract` writes as files of its output folder, and the names of its
// temporary files there. A temporary name can never be an extracted file's name: it begins with a prefix
// that extract (and build) refuse in an alias, and its length does not depend on the alias.
//
//   if (std::string reason = Pack::aliasRefusal(alias); !reason.empty()) error = "refusing ...: " + reason;
//   std::string partial = Pack::temporaryFileName(17);   // "~installer-pack-0000000000000011.partial"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Pack {

inline constexpr std::string_view kTemporaryNamePrefix = "~installer-pack-";

// Why the alias cannot be extracted ("it is no plain file name", ...), or empty when it can: a file name
// that cannot lead anywhere else (no separator, drive, wildcard, control character, "." or "..") and that
// does not begin with the temporary names' prefix (ASCII case ignored).
std::string aliasRefusal(std::string_view alias);

// The temporary name of number n: the prefix, 16 hexadecimal digits and ".partial".
std::string temporaryFileName(uint64_t n);

} // namespace Pack
