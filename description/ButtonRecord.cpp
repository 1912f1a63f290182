/*
 * Fills the four texts of a button record through copyText; the shift, flags and layout keep their
 * values.
 */
#include "description/ButtonRecord.h"

#include "description/DescriptionAttributes.h"

void ButtonRecord::set(const char* labelText, const char* conditionText, const char* enableConditionText,
                       const char* actionText) {
    copyText(label, labelText);
    copyText(condition, conditionText);
    copyText(enableCondition, enableConditionText);
    copyText(action, actionText);
}
