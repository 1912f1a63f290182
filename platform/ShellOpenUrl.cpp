// Whether a target of the shell's "open" is a URL: a scheme of two or more characters (a letter, then
// letters, digits, '+', '-' or '.') before the first ':', which a drive letter's one character never is.
#include "platform/ShellOpen.h"

#include <cctype>

namespace Platform {

bool isUrl(std::string_view target) {
    size_t colon = target.find(':');
    if (colon == std::string_view::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(target[0])))
        return false;
    for (size_t i = 1; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(target[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

} // namespace Platform
