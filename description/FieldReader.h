// Reads the Field children of a dialog element into the dialog's field records, adding the internal
// disk-space trigger for every field whose variable the disk-space evaluator observes.
#pragma once

#include <cstdint>

struct DescriptionContext;
struct DialogRecord;

// The field type code of a Type attribute (case ignored); 0 for none or an unknown type.
uint32_t fieldTypeCode(const char* type);

// Appends one record per Field child (name compared without regard to case) of the dialog's element,
// in document order. Returns 0: fields never fail to read.
int32_t readFields(const DescriptionContext& context, DialogRecord& dialog);
