#include "tools/pack/AliasNames.h"

#include <algorithm>
#include <cstdio>

namespace Pack {

namespace {

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || c == ':' || c == '<' || c == '>' || c == '"' || c == '|' || c == '?' ||
               c == '*' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool beginsWithTemporaryPrefix(std::string_view name) {
    if (name.size() < kTemporaryNamePrefix.size())
        return false;
    return std::equal(kTemporaryNamePrefix.begin(), kTemporaryNamePrefix.end(), name.begin(),
                      [](char a, char b) { return asciiLower(a) == asciiLower(b); });
}

} // namespace

std::string aliasRefusal(std::string_view alias) {
    if (!isPlainFileName(alias))
        return "it is no plain file name";
    if (beginsWithTemporaryPrefix(alias))
        return "names beginning with \"" + std::string(kTemporaryNamePrefix) + "\" are extract's temporary files";
    return {};
}

std::string temporaryFileName(uint64_t n) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(n));
    return std::string(kTemporaryNamePrefix) + digits + ".partial";
}

} // namespace Pack
