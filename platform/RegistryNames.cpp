#include "platform/RegistryNames.h"

#include "platform/ErrorCodes.h"

namespace Platform::RegistryNames {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Upper case of the letters that the store folds; the blocks follow the simple case mapping of Unicode.
char32_t upperCase(char32_t c) {
    if (c >= U'a' && c <= U'z')
        return c - 0x20;
    if (c < 0xE0)
        return c;
    if (c <= 0xFE)
        return c == 0xF7 ? c : c - 0x20;
    if (c == 0xFF)
        return 0x178;
    if (c <= 0x17F) {
        // Latin Extended-A pairs an upper and a lower letter; the pairs change parity at U+0138 and U+0178.
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x178 || c == 0x17F)
            return c;
        bool upperIsEven = c < 0x138 || (c > 0x149 && c < 0x178);
        bool isEven = c % 2 == 0;
        return isEven == upperIsEven ? c : c - 1;
    }
    if (c >= 0x3B1 && c <= 0x3CB)
        return c == 0x3C2 ? 0x3A3 : c - 0x20;
    if (c >= 0x430 && c <= 0x44F)
        return c - 0x20;
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    return c;
}

} // namespace

char32_t decodeUtf8(std::string_view text, size_t& position) {
    const auto lead = static_cast<unsigned char>(text[position]);
    ++position;
    if (lead < 0x80)
        return lead;
    size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 1, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return kReplacementCharacter;
    }
    if (text.size() - position < length)
        return kReplacementCharacter;
    for (size_t i = 0; i < length; ++i)
        if (!isContinuation(static_cast<unsigned char>(text[position + i])))
            return kReplacementCharacter;
    for (size_t i = 0; i < length; ++i)
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[position + i]) & 0x3F);
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return kReplacementCharacter;
    position += length;
    return codePoint;
}

void appendUtf8(std::string& text, char32_t codePoint) {
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::string fold(std::string_view name) {
    std::string folded;
    folded.reserve(name.size());
    size_t position = 0;
    while (position < name.size()) {
        size_t start = position;
        char32_t codePoint = decodeUtf8(name, position);
        // Bytes that are not UTF-8 are kept as they are, so that two different names never fold alike.
        if (codePoint == kReplacementCharacter && name.substr(start, position - start) != "\xEF\xBF\xBD") {
            folded.append(name.substr(start, position - start));
            continue;
        }
        appendUtf8(folded, upperCase(codePoint));
    }
    return folded;
}

bool equalFolded(std::string_view name, std::string_view folded) {
    return fold(name) == folded;
}

uint32_t splitPath(std::string_view path, std::vector<std::string>& components) {
    components.clear();
    if (path.empty())
        return kErrorSuccess;
    if (path.front() == '\\')
        return kErrorBadPathname;
    if (path.back() == '\\')
        path.remove_suffix(1);
    size_t start = 0;
    while (true) {
        size_t end = path.find('\\', start);
        std::string_view component = path.substr(start, end == std::string_view::npos ? end : end - start);
        if (component.empty())
            return kErrorBadPathname;
        components.emplace_back(component);
        if (end == std::string_view::npos)
            return kErrorSuccess;
        start = end + 1;
    }
}

std::string joinPath(const std::vector<std::string>& components) {
    std::string path;
    for (const std::string& component : components) {
        if (!path.empty())
            path += '\\';
        path += component;
    }
    return path;
}

void redirectToWow32(std::vector<std::string>& components) {
    if (components.empty() || fold(components[0]) != "SOFTWARE")
        return;
    if (components.size() > 1) {
        std::string second = fold(components[1]);
        if (second == "WOW6432NODE" || second == "CLASSES")
            return;
    }
    components.insert(components.begin() + 1, "WOW6432Node");
}

} // namespace Platform::RegistryNames
