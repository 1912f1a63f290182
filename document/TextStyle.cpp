#include "document/TextStyle.h"

#include <string>
#include <string_view>

#include "core/InstallerTexts.h"
#include "core/TextFunctions.h"

namespace {

void readAlignment(std::string_view value, uint8_t& alignment) {
    constexpr std::string_view kWords[] = {"left", "right", "center", "justify"};
    for (uint8_t i = 0; i < 4; ++i)
        if (equalsIgnoringCase(value, kWords[i]))
            alignment = static_cast<uint8_t>(TextStyle::kLeft + i);
}

void readFontSize(std::string_view value, int32_t referencePointSize, int32_t& fontSize) {
    const std::string number(value);
    if (value.front() == '+' || value.front() == '-') {
        int32_t change = 0;
        if (!KUtils::parseInt(change, number.c_str()))
            change = 0;
        fontSize = referencePointSize + change;
        return;
    }
    KUtils::parseInt(fontSize, number.c_str());
}

} // namespace

TextStyle parseTextStyle(const char* text, int32_t referencePointSize) {
    TextStyle style;
    std::string_view rest = text ? text : "";
    while (!rest.empty()) {
        const size_t end = rest.find(';');
        const std::string_view item = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const size_t equals = item.find('=');
        const std::string_view key = item.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : item.substr(equals + 1);
        if (equalsIgnoringCase(key, "TarvoMarkdown")) {
            style.markdown = true;
        } else if (value.empty()) {
            continue;
        } else if (equalsIgnoringCase(key, "font-size")) {
            readFontSize(value, referencePointSize, style.fontSize);
        } else if (equalsIgnoringCase(key, "HAlign")) {
            readAlignment(value, style.headingAlignment);
        } else if (equalsIgnoringCase(key, "TAlign")) {
            readAlignment(value, style.textAlignment);
        }
    }
    return style;
}
