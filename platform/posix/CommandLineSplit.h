// A Windows command line split into its arguments by the rules the Windows run time applies to argv:
// the program name ends at the first blank outside quotes (quotes in it are dropped, backslashes are
// plain); in the arguments 2n backslashes before a quote give n backslashes and the quote opens or
// closes a quoted stretch, 2n + 1 give n and a literal quote, "" inside quotes gives a literal quote,
// and other backslashes are plain.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

std::vector<std::string> splitWindowsCommandLine(std::string_view commandLine);

} // namespace Platform
