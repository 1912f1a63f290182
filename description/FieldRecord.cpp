/*
 * Copies, moves and clears the texts of a dialog field. Construction by copy or move goes through
 * the matching assignment, and both assignments go through set for the fixed-size texts, then deal
 * with tooltip and style separately, because those are handles and not arrays. Type and layout are
 * assigned apart, since set never touches them.
 */
#include "description/FieldRecord.h"

#include <utility>

#include "description/DescriptionAttributes.h"

FieldRecord::FieldRecord(const FieldRecord& other) {
    *this = other;
}

FieldRecord& FieldRecord::operator=(const FieldRecord& other) {
    // Without this check set would null the tooltip and style before they could be taken from the
    // same object.
    if (this == &other)
        return *this;
    set(other.label, other.variable, other.content, other.condition, other.description, other.enable,
        other.validationVariable, nullptr, nullptr);
    PString::copyHandle(tooltip, other.tooltip);
    PString::copyHandle(style, other.style);
    type = other.type;
    layout = other.layout;
    return *this;
}

FieldRecord::FieldRecord(FieldRecord&& other) noexcept {
    *this = std::move(other);
}

FieldRecord& FieldRecord::operator=(FieldRecord&& other) noexcept {
    if (this == &other)
        return *this;
    set(other.label, other.variable, other.content, other.condition, other.description, other.enable,
        other.validationVariable, nullptr, nullptr);
    // The arrays have no storage to hand over, so a move copies them as a copy does; only the two
    // handles are moved.
    PString::moveAssign(tooltip, other.tooltip);
    PString::moveAssign(style, other.style);
    type = other.type;
    layout = other.layout;
    return *this;
}

FieldRecord::~FieldRecord() {
    releaseTexts();
}

void FieldRecord::set(const char* labelText, const char* variableName, const char* contentText,
                      const char* conditionText, const char* descriptionText, const char* enableCondition,
                      const char* validationVariableName, const char* tooltipText, const char* styleText) {
    copyText(label, labelText);
    copyText(variable, variableName);
    copyText(content, contentText);
    copyText(condition, conditionText);
    copyText(description, descriptionText);
    copyText(enable, enableCondition);
    copyText(validationVariable, validationVariableName);
    PString::assign(tooltip, tooltipText);
    PString::assign(style, styleText);
}

void FieldRecord::releaseTexts() {
    PString::release(tooltip);
    PString::release(style);
}
