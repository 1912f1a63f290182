#include "controls/pixels/InstallParameterText.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "controls/pixels/FieldRules.h"
#include "core/SystemUtilsPaths.h"
#include "description/FieldRecord.h"

namespace {

std::vector<std::string> parts(const char* text) {
    return splitFieldText(text, ';', true);
}

std::string cut(std::string text) {
    if (text.size() > kParameterTextRoom) text.resize(kParameterTextRoom);
    return text;
}

bool sameIgnoringCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    }
    return *a == *b;
}

long numberOf(const char* value) {
    return std::strtol(value, nullptr, 10);
}

} // namespace

uint32_t installParameterKind(const char* content) {
    struct Kind {
        const char* name;
        uint32_t code;
    };
    static constexpr Kind kinds[] = {{"RadioButtons", kFieldRadioButtons}, {"Directory", kFieldDirectory},
                                     {"CheckBox", kFieldCheckBox},         {"Info", kFieldInfo},
                                     {"EditBox", kFieldEditBox}};
    if (content == nullptr) return kFieldUnknown;
    for (const Kind& kind : kinds) {
        if (sameIgnoringCase(content, kind.name)) return kind.code;
    }
    return kFieldUnknown;
}

std::string renderInstallParameter(uint32_t kind, const char* value, const char* description) {
    if (value == nullptr) value = "";
    switch (kind) {
    case kFieldDirectory: {
        std::string path = cut(value);
        path.push_back('\0');
        KUtils::normalizePath(path.data());
        return path.c_str();
    }
    case kFieldCheckBox:
        return numberOf(value) == 0 ? "No" : "Yes";
    case kFieldRadioButtons: {
        const std::vector<std::string> options = parts(description);
        const long chosen = numberOf(value);
        if (chosen >= 0 && static_cast<size_t>(chosen) < options.size() && !options[chosen].empty())
            return cut(options[chosen]);
        return cut(value);
    }
    case kFieldInfo:
        return cut(description != nullptr ? description : "");
    case kFieldEditBox:
        return cut(value);
    default:
        return kParameterReadError;
    }
}

ParameterTips radioParameterTips(const char* tooltip, const char* options, const char* value) {
    ParameterTips tips;
    if (tooltip == nullptr || *tooltip == '\0') return tips;
    const std::vector<std::string> tipList = parts(tooltip);
    const size_t optionCount = parts(options).size();
    size_t first = 0;
    if (tipList.size() == 1 || tipList.size() > optionCount) {
        tips.hasLabelTip = true;
        tips.labelTip = tipList[0];
        first = 1;
    }
    if (tipList.size() - first < optionCount) return tips;
    const long chosen = numberOf(value != nullptr ? value : "");
    if (chosen < 0 || static_cast<size_t>(chosen) >= optionCount || tipList[first + chosen].empty()) return tips;
    tips.hasOptionTip = true;
    tips.optionTip = tipList[first + chosen];
    return tips;
}
