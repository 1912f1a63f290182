#include "controls/pixels/FieldRules.h"

#include "core/InstallerTexts.h"
#include "core/PString.h"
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
    const int32_t invalid = stateValue(InstallerState::FieldsInvalid);
    if (anyInvalid) return invalid;
    return installerState == invalid ? stateValue(InstallerState::Idle) : installerState;
}

bool emptinessChanged(bool beforeRead, const std::string& before, const std::string& after) {
    return beforeRead && before != after && (before.empty() || after.empty());
}

uint32_t committedParts(uint32_t dependents, bool emptiness) {
    if (emptiness || (dependents & kDependentTriggers))
        dependents |= kDialogPartFields;
    return dependents;
}

std::string diskSpaceText(int64_t freeBytes, int64_t requiredBytes) {
    PString* freeText = formatByteSize(freeBytes);
    PString* requiredText = formatByteSize(requiredBytes);
    std::string text = std::string("Free space: ") + PString::text(freeText) + ", Required space: " +
                       PString::text(requiredText);
    PString::release(freeText);
    PString::release(requiredText);
    if (text.size() > 127) text.resize(127);
    return text;
}

std::vector<std::string> splitFieldText(const char* text, char separator, bool keepEmpty) {
    std::vector<std::string> parts;
    std::string current;
    for (const char* p = text != nullptr ? text : "";; ++p) {
        if (*p == separator || *p == '\0') {
            if (keepEmpty || !current.empty()) parts.push_back(current);
            current.clear();
            if (*p == '\0') break;
        } else {
            current.push_back(*p);
        }
    }
    return parts;
}

std::vector<std::string> linkTextPieces(const char* content) {
    std::vector<std::string> pieces(1);
    for (const char* p = content != nullptr ? content : ""; *p != '\0'; ++p) {
        if (*p == '{' || *p == '}') {
            pieces.emplace_back();
        } else {
            pieces.back().push_back(*p);
        }
    }
    return pieces;
}
