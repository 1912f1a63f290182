#include "controls/pixels/ControlDetails.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/InstallerTexts.h"
#include "core/TextFunctions.h"

namespace {

std::vector<std::string_view> itemsOf(const char* details) {
    std::vector<std::string_view> items;
    std::string_view rest = details ? details : "";
    while (!rest.empty()) {
        const size_t end = rest.find(';');
        items.push_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return items;
}

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}


} // namespace

LabelWords parseLabelWords(const char* details) {
    LabelWords words;
    for (std::string_view item : itemsOf(details)) {
        const std::string_view word = trimmed(item);
        words.centred = words.centred || equalsIgnoringCase(word, "center");
        words.right = words.right || equalsIgnoringCase(word, "right");
        words.bold = words.bold || equalsIgnoringCase(word, "bold");
        words.italic = words.italic || equalsIgnoringCase(word, "italics");
    }
    return words;
}

TaskIconSize parseTaskIconSize(const char* details) {
    TaskIconSize size;
    for (std::string_view item : itemsOf(details)) {
        const size_t equals = item.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = item.substr(0, equals);
        const int32_t value = KUtils::strToInt(std::string(item.substr(equals + 1)).c_str());
        if (key == "size" || key == "width")
            size.width = value;
        if (key == "size" || key == "height")
            size.height = value;
    }
    return size;
}
