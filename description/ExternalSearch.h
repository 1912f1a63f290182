// How an ExternalLegacyApplication element of the description is searched in the Uninstall key: its
// Details, ";"-separated, may say "substring" (the text is part of key names, with the element's
// Publisher) and "x86" (the 32-bit registry view). The detection of earlier installations counts such
// applications; the ExternalUninstall dialog uninstalls them.
//
//   ExternalSearch search = readExternalSearch("substring;x86");   // substring, flags 3
#pragma once

#include <cstdint>

// Registry flags of the look-ups: other makers' applications are searched with bit 1 set; "x86" adds bit 0,
// the 32-bit view.
inline constexpr uint32_t kExternalSearchFlags = 2;
inline constexpr uint32_t kExternalSearchFlags32 = 3;

struct ExternalSearch {
    bool substring = false;
    uint32_t flags = kExternalSearchFlags;
};

// Unknown and empty options are passed over; null gives the exact search in the default view.
ExternalSearch readExternalSearch(const char* details);
