#include "core/InstallerTexts.h"

#include <cstdio>
#include <cstring>

PString* formatByteSize(int64_t bytes) {
    static constexpr const char* kUnits[] = {"B", "KB", "MB", "GB"};
    char text[64];
    int unit = 3;
    for (; unit >= 1; --unit)
        if (bytes >= (int64_t{1} << (10 * unit)))
            break;
    if (unit >= 1)
        std::snprintf(text, sizeof text, "%.1lf %s",
                      static_cast<double>(bytes) / static_cast<double>(int64_t{1} << (10 * unit)),
                      kUnits[unit]);
    else
        std::snprintf(text, sizeof text, "%lld %s", static_cast<long long>(bytes), kUnits[0]);
    PString* out = nullptr;
    return PString::fromText(out, text);
}

int bytesToHex(char* output, int64_t outputSize, const void* data, int64_t count) {
    if (!output || !data || outputSize <= 0 || count < 0 || outputSize < 2 * count + 1)
        return -1;
    static constexpr char kDigits[] = "0123456789abcdef";
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (int64_t i = 0; i < count; ++i) {
        output[2 * i] = kDigits[bytes[i] >> 4];
        output[2 * i + 1] = kDigits[bytes[i] & 0xF];
    }
    output[2 * count] = '\0';
    return 0;
}

int hexToBytes(void* output, int64_t maximum, const char* text) {
    if (!output || !text)
        return -1;
    auto value = [](char c) {
        const int low = c & 0xF;
        return (c & 0x40) ? low + 9 : low;
    };
    auto* bytes = static_cast<uint8_t*>(output);
    for (int64_t written = 0; written < maximum && text[0]; ++written, text += 2) {
        if (!text[1])
            return -1;
        bytes[written] = static_cast<uint8_t>(value(text[0]) * 16 + value(text[1]));
    }
    return 0;
}

void strToLower(char* text) {
    for (; text && *text; ++text)
        if (*text >= 'A' && *text <= 'Z')
            *text = static_cast<char>(*text - 'A' + 'a');
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

int removeFileExtension(char* path) {
    if (!path)
        return 0;
    for (size_t i = std::strlen(path); i-- > 0;) {
        const char c = path[i];
        if (c == '/' || c == '\\')
            return 0;
        if (c != '.')
            continue;
        if (i == 0 || path[i - 1] == '.' || path[i - 1] == '/' || path[i - 1] == '\\')
            return 0;
        path[i] = '\0';
        return 1;
    }
    return 0;
}

int appendString(char* buffer, const char* text, size_t size) {
    if (!buffer || size == 0)
        return 0;
    const size_t present = strnlen(buffer, size);
    if (present >= size - 1) {
        buffer[size - 1] = '\0';
        return 0;
    }
    size_t added = 0;
    for (; text && text[added] && present + added < size - 1; ++added)
        buffer[present + added] = text[added];
    buffer[present + added] = '\0';
    return static_cast<int>(added) + 1;
}

int copyStringN(char* buffer, const char* text, int n) {
    if (!buffer || n < 1)
        return 0;
    int copied = 0;
    for (; text && text[copied] && copied < n - 1; ++copied)
        buffer[copied] = text[copied];
    buffer[copied] = '\0';
    return copied + 1;
}

int compareStringsN(const char* first, const char* second, int n) {
    if (!first || !second)
        return first == second ? 0 : (first ? 1 : -1);
    const int limit = n < 1 ? 1 : n;
    for (int i = 0; i < limit; ++i) {
        const auto a = static_cast<int8_t>(first[i]);
        const auto b = static_cast<int8_t>(second[i]);
        if (a != b)
            return a - b;
        if (!first[i])
            break;
    }
    return 0;
}
