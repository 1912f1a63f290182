// Upper case by the system's own tables (CharUpperBuffW), as the file system folds names.
#include "platform/FileNameCase.h"

#include <windows.h>

namespace Platform {

char32_t upperCaseCodePoint(char32_t c) {
    if (c < 0x80)
        return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    if (c > 0xFFFF)
        return c; // no letters beyond the first plane change case in the file system's table
    wchar_t unit = static_cast<wchar_t>(c);
    ::CharUpperBuffW(&unit, 1);
    return static_cast<char32_t>(unit);
}

} // namespace Platform
