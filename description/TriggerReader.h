// Reads the Trigger children of a dialog element into the dialog's trigger records: the moments it
// runs at (EvaluateOn), its type, variable, value, condition, text and what the interface refreshes
// afterwards (UpdateList).
#pragma once

#include <cstdint>

struct DescriptionContext;
struct DialogRecord;

// The type code of a Type attribute (case ignored); 0 for none. An unknown type is also 0, with
// `known` cleared.
uint32_t triggerTypeCode(const char* type, bool& known);
// True for the types that do nothing without a Value attribute.
bool triggerTypeNeedsValue(uint32_t type);

// Appends the dialog's triggers in document order; a trigger without a moment, or without the value
// its type needs, is warned about and dropped. Returns the dialog's trigger count afterwards.
int32_t readTriggers(const DescriptionContext& context, DialogRecord& dialog);
