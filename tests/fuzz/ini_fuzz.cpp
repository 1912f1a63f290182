// Fuzzes the INI reader: any bytes as an INI file. The names of its sections, the keys of the first one and
// the value of its first key are read into small and large buffers, which are never overrun; then a key is
// written and read back: it holds what was written, and every section that was there is still there.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/IniFile.h"
#include "tests/fuzz/support/FuzzMachine.h"

namespace {

using FuzzSupport::check;

constexpr size_t kLargeSize = 4096;
// Each look-up reads the file again: the first name of each list is enough to reach every path.
constexpr size_t kNamesLookedUp = 1;
constexpr size_t kSmallSize = 7;

// A list answer: names each followed by a NUL, and a final NUL, within the buffer.
std::vector<std::string> readNames(const std::string& path, const char* section) {
    std::vector<char> buffer(kLargeSize + 1, '\x7f');
    const int32_t used = KUtils::readIniValue(path.c_str(), section, nullptr, nullptr, buffer.data(), kLargeSize);
    check(used >= 0 && size_t(used) < kLargeSize && buffer[size_t(used)] == '\0' && buffer[kLargeSize] == '\x7f');
    std::vector<std::string> names;
    for (size_t at = 0; at < size_t(used); at += names.back().size() + 1)
        names.emplace_back(buffer.data() + at);
    char small[kSmallSize + 1];
    small[kSmallSize] = '\x7f';
    const int32_t cut = KUtils::readIniValue(path.c_str(), section, nullptr, nullptr, small, kSmallSize);
    check(cut >= 0 && size_t(cut) < kSmallSize && small[kSmallSize] == '\x7f');
    return names;
}

void readValues(const std::string& path, const std::string& section) {
    const std::vector<std::string> keys = readNames(path, section.c_str());
    for (size_t k = 0; k < keys.size() && k < kNamesLookedUp; ++k) {
        const std::string& key = keys[k];
        std::vector<char> buffer(kLargeSize + 1, '\x7f');
        const int32_t length =
            KUtils::readIniValue(path.c_str(), section.c_str(), key.c_str(), nullptr, buffer.data(), kLargeSize);
        // A key that holds a NUL is listed cut at it and then not found: 0.
        check(length >= 0 && buffer[kLargeSize] == '\x7f');
        check(std::strlen(buffer.data()) <= std::min<size_t>(size_t(std::max(length, 1)) - 1, kLargeSize - 2));
        char small[kSmallSize + 1];
        small[kSmallSize] = '\x7f';
        const int32_t withDefault =
            KUtils::readIniValue(path.c_str(), section.c_str(), key.c_str(), "default", small, kSmallSize);
        check(withDefault == (length > 0 ? length : 8));
        check(std::strlen(small) <= kSmallSize - 2 && small[kSmallSize] == '\x7f');
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzSupport::FuzzMachine machine("ini-fuzz");
    const std::string path = machine.writeFile("app.ini", data, size);
    const std::vector<std::string> sections = readNames(path, nullptr);
    readValues(path, sections.empty() ? std::string() : sections.front());

    check(KUtils::writeIniValue(path.c_str(), "Fuzz", "FuzzKey", "written value", nullptr) == 1);
    char value[64];
    check(KUtils::readIniValue(path.c_str(), "Fuzz", "FuzzKey", nullptr, value, sizeof value) == 14);
    check(std::strcmp(value, "written value") == 0);
    // A missing section is added at the end; a name that holds a NUL is listed cut, so the list may also
    // seem to hold "Fuzz" already.
    const std::vector<std::string> after = readNames(path, nullptr);
    check(std::equal(sections.begin(), sections.end(), after.begin(), after.end() - (after.size() > sections.size())));
    check(after.size() == sections.size() || (after.size() == sections.size() + 1 && after.back() == "Fuzz"));
    return 0;
}
