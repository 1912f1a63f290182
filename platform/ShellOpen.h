// Opening a document or a URL with the program the desktop associates with it, as the shell's "open" verb
// does. On this system the desktop's opener (xdg-open) is asked; with the machine setting
// MachineSetting::kShellOpenRecorded the request is only appended to the file ROOT/shell-open.log (one
// target a line, as given), so that tests see what would have been opened.
//
//   if (uint32_t error = Platform::shellOpen("https://example.org/help")) ...
#pragma once

#include <cstdint>
#include <string_view>

namespace Platform {

// The file name, in the machine's root, of the recorded requests.
inline constexpr std::string_view kShellOpenRecordFile = "shell-open.log";

// `target` is a URL ("scheme:..." with a scheme of two or more letters) or a document path in Windows form.
// Errors: 87 for an empty target or one holding a line break; 2 or 3 for a document that does not exist;
// 1155 when no opener is present or it found no program for the target.
uint32_t shellOpen(std::string_view target);

// True when `target` is read as a URL rather than a path.
bool isUrl(std::string_view target);

} // namespace Platform
