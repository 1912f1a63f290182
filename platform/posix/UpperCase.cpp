// Upper case by the C library's Unicode tables (the C.UTF-8 locale), ASCII alone where it is missing.
#include "platform/FileNameCase.h"

#include <clocale>
#include <cwctype>
#include <locale.h>
#include <wctype.h>

namespace Platform {

namespace {

locale_t unicodeLocale() {
    static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

char32_t upperCaseCodePoint(char32_t c) {
    if (locale_t locale = unicodeLocale())
        return static_cast<char32_t>(::towupper_l(static_cast<wint_t>(c), locale));
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

} // namespace Platform
