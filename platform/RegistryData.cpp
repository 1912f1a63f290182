#include "platform/RegistryData.h"

#include "platform/RegistryNames.h"

namespace Platform {

namespace {

void appendUnit(std::vector<uint8_t>& bytes, char16_t unit) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
}

void appendUtf16(std::vector<uint8_t>& bytes, std::string_view text) {
    size_t position = 0;
    while (position < text.size()) {
        char32_t codePoint = RegistryNames::decodeUtf8(text, position);
        if (codePoint < 0x10000) {
            appendUnit(bytes, static_cast<char16_t>(codePoint));
        } else {
            codePoint -= 0x10000;
            appendUnit(bytes, static_cast<char16_t>(0xD800 | (codePoint >> 10)));
            appendUnit(bytes, static_cast<char16_t>(0xDC00 | (codePoint & 0x3FF)));
        }
    }
    appendUnit(bytes, 0);
}

char16_t unitAt(std::span<const uint8_t> data, size_t index) {
    return static_cast<char16_t>(data[2 * index] | (data[2 * index + 1] << 8));
}

// Decodes UTF-16LE from unit `index` up to a NUL or the end; `index` ends past the NUL.
std::string readUtf16(std::span<const uint8_t> data, size_t& index) {
    const size_t units = data.size() / 2;
    std::string text;
    while (index < units) {
        char16_t unit = unitAt(data, index++);
        if (unit == 0)
            break;
        char32_t codePoint = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && index < units) {
            char16_t low = unitAt(data, index);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                ++index;
                codePoint = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
        }
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
            codePoint = RegistryNames::kReplacementCharacter;
        RegistryNames::appendUtf8(text, codePoint);
    }
    return text;
}

template <typename Number>
std::vector<uint8_t> littleEndian(Number number) {
    std::vector<uint8_t> bytes(sizeof(Number));
    for (size_t i = 0; i < sizeof(Number); ++i)
        bytes[i] = static_cast<uint8_t>(number >> (8 * i));
    return bytes;
}

template <typename Number>
std::optional<Number> fromLittleEndian(std::span<const uint8_t> data) {
    if (data.size() != sizeof(Number))
        return std::nullopt;
    Number number = 0;
    for (size_t i = 0; i < sizeof(Number); ++i)
        number |= static_cast<Number>(data[i]) << (8 * i);
    return number;
}

} // namespace

std::vector<uint8_t> registryString(std::string_view text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * (text.size() + 1));
    appendUtf16(bytes, text);
    return bytes;
}

std::string registryStringText(std::span<const uint8_t> data) {
    size_t index = 0;
    return readUtf16(data, index);
}

std::vector<uint8_t> registryMultiString(const std::vector<std::string>& texts) {
    std::vector<uint8_t> bytes;
    for (const std::string& text : texts)
        appendUtf16(bytes, text);
    appendUnit(bytes, 0);
    return bytes;
}

std::vector<std::string> registryMultiStringTexts(std::span<const uint8_t> data) {
    std::vector<std::string> texts;
    const size_t units = data.size() / 2;
    size_t index = 0;
    while (index < units) {
        std::string text = readUtf16(data, index);
        if (text.empty())
            break;
        texts.push_back(std::move(text));
    }
    return texts;
}

std::vector<uint8_t> registryDword(uint32_t number) {
    return littleEndian(number);
}

std::vector<uint8_t> registryQword(uint64_t number) {
    return littleEndian(number);
}

std::optional<uint32_t> registryDwordValue(std::span<const uint8_t> data) {
    return fromLittleEndian<uint32_t>(data);
}

std::optional<uint64_t> registryQwordValue(std::span<const uint8_t> data) {
    return fromLittleEndian<uint64_t>(data);
}

} // namespace Platform
