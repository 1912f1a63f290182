#include "controls/pixels/FieldRules.h"

#include "core/TextFunctions.h"

std::string trimmedText(const std::string& text) {
    std::string copy = text;
    KUtils::trim(copy.data());
    copy.resize(std::char_traits<char>::length(copy.c_str()));
    return copy;
}

bool isRequiredTextValid(const std::string& text, bool trim) {
    return !(trim ? trimmedText(text) : text).empty();
}

int32_t pageValidationResult(bool anyInvalid, int32_t installerState) {
    if (anyInvalid) return kStateFieldsInvalid;
    return installerState == kStateFieldsInvalid ? 0 : installerState;
}

bool emptinessChanged(bool beforeRead, const std::string& before, const std::string& after) {
    return beforeRead && before != after && (before.empty() || after.empty());
}
