#include "controls/pixels/ControlDetails.h"

#include <string>
#include <string_view>
#include <vector>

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

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

LabelWords parseLabelWords(const char* details) {
    LabelWords words;
    for (std::string_view item : itemsOf(details)) {
        const std::string_view word = trimmed(item);
        words.centred = words.centred || sameIgnoringCase(word, "center");
        words.right = words.right || sameIgnoringCase(word, "right");
        words.bold = words.bold || sameIgnoringCase(word, "bold");
        words.italic = words.italic || sameIgnoringCase(word, "italics");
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
