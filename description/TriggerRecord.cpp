#include "description/TriggerRecord.h"

#include <utility>

#include "description/DescriptionAttributes.h"

TriggerRecord::TriggerRecord(const TriggerRecord& other) {
    *this = other;
}

TriggerRecord& TriggerRecord::operator=(const TriggerRecord& other) {
    if (this == &other)
        return *this;
    evaluateOn = other.evaluateOn;
    type = other.type;
    set(other.variable, other.value, other.condition);
    PString::copyHandle(text, other.text);
    updateMask = other.updateMask;
    return *this;
}

TriggerRecord::TriggerRecord(TriggerRecord&& other) noexcept {
    *this = std::move(other);
}

TriggerRecord& TriggerRecord::operator=(TriggerRecord&& other) noexcept {
    if (this == &other)
        return *this;
    evaluateOn = other.evaluateOn;
    type = other.type;
    set(other.variable, other.value, other.condition);
    PString::moveAssign(text, other.text);
    updateMask = other.updateMask;
    return *this;
}

TriggerRecord::~TriggerRecord() {
    PString::release(text);
}

void TriggerRecord::set(const char* variableName, const char* valueText, const char* conditionText) {
    copyText(variable, variableName);
    copyText(value, valueText);
    copyText(condition, conditionText);
}
